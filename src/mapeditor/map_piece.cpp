/*
 * Copies rectangles of tiles out of a map into a MapPiece, writes pieces back, clears areas and
 * mirrors pieces. Every area is first cut to MapTileRect, so no loop reaches outside the map.
 */
#include "map_piece.h"
#include <algorithm>

namespace halvora {

QRect MapTileRect() {
    return {0, 0, MapColumns, MapRows};
}

// Two corner points make an inclusive rectangle, so corners (5,2) and (3,4) give columns 3..5 and
// rows 2..4, a 3 x 3 area.
QRect TileRectBetween(QPoint a, QPoint b) {
    const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    return r.intersected(MapTileRect());
}

MapPiece CopyPiece(const MapRecord& map, const QRect& area) {
    const QRect r = area.intersected(MapTileRect());
    MapPiece piece;
    if (r.isEmpty())
        return piece;
    piece.width = r.width();
    piece.height = r.height();
    piece.tiles.reserve(static_cast<std::size_t>(r.width() * r.height()));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            piece.tiles.push_back(map.tile(x, y));
    return piece;
}

void ClearTiles(MapRecord& map, const QRect& area) {
    const QRect r = area.intersected(MapTileRect());
    // An area wholly off the map intersects to an empty rectangle, so these loops run zero times.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            map.tile(x, y) = TileRecord{};
}

QRect PlacePiece(MapRecord& map, const MapPiece& piece, QPoint topLeft) {
    if (piece.isEmpty())
        return {};
    // Piece positions are counted from topLeft, not from r, so a piece placed at (-2,0) writes its
    // column 2 into map column 0.
    const QRect r = QRect(topLeft, piece.size()).intersected(MapTileRect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            map.tile(x, y) = piece.at(x - topLeft.x(), y - topLeft.y());
    return r;
}

MapPiece FlipLeftRight(const MapPiece& piece) {
    MapPiece out = piece;
    for (int y = 0; y < piece.height; ++y) {
        // Row y is the width tiles that start at y * width; reversing it in place swaps the
        // columns of that row.
        const auto row = out.tiles.begin() + static_cast<std::ptrdiff_t>(y * piece.width);
        std::reverse(row, row + piece.width);
    }
    return out;
}

MapPiece FlipTopBottom(const MapPiece& piece) {
    MapPiece out = piece;
    // Reads from the unchanged input and writes its row y into row height - 1 - y of the copy, so
    // no row is overwritten before it is read.
    for (int y = 0; y < piece.height; ++y)
        std::copy_n(piece.tiles.begin() + static_cast<std::ptrdiff_t>(y * piece.width), piece.width,
                    out.tiles.begin() +
                        static_cast<std::ptrdiff_t>((piece.height - 1 - y) * piece.width));
    return out;
}

} // namespace halvora
