#pragma once
// One map of the world atlas as a small picture: its tiles as the play screen draws them, at a
// quarter of their size.
#include "data/constants.h"
#include <QImage>
#include <QSize>

namespace halvora {

struct MapRecord;
struct Sheets;

inline constexpr int AtlasShrink = 4;
inline constexpr int AtlasTilePixels = TilePixels / AtlasShrink;       // 8
inline constexpr QSize AtlasThumbnailSize(MapColumns* AtlasTilePixels, // 128 x 96
                                          MapRows* AtlasTilePixels);

// The map's tiles by day with every door shut, 128 x 96, Format_RGB32.
QImage DrawMapThumbnail(const MapRecord& map, const Sheets& sheets);

} // namespace halvora
