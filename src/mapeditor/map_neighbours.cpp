/*
 * For each side of a map, takes the neighbour's number from the map's record, reads that neighbour
 * from the cache and keeps the neighbour's row or column that touches this map. ReadNeighbourEdges
 * drives the other two functions: NeighbourNumber picks the number for a side and NearestEdge cuts
 * the touching strip out of the neighbour.
 */
#include "map_neighbours.h"
#include "data/map_file.h"

namespace halvora {

int NeighbourNumber(const MapRecord& map, MapSide side) {
    // Up, and any value outside the listed cases, falls through to the final return of map.Up.
    switch (side) {
    case MapSide::Down:
        return map.Down;
    case MapSide::Left:
        return map.Left;
    case MapSide::Right:
        return map.Right;
    case MapSide::Up:
        break;
    }
    return map.Up;
}

namespace {

std::vector<TileRecord> NearestEdge(const MapRecord& n, MapSide side) {
    std::vector<TileRecord> tiles;
    // Up and Down edges are rows, so they run across MapColumns tiles; Left and Right edges are
    // columns of MapRows tiles.
    const bool row = side == MapSide::Up || side == MapSide::Down;
    const int count = row ? MapColumns : MapRows;
    tiles.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        switch (side) {
        case MapSide::Up:
            tiles.push_back(n.tile(i, MapRows - 1));
            break;
        case MapSide::Down:
            tiles.push_back(n.tile(i, 0));
            break;
        case MapSide::Left:
            tiles.push_back(n.tile(MapColumns - 1, i));
            break;
        case MapSide::Right:
            tiles.push_back(n.tile(0, i));
            break;
        }
    }
    return tiles;
}

} // namespace

std::array<NeighbourEdge, 4> ReadNeighbourEdges(const AppPaths& paths, const MapRecord& map) {
    std::array<NeighbourEdge, 4> edges;
    for (std::size_t i = 0; i < MapSides.size(); ++i) {
        NeighbourEdge& e = edges[i];
        e.side = MapSides[i];
        e.number = NeighbourNumber(map, e.side);
        // A number of 0 or below leaves the edge uncached with an empty tile list.
        if (e.number <= 0)
            continue;
        // When the record cannot be read, the edge also stays uncached with no tiles; only a
        // record that was read fills the strip.
        if (const auto n = ReadMapRecord(paths, e.number)) {
            e.cached = true;
            e.tiles = NearestEdge(*n, e.side);
        }
    }
    return edges;
}

} // namespace halvora
