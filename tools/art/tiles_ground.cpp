// Ground cells: fully opaque and seamless, so any two can lie side by side.
#include "catalogue.h"
#include "kit.h"

#include <cmath>

namespace art {

namespace {

// A period of P pixels is written as position * Tau / P. Divisors of 16 or 32 give whole periods
// across a 32-pixel span.
constexpr float Tau = 6.2831853f;

// Seven flowers from a seeded Rng. Each is four petals around a yellow centre, and the lower petal
// is scaled to 0.75 as shading. Petals can fall one pixel outside the drawn position, which is why
// every pixel goes through WrapPx.
void Flowers(Cell& c, std::uint32_t seed) {
    const Rgb petals[] = {{240, 240, 230}, {250, 220, 80}, {236, 130, 170}, {150, 170, 250}};
    Rng rng(seed);
    for (int i = 0; i < 7; ++i) {
        const int x = rng.below(CellSize), y = rng.below(CellSize);
        const Rgb p = petals[rng.below(4)];
        WrapPx(c, x - 1, y, p);
        WrapPx(c, x + 1, y, p);
        WrapPx(c, x, y - 1, p);
        WrapPx(c, x, y + 1, Scale(p, 0.75f));
        WrapPx(c, x, y, pal::Yellow[2]);
    }
}

// Flagstones of size s, odd rows offset by half a stone.
void Flagstones(Cell& c, const pal::Ramp& r, int s, Rgb joint, std::uint32_t seed) {
    for (int y = 0; y < CellSize; ++y) {
        const int row = y / s;
        // Example with s = 16: rows 0 to 15 have offset 0 and rows 16 to 31 have offset 8. The
        // expression evaluates left to right, as (1 * 16) / 2.
        const int offset = (row % 2) * s / 2;
        for (int x = 0; x < CellSize; ++x) {
            // Wrapping by CellSize makes the shifted rows continue at the left edge. The joints
            // only line up across the wrap when s divides CellSize.
            const int bx = (x + offset) % CellSize;
            const int col = bx / s;
            const int ix = bx % s, iy = y % s;
            // The last row and column of each stone form the joint, so a stone of size s shows s -
            // 1 coloured pixels each way.
            if (ix == s - 1 || iy == s - 1) {
                c.px(x, y, joint);
                continue;
            }
            // Hash01 of the stone's column and row gives one value per stone, so neighbouring
            // stones differ in shade. The fractal term adds grain per pixel.
            float t = 0.3f + 0.3f * Hash01(col, row, seed) + 0.3f * TileFractal(x, y, seed + 4);
            // A bevel: the first row and column are brightened, and the row and column next to the
            // joint are darkened.
            if (ix == 0 || iy == 0) {
                t += 0.2f;
            } else if (ix == s - 2 || iy == s - 2) {
                t -= 0.2f;
            }
            c.px(x, y, Dither(r, t, x, y));
        }
    }
}

void Cobbles(Cell& c) {
    Flagstones(c, pal::Stone, 8, pal::StoneDark[0], 71);
    // Round the corners of every cobble so the street reads as stones, not tiles.
    for (int y = 0; y < CellSize; ++y) {
        // Recomputes the offset Flagstones used for s = 8: (row % 2) * 8 / 2 = 4. The marks
        // therefore land on the same stones.
        const int offset = ((y / 8) % 2) * 4;
        for (int x = 0; x < CellSize; ++x) {
            const int ix = (x + offset) % 8, iy = y % 8;
            // Index 7 is the joint, so 0 and 6 are the first and last coloured pixels. Their
            // crossings are each cobble's four corners.
            if ((ix == 0 || ix == 6) && (iy == 0 || iy == 6)) {
                c.px(x, y, pal::StoneDark[1]);
            }
        }
    }
}

// phase picks the animation frame. With the same seed, frame 1 is frame 0 shifted: the wave moves
// 3 pixels, the noise 4, and the glints 3 right and 1 down.
void Water(Cell& c, const pal::Ramp& r, int phase, std::uint32_t seed) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // Both terms have a 16-pixel period (Tau / 32 * 2 = Tau / 16 in y), which gives
            // diagonal ripples that repeat across the cell.
            const float wave = std::sin((x + phase * 3) * Tau / 16.0f + y * Tau / 32.0f * 2.0f);
            float t = 0.3f + 0.35f * TileNoise(x + phase * 4, y, 4, seed) + 0.1f * wave;
            c.px(x, y, Dither(r, t, x, y));
        }
    }
    // Glints: short light dashes that drift between the two frames.
    Rng rng(seed + 17);
    for (int i = 0; i < 6; ++i) {
        // Adding phase and the dash length can push x and y past the cell, which is why the glint
        // pixels go through WrapPx.
        const int x = rng.below(CellSize) + phase * 3, y = rng.below(CellSize) + phase;
        const int len = 2 + rng.below(3);
        for (int k = 0; k < len; ++k) {
            WrapPx(c, x + k, y, Shade(r, 3));
        }
        WrapPx(c, x + 1, y + 1, Shade(r, 1));
    }
}

void Lava(Cell& c, int phase) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // The flow noise scrolls with phase, 2 right and 1 down, while the crust noise ignores
            // phase. The crust plates stay put as the lava slides under them.
            const float n = TileFractal(x + phase * 2, y + phase, 303);
            const float crust = TileNoise(x, y, 4, 304);
            Rgb col = Dither(pal::Lava, 0.2f + n * 0.9f, x, y);
            // Above 0.62 the crust is mud whose dither value rises from 0; at crust 0.72 it is
            // 0.3. The band from 0.58 to 0.62 draws a solid Lava[0] rim around each plate.
            if (crust > 0.62f) {
                col = Dither(pal::Mud, (crust - 0.62f) * 3.0f, x, y);
            } else if (crust > 0.58f) {
                col = pal::Lava[0];
            }
            c.px(x, y, col);
        }
    }
}

void Swamp(Cell& c, int phase) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            const float n = TileNoise(x + phase * 3, y, 4, 404);
            const float sheen = std::sin((x + phase * 4) * Tau / 16.0f + y * Tau / 8.0f);
            // The 0.35 boost applies only where the sine passes 0.9, so highlights are thin
            // streaks rather than a gradual shading.
            c.px(x, y, Dither(pal::Swamp, 0.1f + 0.45f * n + (sheen > 0.9f ? 0.35f : 0.0f), x, y));
        }
    }
    Rng rng(405);
    for (int i = 0; i < 5; ++i) {
        const int x = rng.below(CellSize), y = rng.below(CellSize);
        // Each bubble cycles through stages by (i + phase) % 3. Bubble 1 shows two pixels in frame
        // 0 and three in frame 1. Bubble 2 goes from three pixels to none.
        const int r = (i + phase) % 3;
        if (r == 0) {
            continue; // this bubble has burst in this frame
        }
        WrapPx(c, x, y, pal::Swamp[3]);
        WrapPx(c, x + 1, y, pal::Swamp[2]);
        if (r == 2) {
            WrapPx(c, x, y - 1, pal::Swamp[3]);
        }
    }
}

void Waterfall(Cell& c, int phase) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // x is scaled by 4 and y divided by 4, so four rows share one noise row and the noise
            // stretches into vertical streaks. phase adds 8 rows, which is two noise rows: at y =
            // 5, frame 0 reads row 1 and frame 1 reads row 3.
            const float streak = TileNoise(x * 4, (y + phase * 8) / 4, 32, 505);
            float t = 0.2f + 0.8f * streak;
            Rgb col = Dither(pal::Water, t, x, y);
            if (streak > 0.78f) {
                col = pal::White;
            }
            c.px(x, y, col);
        }
    }
}

void Furrows(Cell& c, bool crops) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // Each 8-row band has dirt rows 0 to 4, brightening downward from 0.35 to 0.95 before
            // noise, then mud rows 5 to 7 as the trench.
            const int in = y % 8;
            const float n = TileNoise(x, y, 8, 606);
            Rgb col = in < 5 ? Dither(pal::Dirt, 0.35f + 0.15f * in + 0.3f * n, x, y)
                             : Dither(pal::Mud, 0.2f + 0.5f * n, x, y);
            c.px(x, y, col);
        }
    }
    if (crops) {
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                // One plant per band at y = 3, 11, 19, 27, with odd rows shifted 4 pixels.
                // Neighbour pixels therefore stay within x 1 to 31 and y 1 to 28, which is why
                // plain c.px is enough here.
                const int x = k * 8 + 2 + (row % 2) * 4, y = row * 8 + 3;
                c.px(x, y, pal::Green[2]);
                c.px(x - 1, y - 1, pal::Green[3]);
                c.px(x + 1, y - 1, pal::Green[2]);
                c.px(x, y - 2, pal::Green[3]);
                c.px(x, y + 1, pal::Green[0]);
            }
        }
    }
}

void Carpet(Cell& c, const pal::Ramp& r) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // dx + dy is the Manhattan distance from (15, 15), so equal values form diamonds.
            // Values 5 and 9 draw two gold rings, and values under 3 a gold centre.
            const int dx = std::abs(x - 15), dy = std::abs(y - 15);
            Rgb col = Dither(r, 0.35f + 0.25f * TileNoise(x, y, 16, 707), x, y);
            if (dx + dy == 9 || dx + dy == 5) {
                col = pal::Gold[2];
            } else if (dx + dy < 3) {
                col = pal::Gold[1];
            } else if (y == 1 || y == 30) {
                // Rows 1 and 30 get a border stripe of two gold pixels, then two pixels of the
                // carpet ramp's first entry.
                col = (x % 4 < 2) ? pal::Gold[1] : r[0];
            }
            c.px(x, y, col);
        }
    }
}

void Checker(Cell& c) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // The parity of x / 16 + y / 16 alternates the two ramps over four 16-pixel squares.
            // Each square's first row and column get +0.3 and its last get -0.3, for a bevel.
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            const pal::Ramp& r = light ? pal::Plaster : pal::StoneDark;
            float t = 0.5f + 0.2f * TileNoise(x, y, 8, 808);
            if (x % 16 == 0 || y % 16 == 0) {
                t += 0.3f;
            } else if (x % 16 == 15 || y % 16 == 15) {
                t -= 0.3f;
            }
            c.px(x, y, Dither(r, t, x, y));
        }
    }
}

// Steps down one row at a time with a random sideways step. It writes without wrapping, so the
// start and step count must keep it in the cell: from (5, 2), 11 steps reach row 12.
void Crack(Cell& c, int x, int y, std::uint32_t seed, int steps) {
    Rng rng(seed);
    for (int i = 0; i < steps; ++i) {
        c.px(x, y, pal::StoneDark[0]);
        c.px(x + 1, y, pal::Stone[3]);
        x += rng.below(3) - 1;
        y += 1;
    }
}

} // namespace

void AddGroundTiles(Drawers& d) {
    auto& t = d.tiles;
    t["night_shade"] = [](Cell& c) {
        // Every other pixel dark, the rest transparent: a keyed copy halves the light.
        for (int y = 0; y < CellSize; ++y) {
            for (int x = 0; x < CellSize; ++x) {
                if ((x + y) % 2 == 0) {
                    c.px(x, y, {8, 10, 28});
                }
            }
        }
    };
    t["grass"] = [](Cell& c) {
        Texture(c, pal::Grass, 11, 0.15f, 0.7f);
        Blades(c, pal::Grass, 34, 2, 12);
    };
    t["grass_dark"] = [](Cell& c) {
        Texture(c, pal::GrassDark, 13, 0.1f, 0.7f);
        Blades(c, pal::GrassDark, 40, 2, 14);
    };
    t["grass_light"] = [](Cell& c) {
        Texture(c, pal::GrassDry, 15, 0.15f, 0.7f);
        Blades(c, pal::GrassDry, 30, 2, 16);
    };
    // Two Blades passes, with the second pass in the dark ramp.
    t["grass_tufts"] = [](Cell& c) {
        Texture(c, pal::Grass, 11, 0.15f, 0.7f);
        Blades(c, pal::Grass, 20, 2, 12);
        Blades(c, pal::GrassDark, 26, 4, 17);
    };
    t["grass_flowers"] = [](Cell& c) {
        Texture(c, pal::Grass, 11, 0.15f, 0.7f);
        Blades(c, pal::Grass, 24, 2, 12);
        Flowers(c, 18);
    };
    t["grass_stones"] = [](Cell& c) {
        Texture(c, pal::Grass, 11, 0.15f, 0.7f);
        Blades(c, pal::Grass, 26, 2, 12);
        Pebbles(c, pal::Stone, 4, 19);
    };
    t["dirt"] = [](Cell& c) {
        Texture(c, pal::Dirt, 21, 0.2f, 0.75f);
        Pebbles(c, pal::Dirt, 3, 22);
    };
    t["dirt_stones"] = [](Cell& c) {
        Texture(c, pal::Dirt, 21, 0.2f, 0.75f);
        Pebbles(c, pal::Stone, 9, 23);
    };
    t["sand"] = [](Cell& c) {
        Texture(c, pal::Sand, 31, 0.2f, 0.75f);
        Pebbles(c, pal::Sand, 2, 32);
    };
    t["sand_ripples"] = [](Cell& c) {
        Texture(c, pal::Sand, 31, 0.2f, 0.75f);
        for (int x = 0; x < CellSize; ++x) {
            // off follows one sine period over 32 columns, rounded to between -2 and 2. Every 8
            // rows a ripple draws Sand[0], with Sand[3] one row above.
            const int off = static_cast<int>(std::lround(2.0f * std::sin(x * Tau / 32.0f)));
            for (int y0 = 0; y0 < CellSize; y0 += 8) {
                WrapPx(c, x, y0 + off, pal::Sand[0]);
                WrapPx(c, x, y0 + off - 1, pal::Sand[3]);
            }
        }
    };
    t["mud"] = [](Cell& c) {
        Texture(c, pal::Mud, 41, 0.1f, 0.8f);
        // StoneDark patches are textured only where the noise passes 0.66, on top of the mud
        // already drawn.
        TextureWhere(
            c, pal::StoneDark, 42, [](int x, int y) { return TileNoise(x, y, 4, 43) > 0.66f; },
            0.0f, 0.5f);
    };
    t["gravel"] = [](Cell& c) {
        Texture(c, pal::Stone, 51, 0.05f, 0.5f);
        Pebbles(c, pal::Stone, 26, 52);
    };
    t["cobblestone"] = Cobbles;
    t["snow"] = [](Cell& c) {
        Texture(c, pal::Snow, 61, 0.2f, 0.85f);
        Rng rng(62);
        for (int i = 0; i < 6; ++i) {
            WrapPx(c, rng.below(CellSize), rng.below(CellSize), {255, 255, 255});
        }
    };
    t["ice"] = [](Cell& c) {
        Texture(c, pal::Ice, 63, 0.2f, 0.8f);
        // Two fixed streaks of ten pixels. One climbs from (4, 20) to (13, 11). The other steps
        // down each time and right every second time, since k / 2 is integer division.
        for (int k = 0; k < 10; ++k) {
            WrapPx(c, 4 + k, 20 - k, pal::White);
            WrapPx(c, 20 + k / 2, 8 + k, pal::Ice[3]);
        }
    };
    t["farmland"] = [](Cell& c) { Furrows(c, false); };
    t["farmland_crops"] = [](Cell& c) { Furrows(c, true); };
    t["dungeon_floor"] = [](Cell& c) { Flagstones(c, pal::StoneDark, 16, pal::Ink, 91); };
    t["stone_floor"] = [](Cell& c) { Flagstones(c, pal::Stone, 16, pal::StoneDark[1], 92); };
    t["stone_floor_cracked"] = [](Cell& c) {
        Flagstones(c, pal::Stone, 16, pal::StoneDark[1], 92);
        Crack(c, 5, 2, 93, 11);
        Crack(c, 22, 18, 94, 9);
    };
    t["wood_floor"] = [](Cell& c) { Planks(c, pal::Wood, true, 8, 101); };
    t["wood_floor_dark"] = [](Cell& c) { Planks(c, pal::WoodDark, true, 8, 102); };
    t["carpet_red"] = [](Cell& c) { Carpet(c, pal::Red); };
    t["carpet_blue"] = [](Cell& c) { Carpet(c, pal::Blue); };
    t["checker_floor"] = Checker;
    t["shallow_water"] = [](Cell& c) { Water(c, pal::Water, 0, 111); };
    // Each animated tile calls the same function with the same seed at phase 1, so the pair differ
    // only by the shifts coded inside those functions.
    t["shallow_water_anim"] = [](Cell& c) { Water(c, pal::Water, 1, 111); };
    t["deep_water"] = [](Cell& c) { Water(c, pal::DeepWater, 0, 112); };
    t["deep_water_anim"] = [](Cell& c) { Water(c, pal::DeepWater, 1, 112); };
    t["lava"] = [](Cell& c) { Lava(c, 0); };
    t["lava_anim"] = [](Cell& c) { Lava(c, 1); };
    t["swamp_water"] = [](Cell& c) { Swamp(c, 0); };
    t["swamp_water_anim"] = [](Cell& c) { Swamp(c, 1); };
    t["waterfall"] = [](Cell& c) { Waterfall(c, 0); };
    t["waterfall_anim"] = [](Cell& c) { Waterfall(c, 1); };
}

} // namespace art
