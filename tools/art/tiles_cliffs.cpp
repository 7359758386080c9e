// Raised ground: grass plateaus with rock faces, the grass variants every outdoor map shares, and
// cave walls that stand apart from the cave floor. All ground cells: fully opaque.
#include "catalogue.h"
#include "kit.h"

#include <cmath>
#include <functional>

namespace art {

namespace {

using Region = std::function<bool(int, int)>;

// The grass of every outdoor map; plateau tops and the ground below cliffs use it too, so
// they join the plain grass cells without a seam.
void Grass(Cell& c) {
    Texture(c, pal::Grass, 11, 0.15f, 0.7f);
    Blades(c, pal::Grass, 34, 2, 12);
}

// Lumpy rock lit from the upper left: the slope of the noise gives light and shade, contour
// lines of a coarser noise give cracks between the boulders. Repeats every cell.
Rgb RockAt(const pal::Ramp& r, int x, int y, std::uint32_t seed, float lo, float hi) {
    const auto h = [seed](int i, int j) {
        return 0.6f * TileNoise(i, j, 4, seed) + 0.4f * TileNoise(i, j, 8, seed + 1);
    };
    const float slope = h(x, y) - h(x + 1, y + 1);
    const float blocks = TileNoise(x, y, 4, seed + 2);
    float t = 0.5f + 5.0f * slope + 0.25f * (TileNoise(x, y, 16, seed + 3) - 0.5f);
    if (std::abs(blocks - 0.5f) < 0.025f) {
        t = 0.0f; // a crack
    } else if (std::abs(blocks - 0.5f) < 0.05f && blocks > 0.5f) {
        t += 0.25f; // the lit lip above it
    }
    return Dither(r, lo + (hi - lo) * t, x, y);
}

// A plateau cell: `top` is the raised grass, `face` the rock below its southern rim, the rest
// lower grass. Rims get a stone lip, and the face casts a shadow down and to the right.
void Plateau(Cell& c, const Region& top, const Region& face, const Region& side = {}) {
    Layer grass;
    Grass(grass.cell());
    auto in = [](int x, int y) { return x >= 0 && y >= 0 && x < CellSize && y < CellSize; };
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            Rgb col = grass.cell().at(x, y);
            if (side && side(x, y)) {
                // The west or east flank of raised ground, seen at a slant.
                col = RockAt(pal::Stone, x, y, 818, 0.2f, 0.95f);
            } else if (face(x, y)) {
                col = RockAt(pal::Stone, x, y, 816, 0.0f, 1.0f);
                if (in(x - 1, y) && !face(x - 1, y) && !top(x - 1, y)) {
                    col = pal::Stone[3];
                } else if (in(x + 1, y) && !face(x + 1, y) && !top(x + 1, y)) {
                    col = pal::Stone[0];
                }
            } else if (top(x, y)) {
                bool rim = false, overFace = false;
                for (int k = 1; k <= 3; ++k) {
                    const int nb[4][2] = {{x - k, y}, {x + k, y}, {x, y - k}, {x, y + k}};
                    for (const auto& p : nb) {
                        if (in(p[0], p[1]) && !top(p[0], p[1])) {
                            rim = true;
                            overFace = overFace || face(p[0], p[1]);
                        }
                    }
                }
                if (rim) {
                    col = RockAt(pal::Stone, x, y, 817, overFace ? 0.55f : 0.45f, 1.0f);
                }
            } else {
                // Lower ground: a dark drop along raised ground, a shadow below and right of
                // rock and a softer one all along the raised ground.
                bool drop = false, shade = false, near = false;
                const int nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& p : nb) {
                    drop = drop || (in(p[0], p[1]) && top(p[0], p[1]));
                }
                for (int k = 1; k <= 4; ++k) {
                    shade = shade || (in(x, y - k) && face(x, y - k)) ||
                            (in(x - k, y) && face(x - k, y)) ||
                            (in(x - k, y - k) && face(x - k, y - k));
                    const int around[4][2] = {{x - k, y}, {x + k, y}, {x, y - k}, {x, y + k}};
                    for (const auto& p : around) {
                        near = near || (k <= 2 && in(p[0], p[1]) && top(p[0], p[1]));
                    }
                }
                if (drop) {
                    col = pal::Stone[0];
                } else if (shade) {
                    col = Scale(col, 0.62f);
                } else if (near) {
                    col = Scale(col, 0.8f);
                }
            }
            c.px(x, y, col);
        }
    }
}

bool Rounded(float ax, float ay, float edge, float r) {
    // Inside the quadrant ax >= edge, ay >= edge with its corner rounded by r.
    if (ax < edge || ay < edge) {
        return false;
    }
    const float rx = ax - (edge + r), ry = ay - (edge + r);
    return rx >= 0 || ry >= 0 || rx * rx + ry * ry <= r * r;
}

constexpr int Side = 5;  // width of lower ground beside a plateau or a face
constexpr int Lip = 22;  // where a face begins below a southern rim
constexpr int Foot = 24; // where a face meets the ground

float Fx(int x, bool east) {
    return east ? CellSize - (x + 0.5f) : x + 0.5f;
}

// The outer column of a face or flank that ends here: lit on the west, shaded on the east.
void EndEdge(Cell& c, bool east, int bottom) {
    c.rect(east ? CellSize - 2 : 0, 0, 2, bottom, east ? pal::Stone[0] : pal::Stone[3]);
}

void Cliffs(Drawers& d) {
    const Region none = [](int, int) { return false; };
    const Region all = [](int, int) { return true; };
    auto& t = d.tiles;
    // The old single face tile, redrawn with the plateau's rock so both kinds of cliff match.
    t["cliff_face"] = [=](Cell& c) { Plateau(c, none, all); };
    t["cliff_rim_n"] = [=](Cell& c) {
        Plateau(
            c, [](int, int y) { return y >= Side; }, none);
    };
    t["cliff_rim_w"] = [=](Cell& c) {
        Plateau(
            c, [](int x, int) { return x >= Side; }, none, [](int x, int) { return x < Side; });
    };
    t["cliff_rim_e"] = [=](Cell& c) {
        Plateau(
            c, [](int x, int) { return x < CellSize - Side; }, none,
            [](int x, int) { return x >= CellSize - Side; });
    };
    for (bool east : {false, true}) {
        const std::string s = east ? "e" : "w";
        t["cliff_rim_n" + s] = [=](Cell& c) {
            Plateau(
                c, [=](int x, int y) { return Rounded(Fx(x, east), y + 0.5f, Side, 6); }, none,
                [=](int x, int y) { return Fx(x, east) < Side && y + 0.5f >= Side + 6; });
        };
        t["cliff_top_s" + s] = [=](Cell& c) {
            Plateau(
                c, [=](int x, int y) { return Fx(x, east) >= Side && y < Lip; },
                [=](int x, int y) { return Fx(x, east) >= Side && y >= Lip; },
                [=](int x, int) { return Fx(x, east) < Side; });
            EndEdge(c, east, CellSize);
        };
        t["cliff_face_" + s] = [=](Cell& c) {
            Plateau(c, none, all);
            EndEdge(c, east, CellSize);
        };
        t["cliff_foot_" + s] = [=](Cell& c) {
            Plateau(c, none, [=](int x, int y) {
                const float ax = Fx(x, east) - 4, ay = y + 0.5f - (Foot - 4);
                const bool corner = ax < 0 && ay > 0 && ax * ax + ay * ay > 16;
                return y < Foot && !corner;
            });
            EndEdge(c, east, Foot - 4);
        };
    }
    t["cliff_top_s"] = [=](Cell& c) {
        Plateau(
            c, [](int, int y) { return y < Lip; }, [](int, int y) { return y >= Lip; });
    };
    t["cliff_foot"] = [=](Cell& c) {
        Plateau(c, none, [](int, int y) { return y < Foot; });
        Pebbles(c, pal::Stone, 3, 818, false);
    };
    t["cliff_cave_mouth"] = [=](Cell& c) {
        Plateau(c, none, [](int, int y) { return y < Foot; });
        c.ellipse(16, 22, 11, 15, pal::Stone[0]);
        c.ellipse(16, 23, 9, 13, pal::Ink);
        c.rect(7, 24, 18, 8, pal::Ink);
        c.rect(6, 30, 20, 2, pal::Dirt[0]);
    };
}

void GrassVariants(Drawers& d) {
    auto& t = d.tiles;
    t["grass_rocky"] = [](Cell& c) {
        Grass(c);
        Lump(c, pal::Stone, 10, 12, 5, 3.5f, 821, false);
        Lump(c, pal::Stone, 22, 23, 3.5f, 2.5f, 822, false);
        Pebbles(c, pal::Stone, 3, 823, false);
    };
    t["grass_worn"] = [](Cell& c) {
        Grass(c);
        TextureWhere(
            c, pal::Dirt, 21, [](int x, int y) { return TileNoise(x, y, 4, 824) > 0.66f; }, 0.3f,
            0.8f);
    };
    t["grass_clover"] = [](Cell& c) {
        Grass(c);
        Rng rng(825);
        for (int i = 0; i < 9; ++i) {
            const int x = rng.below(CellSize), y = rng.below(CellSize);
            WrapPx(c, x, y, pal::GrassDark[3]);
            WrapPx(c, x + 1, y, pal::GrassDark[2]);
            WrapPx(c, x, y + 1, pal::GrassDark[2]);
            WrapPx(c, x + 1, y + 1, pal::GrassDark[1]);
            if (i % 3 == 0) {
                WrapPx(c, x, y - 1, pal::White);
            }
        }
    };
}

// Cave rock seen from above is near black; a lit rim shows where it drops to the floor.
constexpr pal::Ramp CaveRock{{{22, 18, 24}, {32, 28, 34}, {44, 40, 48}, {58, 54, 64}}};
const Rgb CaveRimLight{176, 156, 128};
const Rgb CaveRimDark{104, 90, 74};

void CaveTop(Cell& c, const Region& rim) {
    Texture(c, CaveRock, 812, 0.1f, 0.8f);
    Pebbles(c, CaveRock, 4, 813);
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (rim(x, y)) {
                c.px(x, y, rim(x, y - 1) && rim(x - 1, y) ? CaveRimDark : CaveRimLight);
            }
        }
    }
}

void Caves(Drawers& d) {
    auto& t = d.tiles;
    t["cave_wall_top"] = [](Cell& c) { CaveTop(c, [](int, int) { return false; }); };
    t["cave_wall_face"] = [](Cell& c) {
        for (int y = 0; y < CellSize; ++y) {
            for (int x = 0; x < CellSize; ++x) {
                c.px(x, y, RockAt(pal::Cave, x, y, 814, 0.45f, 1.0f));
            }
        }
        c.rect(0, 0, CellSize, 2, CaveRimLight); // the top edge catches the light
        c.rect(0, CellSize - 2, CellSize, 2, CaveRock[0]);
    };
    constexpr int W = 3;
    const std::pair<const char*, Region> rims[] = {
        {"cave_wall_rim_n", [](int, int y) { return y >= 0 && y < W; }},
        {"cave_wall_rim_s", [](int, int y) { return y >= CellSize - W && y < CellSize; }},
        {"cave_wall_rim_w", [](int x, int) { return x >= 0 && x < W; }},
        {"cave_wall_rim_e", [](int x, int) { return x >= CellSize - W && x < CellSize; }},
        {"cave_wall_rim_we", [](int x, int) { return (x >= 0 && x < W) || x >= CellSize - W; }},
        {"cave_wall_nook_nw", [](int x, int y) { return x >= 0 && y >= 0 && x < W && y < W; }},
        {"cave_wall_nook_ne",
         [](int x, int y) { return x >= CellSize - W && x < CellSize && y >= 0 && y < W; }},
        {"cave_wall_nook_sw",
         [](int x, int y) { return x >= 0 && x < W && y >= CellSize - W && y < CellSize; }},
        {"cave_wall_nook_se",
         [](int x, int y) {
             return x >= CellSize - W && x < CellSize && y >= CellSize - W && y < CellSize;
         }},
    };
    for (const auto& [name, rim] : rims) {
        // Captured by a new name: Clang before 16 cannot capture a structured binding.
        t[name] = [rim = rim](Cell& c) { CaveTop(c, rim); };
    }
    // A floor lighter than before, so the dark rock around it stands out.
    t["cave_floor"] = [](Cell& c) {
        Texture(c, pal::Cave, 81, 0.35f, 0.85f);
        Pebbles(c, pal::Cave, 3, 82);
    };
    t["cave_floor_rough"] = [](Cell& c) {
        Texture(c, pal::Cave, 83, 0.3f, 0.8f);
        Pebbles(c, pal::Cave, 12, 84);
        Pebbles(c, pal::StoneDark, 4, 85);
    };
}

} // namespace

void AddCliffTiles(Drawers& d) {
    Cliffs(d);
    GrassVariants(d);
    Caves(d);
}

} // namespace art
