#pragma once
// Pieces of a map: a rectangle of whole tiles (every layer, the attribute and its three
// arguments) copied out of one map and placed on another, cut at the map's edges.
#include "data/records.h"
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace halvora {

struct MapPiece {
    int width = 0;
    int height = 0;
    std::vector<TileRecord> tiles; // row by row, x varies fastest

    bool isEmpty() const { return width <= 0 || height <= 0; }
    QSize size() const { return {width, height}; }
    const TileRecord& at(int x, int y) const {
        return tiles[static_cast<std::size_t>(y * width + x)];
    }
    bool operator==(const MapPiece&) const = default;
};

// The whole map's tiles.
QRect MapTileRect();
// The rectangle of tiles between two corner tiles (either order), cut to the map; empty when
// it lies wholly outside.
QRect TileRectBetween(QPoint a, QPoint b);

// The tiles of `area` (cut to the map); empty when nothing of it lies on the map.
MapPiece CopyPiece(const MapRecord& map, const QRect& area);
// Every layer, the attribute and its arguments of the tiles of `area` set to 0.
void ClearTiles(MapRecord& map, const QRect& area);
// Writes the piece with its top-left tile at `topLeft`; what runs past an edge is cut off.
// Returns the tiles written (empty when none).
QRect PlacePiece(MapRecord& map, const MapPiece& piece, QPoint topLeft);

// Mirrored left to right or top to bottom. Tiles keep their pictures and arguments.
MapPiece FlipLeftRight(const MapPiece& piece);
MapPiece FlipTopBottom(const MapPiece& piece);

} // namespace halvora
