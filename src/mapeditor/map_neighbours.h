#pragma once
// The edges of the neighbouring maps, read from the map cache: what lies just past each side of
// the map being edited, so a road or a shore can be made to meet it.
#include "data/app_paths.h"
#include "data/records.h"
#include <array>
#include <vector>

namespace halvora {

enum class MapSide { Up, Down, Left, Right };
inline constexpr std::array<MapSide, 4> MapSides = {MapSide::Up, MapSide::Down, MapSide::Left,
                                                    MapSide::Right};

struct NeighbourEdge {
    MapSide side = MapSide::Up;
    int number = 0;      // the neighbour's map number; 0 when that side leads nowhere
    bool cached = false; // the neighbour's cache file was read
    // The neighbour's row or column nearest this map, in order along the side: its bottom row
    // for Up, top row for Down, right column for Left, left column for Right.
    std::vector<TileRecord> tiles;
};

// The neighbour numbers of the map's properties, side by side.
int NeighbourNumber(const MapRecord& map, MapSide side);

// The four edges, in MapSides order. Only cache files are read; none is created or fetched.
std::array<NeighbourEdge, 4> ReadNeighbourEdges(const AppPaths& paths, const MapRecord& map);

} // namespace halvora
