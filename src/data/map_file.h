#pragma once
// The local map cache: one file per map, maps/map<N>.dat under the program folder, holding
// one MapRecord in a fixed 2934-byte little-endian layout with no header.
//
// A save goes through a temporary file renamed over the old one, so a crash or a full disk
// leaves either the old file or the new one, never a torn mix that a revision check would
// trust. A file shorter than the layout counts as absent, so the map is fetched again.
#include "app_paths.h"
#include "client_state.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace halvora {

inline constexpr int MapFileSize = 2934;
inline constexpr int MapTileBytes = 15;
inline constexpr int MapTilesOffset = 40;
inline constexpr int MapNpcsOffset = MapTilesOffset + MapTileCount * MapTileBytes; // 2920

// The record in the cache-file layout; always MapFileSize bytes.
QByteArray EncodeMapRecord(const MapRecord& map);
// Fills `map` from the first MapFileSize bytes; false (and `map` untouched) when shorter.
bool DecodeMapRecord(QByteArrayView bytes, MapRecord& map);

// "maps\\map12.dat": the name AppFileExists is asked about for map 12.
QString MapFileRelativeName(int mapNumber);
// Full path of the map's file (the maps folder found whatever its case).
QString MapFilePath(const AppPaths& paths, int mapNumber);

// Exists and holds at least a whole record.
bool MapFileIsUsable(const AppPaths& paths, int mapNumber);

// Writes IncomingMap to the map's file (creating the maps folder if it went missing).
// False when the file could not be written; the old file is then left as it was.
bool SaveMapFile(const ClientState& state, const AppPaths& paths, int mapNumber);
// Reads the map's file into IncomingMap. False when the file is absent or short; IncomingMap
// is then unchanged. CurrentMap is never touched.
bool LoadMapFile(ClientState& state, const AppPaths& paths, int mapNumber);
// The whole stored record; nothing when the file is absent, short or not a regular file.
// Never creates a file or folder.
std::optional<MapRecord> ReadMapRecord(const AppPaths& paths, int mapNumber);
// The stored revision; 0 when the file is absent or short.
std::int32_t ReadMapRevision(const AppPaths& paths, int mapNumber);
// The 20 stored name characters, padding kept; empty when the file is absent or short.
// Never creates a file or folder.
QString ReadMapName(const AppPaths& paths, int mapNumber);

} // namespace halvora
