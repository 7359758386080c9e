#pragma once
// Where each map of the local cache goes in the world atlas: a grid of map-sized cells, laid out
// by following each map's Up, Down, Left and Right neighbours breadth-first from the current
// map. Neighbours without a usable cache file get a blank cell and are not followed further.
// Cached maps the current map does not lead to are laid out the same way, each group starting
// from its lowest map number, in rows below.
//
// The cache is outside input: links may loop, contradict each other or point anywhere, and the
// folder may hold anything. A map is placed once; a map whose cell is taken goes to the next
// free cell further in the same direction; the work and the grid are bounded by
// AtlasMapLimit.
#include "app_paths.h"
#include "records.h"
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace halvora {

// At most this many cells, blank ones included, and this many cache files read.
inline constexpr int AtlasMapLimit = 256;
// Map numbers travel as signed 16-bit values.
inline constexpr int AtlasHighestMap = 32767;

struct AtlasPlace {
    int map = 0;
    int column = 0; // 0 is the leftmost column of the atlas
    int row = 0;    // 0 is the top row
    bool operator==(const AtlasPlace&) const = default;
};

struct AtlasLayout {
    std::vector<AtlasPlace> places; // in the order laid out; the start map first
    std::map<int, MapRecord> maps;  // records of the places that have a usable cache file
    int columns = 0;
    int rows = 0;

    const AtlasPlace* find(int map) const;
    // The record of a placed map; null for a blank (not yet visited) one.
    const MapRecord* record(int map) const;
    // The map at a cell; 0 for none.
    int mapAt(int column, int row) const;
};

// A map's record from the cache, or nothing when it has no usable file.
using AtlasReader = std::function<std::optional<MapRecord>(int map)>;

// Lays out `cached` (the numbers with cache files, ascending) from `startMap` (0 or below: no
// current map). `read` is asked about each number at most once, and only about cached ones.
AtlasLayout LayOutAtlas(int startMap, const std::vector<int>& cached, const AtlasReader& read,
                        int limit = AtlasMapLimit);

// The numbers of the map files in the cache folder, ascending. Only so many entries of the
// folder are looked at, so a folder stuffed with files costs no more.
std::vector<int> CachedMapNumbers(const AppPaths& paths);

// The atlas of the cache folder.
AtlasLayout LayOutCachedAtlas(const AppPaths& paths, int startMap);

} // namespace halvora
