// Shores and paths for the mask layer: water, lava, swamp and dirt reaching into a neighbouring
// ground cell. Everything outside the shape stays pure black, so the ground shows through.
#include "catalogue.h"
#include "kit.h"

#include <cmath>
#include <functional>

namespace art {

namespace {

constexpr int Depth = 10;     // how far a shore reaches into the cell
constexpr float Round = 6.0f; // radius of rounded shore corners
constexpr float PathHalf = 7.0f;

using Shape = std::function<bool(int, int)>;

// Wobble of a border; depends only on the position along it and repeats every cell, so the
// borders of neighbouring cells join.
float Wobble(int along, std::uint32_t seed) {
    return std::round((TileNoise(along, 0, 8, seed) - 0.5f) * 4.0f);
}

// Shore shapes measured from one cell corner: `sx`, `sy` say whether the liquid lies along the
// west/east (sx) and north/south (sy) sides.
struct Corner {
    bool east, south;
};

float DepthAlongX(int x, bool south) {
    return Depth + Wobble(x, south ? 501 : 500);
}
float DepthAlongY(int y, bool east) {
    return Depth + Wobble(y, east ? 601 : 600);
}
float FromSide(int v, bool far) {
    return far ? CellSize - (v + 0.5f) : v + 0.5f;
}

Shape Strip(char side) {
    return [side](int x, int y) {
        switch (side) {
        case 'n':
            return FromSide(y, false) < DepthAlongX(x, false);
        case 's':
            return FromSide(y, true) < DepthAlongX(x, true);
        case 'w':
            return FromSide(x, false) < DepthAlongY(y, false);
        default:
            return FromSide(x, true) < DepthAlongY(y, true);
        }
    };
}

// Liquid in one corner only (the outer corner of a pond), its tip rounded.
Shape Nook(Corner k) {
    return [k](int x, int y) {
        const float ax = FromSide(x, k.east), ay = FromSide(y, k.south);
        const float dx = DepthAlongY(y, k.east), dy = DepthAlongX(x, k.south);
        if (ax >= dx || ay >= dy) {
            return false;
        }
        const float rx = ax - (Depth - Round), ry = ay - (Depth - Round);
        return rx <= 0 || ry <= 0 || rx * rx + ry * ry <= Round * Round;
    };
}

// Liquid along two sides (the inner corner of a pond), the ground's corner rounded.
Shape Bend(Corner k) {
    return [k](int x, int y) {
        const float ax = FromSide(x, k.east), ay = FromSide(y, k.south);
        if (ax < DepthAlongY(y, k.east) || ay < DepthAlongX(x, k.south)) {
            return true;
        }
        const float rx = ax - (Depth + Round), ry = ay - (Depth + Round);
        return rx < 0 && ry < 0 && rx * rx + ry * ry > Round * Round;
    };
}

struct Liquid {
    CellDrawer frame[2];
    Rgb rim;   // inside the liquid, along the shore
    Rgb bank;  // the first ring of ground around it
    Rgb bank2; // the second ring, every other pixel
};

bool Border(const Shape& inside, int x, int y) {
    const int n[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : n) {
        const int i = x + d[0], j = y + d[1];
        if (i >= 0 && j >= 0 && i < CellSize && j < CellSize && !inside(i, j)) {
            return true;
        }
    }
    return false;
}

bool Touches(const Shape& inside, int x, int y) {
    const int n[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : n) {
        const int i = x + d[0], j = y + d[1];
        if (i >= 0 && j >= 0 && i < CellSize && j < CellSize && inside(i, j)) {
            return true;
        }
    }
    return false;
}

void DrawLiquid(Cell& c, const Liquid& l, int phase, const Shape& inside) {
    Layer full;
    l.frame[phase](full.cell());
    const Shape bank1 = [&](int x, int y) { return inside(x, y) || Touches(inside, x, y); };
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (inside(x, y)) {
                c.px(x, y, Border(inside, x, y) ? l.rim : full.cell().at(x, y));
            } else if (Touches(inside, x, y)) {
                c.px(x, y, l.bank);
            } else if (Touches(bank1, x, y) && (x + y) % 2 == 0) {
                c.px(x, y, l.bank2);
            }
        }
    }
}

void LiquidSet(Drawers& d, const std::string& name, const Liquid& l) {
    const std::pair<const char*, Shape> shapes[] = {
        {"_edge_n", Strip('n')},
        {"_edge_s", Strip('s')},
        {"_edge_w", Strip('w')},
        {"_edge_e", Strip('e')},
        {"_corner_nw", Bend({false, false})},
        {"_corner_ne", Bend({true, false})},
        {"_corner_sw", Bend({false, true})},
        {"_corner_se", Bend({true, true})},
        {"_nook_nw", Nook({false, false})},
        {"_nook_ne", Nook({true, false})},
        {"_nook_sw", Nook({false, true})},
        {"_nook_se", Nook({true, true})},
    };
    for (const auto& [suffix, shape] : shapes) {
        // Captured by a new name: Clang before 16 cannot capture a structured binding.
        d.tiles[name + suffix] = [l, shape = shape](Cell& c) { DrawLiquid(c, l, 0, shape); };
        d.tiles[name + suffix + "_anim"] = [l, shape = shape](Cell& c) {
            DrawLiquid(c, l, 1, shape);
        };
    }
}

// Distance of a pixel from the centre line of a path leaving the cell centre towards `side`
// (n, s, w, e), or a large number outside that half.
float Arm(int x, int y, char side) {
    const float fx = x + 0.5f - 16, fy = y + 0.5f - 16;
    switch (side) {
    case 'n':
        return fy <= 0 ? std::abs(fx) : 99.0f;
    case 's':
        return fy >= 0 ? std::abs(fx) : 99.0f;
    case 'w':
        return fx <= 0 ? std::abs(fy) : 99.0f;
    default:
        return fx >= 0 ? std::abs(fy) : 99.0f;
    }
}

// A dirt path: straight arms to the given sides, a round end when only one side is given,
// a quarter bend between two neighbouring sides.
Shape PathShape(const std::string& sides) {
    const auto vertical = [](char s) { return s == 'n' || s == 's'; };
    if (sides.size() == 2 && vertical(sides[0]) != vertical(sides[1])) {
        const bool east = sides.find('e') != std::string::npos;
        const bool south = sides.find('s') != std::string::npos;
        const float cx = east ? CellSize : 0, cy = south ? CellSize : 0;
        return [=](int x, int y) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            return std::abs(std::sqrt(dx * dx + dy * dy) - 16.0f) < PathHalf;
        };
    }
    return [sides](int x, int y) {
        for (char s : sides) {
            if (Arm(x, y, s) < PathHalf) {
                return true;
            }
        }
        const float fx = x + 0.5f - 16, fy = y + 0.5f - 16;
        return fx * fx + fy * fy < PathHalf * PathHalf;
    };
}

void DrawPath(Cell& c, const Shape& inside) {
    TextureWhere(c, pal::Dirt, 21, inside, 0.2f, 0.75f);
    Rng rng(2101);
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            const bool tuft = rng.below(3) == 0;
            if (inside(x, y) && Border(inside, x, y)) {
                c.px(x, y, tuft ? pal::Grass[1] : pal::Dirt[0]);
            } else if (!inside(x, y) && Touches(inside, x, y) && tuft) {
                c.px(x, y, pal::GrassDark[0]);
            }
        }
    }
}

} // namespace

void AddShoreTiles(Drawers& d) {
    const Liquid water{{d.tiles.at("shallow_water"), d.tiles.at("shallow_water_anim")},
                       pal::Water[3],
                       pal::Sand[0],
                       pal::Sand[1]};
    const Liquid lava{{d.tiles.at("lava"), d.tiles.at("lava_anim")},
                      pal::Lava[0],
                      pal::StoneDark[0],
                      pal::StoneDark[1]};
    const Liquid swamp{{d.tiles.at("swamp_water"), d.tiles.at("swamp_water_anim")},
                       pal::Swamp[3],
                       pal::Mud[0],
                       pal::Mud[2]};
    LiquidSet(d, "water", water);
    LiquidSet(d, "lava", lava);
    LiquidSet(d, "swamp", swamp);

    const std::pair<const char*, const char*> paths[] = {
        {"path_end_n", "s"},      {"path_end_s", "n"},      {"path_end_w", "e"},
        {"path_end_e", "w"},      {"path_ns", "ns"},        {"path_we", "we"},
        {"path_corner_ne", "ne"}, {"path_corner_nw", "nw"}, {"path_corner_se", "se"},
        {"path_corner_sw", "sw"}, {"path_tee_nwe", "nwe"},  {"path_tee_swe", "swe"},
        {"path_tee_nsw", "nsw"},  {"path_tee_nse", "nse"},  {"path_cross", "nswe"},
    };
    for (const auto& [name, sides] : paths) {
        const Shape shape = PathShape(sides);
        d.tiles[name] = [shape](Cell& c) { DrawPath(c, shape); };
    }
    // A path running into water on one side: the path, then the shore over it.
    const std::pair<char, char> landings[] = {{'n', 's'}, {'s', 'n'}, {'w', 'e'}, {'e', 'w'}};
    for (const auto& [wet, from] : landings) {
        const Shape path = PathShape(std::string{from, wet});
        const Shape shore = Strip(wet);
        d.tiles[std::string("path_shore_") + wet] = [water, path, shore](Cell& c) {
            DrawPath(c, path);
            DrawLiquid(c, water, 0, shore);
        };
    }
}

} // namespace art
