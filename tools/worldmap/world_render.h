#pragma once
// Pictures of a world folder drawn with the game's own sheets, without a client or a server:
// each map as the player sees it at daytime (ground, mask, fringe, the items of item tiles
// and the map's NPCs on fixed free tiles), and an overview of all maps laid out by their
// up/down/left/right neighbours. The world is read by the server's own reader.
#include "world.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <map>

namespace halvora::worldmap {

struct Sheets {
    QImage tiles, sprites, items; // keyed: pure black is transparent
    // Reads tiles.bmp, sprites.bmp and items.bmp from a gfx folder; false when one is missing.
    bool load(const QString& gfxFolder, QString* error);
};

// The tile an NPC slot of a map is drawn on: the server places NPCs at random on free tiles,
// the pictures use the first free tile from a position that depends on the slot only.
std::pair<int, int> NpcSpot(const MapRecord& m, int slot);

QImage RenderMap(const server::World& world, const MapRecord& m, const Sheets& sheets);

// Grid cell of every map: neighbours of the first map (by number) and everything linked to it
// side by side; maps that fit nowhere (interiors reached by warps) in rows below.
std::map<int, std::pair<int, int>> LayOutMaps(const server::World& world);

// Half-size maps at their grid cells, each with its number and name when fonts are available.
QImage RenderOverview(const server::World& world, const std::map<int, QImage>& maps);

// "01-halvora.png" for map 1 named "Halvora".
QString MapFileName(int number, const QString& name);

// Reads the world, writes every map and overview.png into `outFolder`. False with the problems
// in `errors` when the world does not load or a file cannot be written.
bool RenderWorld(const QString& worldFolder, const QString& gfxFolder, const QString& outFolder,
                 QStringList& errors);

} // namespace halvora::worldmap
