// Town props, graves, caves and dungeons.
#include "catalogue.h"
#include "kit.h"

#include <cmath>

namespace art {

namespace {

// The outer ellipse is 1.4 times taller than wide. A smaller core is shifted down by 0.3 x size,
// and one Fire[3] pixel sits 0.4 x size below the centre, truncated. For torch_stand (16.5, 6,
// 3.5) that pixel lands at (16, 7).
void Flame(Cell& s, float x, float y, float size) {
    s.ellipse(x, y, size, size * 1.4f, pal::Fire[1]);
    s.ellipse(x, y + size * 0.3f, size * 0.6f, size * 0.9f, pal::Fire[2]);
    s.px(static_cast<int>(x), static_cast<int>(y + size * 0.4f), pal::Fire[3]);
}

// Only cave_entrance uses this.
void RockFace(Cell& c, const pal::Ramp& r, std::uint32_t seed) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // Stretched noise gives vertical strata; bands of shadow give ledges.
            const float n =
                TileNoise(x * 2, y / 2, 16, seed) * 0.6f + TileFractal(x, y, seed + 1) * 0.5f;
            float t = 0.15f + n * 0.8f;
            // Every 11 rows a ledge forms: a darkened row (10, 21) and a lightened row (0, 11, 22)
            // just below it.
            if (y % 11 == 10) {
                t -= 0.35f;
            } else if (y % 11 == 0) {
                t += 0.2f;
            }
            c.px(x, y, Dither(r, t, x, y));
        }
    }
}

// Shared by dungeon_wall_face and dungeon_wall_torch so they match.
void BlockFace(Cell& c) {
    Masonry(c, pal::StoneDark, 8, 16, pal::Ink, 801);
}

} // namespace

void AddDungeonTiles(Drawers& d) {
    auto& t = d.tiles;
    t["fireplace"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(3, 4, 26, 26, pal::Stone[1]);
            // Mortar courses every 5 rows, starting at row 8.
            for (int y = 4; y < 30; y += 5) {
                s.rect(3, y + 4, 26, 1, pal::Stone[0]);
            }
            s.rect(2, 3, 28, 3, pal::Stone[3]);
            // A dark firebox with a log along its bottom and two flames of different sizes.
            s.rect(8, 12, 16, 18, pal::Ink);
            s.rect(9, 26, 14, 3, pal::Wood[0]);
            Flame(s, 13, 22, 3);
            Flame(s, 19, 21, 3.5f);
        });
    };
    t["anvil"] = [](Cell& c) {
        // The ground shadow goes directly on c before Outlined, so the anvil covers its middle.
        // The same holds for grave.
        c.ellipse(16, 28, 11, 2.5f, pal::Shadow);
        Outlined(c, [](Cell& s) {
            s.polygon({{4, 11},
                       {26, 11},
                       {28, 13},
                       {26, 17},
                       {20, 17},
                       {18, 21},
                       {12, 21},
                       {10, 17},
                       {8, 15}},
                      pal::Iron[1]);
            s.rect(6, 11, 20, 2, pal::Iron[3]);
            s.rect(10, 21, 12, 3, pal::Iron[0]);
            s.rect(7, 24, 18, 4, pal::Wood[1]);
        });
    };
    t["cauldron"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            // The legs are drawn first, so the pot's ellipse covers their tops.
            s.line(9, 29, 12, 24, pal::Iron[0]);
            s.line(23, 29, 20, 24, pal::Iron[0]);
            s.ellipse(16, 19, 11, 9, pal::StoneDark[1]);
            s.ellipse(16, 12, 11, 3.5f, pal::StoneDark[3]);
            s.ellipse(16, 12, 9, 2.5f, pal::Green[2]);
            s.disc(13, 11, 1.5f, pal::Green[3]);
            s.disc(19, 12, 1, pal::Green[3]);
            s.rect(9, 17, 3, 6, pal::StoneDark[2]);
        });
        // The rising bubbles are drawn outside Outlined, so they get no outline.
        c.disc(14, 6, 2, pal::Green[3]);
        c.disc(18, 3, 1.5f, pal::Green[3]);
    };
    t["lamp_post"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(15, 10, 3, 20, pal::Iron[0]);
            s.rect(12, 28, 9, 3, pal::Iron[0]);
            // The yellow panel comes first. The iron caps and the central bar then overwrite it.
            s.polygon({{10, 4}, {22, 4}, {20, 12}, {12, 12}}, pal::Yellow[3]);
            s.rect(11, 2, 10, 2, pal::Iron[1]);
            s.rect(11, 12, 10, 2, pal::Iron[1]);
            s.rect(15, 4, 2, 8, pal::Iron[0]);
        });
    };
    t["torch_stand"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(15, 12, 3, 17, pal::Wood[1]);
            s.rect(12, 27, 9, 3, pal::Iron[0]);
            s.rect(13, 10, 7, 3, pal::Iron[1]);
            Flame(s, 16.5f, 6, 3.5f);
        });
    };
    t["statue"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(7, 23, 18, 7, pal::Stone[1]);
            s.rect(7, 23, 18, 2, pal::Stone[3]);
            s.disc(16, 5, 3.5f, pal::Stone[2]);
            s.polygon({{11, 9}, {21, 9}, {20, 23}, {12, 23}}, pal::Stone[2]);
            // An arm raised from the shoulder up to the left.
            s.thickLine(11, 10, 7, 3, 2.5f, pal::Stone[2]);
            s.rect(13, 10, 2, 12, pal::Stone[3]);
        });
    };
    t["fountain"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.ellipse(16, 22, 14, 8, pal::Stone[2]);
            s.ellipse(16, 21, 11, 5.5f, pal::Water[1]);
            s.rect(14, 7, 4, 14, pal::Stone[3]);
            s.ellipse(16, 8, 5, 2, pal::Stone[2]);
        });
        // The water jets are drawn after Outlined, arcing from the top toward the basin, and stay
        // unoutlined.
        c.line(12, 6, 9, 18, pal::Water[3]);
        c.line(20, 6, 23, 18, pal::Water[3]);
        c.px(16, 3, pal::Water[3]);
        c.px(16, 5, pal::Water[2]);
    };
    t["grave"] = [](Cell& c) {
        c.ellipse(16, 28, 10, 3, pal::Shadow);
        Outlined(c, [](Cell& s) {
            s.rect(9, 10, 14, 18, pal::Stone[1]);
            // A disc of radius 7 at (16,10) rounds the slab top up to row 3. The Stone[3] strip
            // lights its left side, and two dark rectangles carve a cross.
            s.disc(16, 10, 7, pal::Stone[1]);
            s.rect(9, 7, 3, 21, pal::Stone[3]);
            s.rect(13, 11, 6, 1, pal::StoneDark[0]);
            s.rect(15, 8, 2, 8, pal::StoneDark[0]);
            s.rect(7, 27, 18, 3, pal::Dirt[1]);
        });
    };
    t["grave_cross"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(14, 4, 4, 24, pal::Wood[1]);
            s.rect(8, 9, 16, 4, pal::Wood[2]);
            s.ellipse(16, 27, 9, 3, pal::Dirt[1]);
        });
    };
    t["bones"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            // One bone is a thick shaft with a knob disc at each end.
            auto bone = [&](float x0, float y0, float x1, float y1) {
                s.thickLine(x0, y0, x1, y1, 2, pal::Bone[2]);
                s.disc(x0, y0, 1.6f, pal::Bone[3]);
                s.disc(x1, y1, 1.6f, pal::Bone[3]);
            };
            bone(6, 10, 18, 14);
            bone(12, 24, 26, 18);
            bone(20, 8, 24, 14);
            bone(5, 20, 10, 27);
        });
    };
    t["skull"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.ellipse(16, 15, 8, 7, pal::Bone[2]);
            s.rect(12, 19, 8, 5, pal::Bone[2]);
            s.ellipse(13, 15, 2, 2, pal::Ink);
            s.ellipse(19, 15, 2, 2, pal::Ink);
            s.rect(16, 18, 1, 2, pal::Ink);
            for (int x = 13; x < 20; x += 2) {
                s.px(x, 22, pal::Bone[0]);
            }
            s.rect(11, 10, 4, 2, pal::Bone[3]);
        });
    };
    t["cobweb"] = [](Cell& c) {
        // Drawn directly with no outline. Five spokes leave the corner (0,0) in steps of 22.5
        // degrees (1.5708 / 4), each 30 long. For example, k 2 ends at (21,21).
        const Rgb silk{200, 200, 210};
        for (int k = 0; k < 5; ++k) {
            const float a = k * 1.5708f / 4;
            c.line(0, 0, static_cast<int>(std::cos(a) * 30), static_cast<int>(std::sin(a) * 30),
                   silk);
        }
        for (int r = 6; r < 30; r += 6) {
            for (int k = 0; k < 4; ++k) {
                // Rings at radii 6, 12, 18 and 24. Each segment goes from radius r at one spoke to
                // r - 1 at the next, so the silk sags slightly between spokes.
                const float a0 = k * 1.5708f / 4, a1 = (k + 1) * 1.5708f / 4;
                c.line(static_cast<int>(std::cos(a0) * r), static_cast<int>(std::sin(a0) * r),
                       static_cast<int>(std::cos(a1) * (r - 1)),
                       static_cast<int>(std::sin(a1) * (r - 1)), silk);
            }
        }
    };
    t["crystal"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            // Three shards, each with a lit or shaded face laid over its mid tone.
            const Rgb light{170, 230, 250}, mid{90, 170, 230}, dark{50, 100, 180};
            s.polygon({{10, 28}, {8, 14}, {12, 6}, {15, 14}, {15, 28}}, mid);
            s.polygon({{12, 6}, {15, 14}, {15, 28}, {12, 28}}, light);
            s.polygon({{16, 28}, {19, 10}, {23, 3}, {25, 12}, {24, 28}}, mid);
            s.polygon({{23, 3}, {25, 12}, {24, 28}, {22, 28}}, dark);
            s.polygon({{4, 28}, {5, 20}, {8, 18}, {9, 28}}, light);
        });
    };
    t["stalagmite"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.polygon({{7, 29}, {13, 8}, {16, 2}, {19, 10}, {25, 29}}, pal::Cave[2]);
            s.polygon({{13, 8}, {16, 2}, {16, 29}, {10, 29}}, pal::Cave[3]);
            s.polygon({{22, 29}, {25, 18}, {28, 29}}, pal::Cave[1]);
        });
    };
    t["cave_entrance"] = [](Cell& c) {
        RockFace(c, pal::Cave, 811);
        // A Cave[0] rim, then a slightly smaller Ink opening, then a floor strip at the bottom.
        c.ellipse(16, 24, 12, 17, pal::Cave[0]);
        c.ellipse(16, 25, 10, 15, pal::Ink);
        c.rect(6, 30, 20, 2, pal::Cave[1]);
    };
    t["dungeon_wall_top"] = [](Cell& c) {
        Masonry(c, pal::StoneDark, 16, 16, pal::StoneDark[0], 815);
    };
    t["dungeon_wall_face"] = BlockFace;
    t["dungeon_wall_torch"] = [](Cell& c) {
        BlockFace(c);
        Outlined(c, [](Cell& s) {
            s.rect(15, 12, 3, 9, pal::Wood[1]);
            s.rect(13, 17, 7, 2, pal::Iron[1]);
            Flame(s, 16.5f, 8, 3);
        });
    };
    t["pit"] = [](Cell& c) {
        c.ellipse(16, 16, 14, 12, pal::Cave[0]);
        c.ellipse(16, 17, 12, 10, pal::Ink);
        // A lighter ellipse partly covered by an Ink ellipse two rows lower. This leaves only a
        // thin lighter crescent near the top of the hole.
        c.ellipse(16, 10, 11, 3, pal::Cave[1]);
        c.ellipse(16, 12, 11, 3, pal::Ink);
    };
    t["cliff_edge_n"] = [](Cell& c) {
        // Grass only above row 14, using the same ramp, seed and range as Grass's Texture call, so
        // the grass half joins plain grass.
        TextureWhere(
            c, pal::Grass, 11, [](int, int y) { return y < 14; }, 0.15f, 0.7f);
        for (int x = 0; x < CellSize; ++x) {
            // Each column gets its own lip row from noise. Rows 14 up to the lip are dark grass,
            // the next three rows are Stone[3], and a single Stone[1] row follows. Rows below that
            // are not painted.
            const int lip = 14 + static_cast<int>(TileNoise(x, 0, 8, 817) * 3);
            for (int y = 14; y < lip + 3; ++y) {
                c.px(x, y, y < lip ? pal::Grass[0] : pal::Stone[3]);
            }
            c.px(x, lip + 3, pal::Stone[1]);
        }
    };
    // When h is true the ties are vertical (3x18 at x 2, 8, 14, 20, 26) and the rails run across.
    // When it is false the two are swapped. The rails at offsets 10 and 20 are drawn after
    // Outlined, so they cross the ties without an outline, each with a darker second line.
    auto rails = [](Cell& c, bool h) {
        Outlined(c, [h](Cell& s) {
            for (int i = 2; i < CellSize; i += 6) {
                s.rect(h ? i : 7, h ? 7 : i, h ? 3 : 18, h ? 18 : 3, pal::Wood[1]);
            }
        });
        for (int off : {10, 20}) {
            c.rect(h ? 0 : off, h ? off : 0, h ? 32 : 2, h ? 2 : 32, pal::Iron[2]);
            c.rect(h ? 0 : off + 1, h ? off + 1 : 0, h ? 32 : 1, h ? 1 : 32, pal::Iron[0]);
        }
    };
    // rails has no captures, so copying it into both lambdas is cheap.
    t["rail_h"] = [rails](Cell& c) { rails(c, true); };
    t["rail_v"] = [rails](Cell& c) { rails(c, false); };
}

} // namespace art
