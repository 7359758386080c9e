// Plants, rocks and trees. Trees are two cells tall: the trunk cell goes on the mask layer and
// blocks, the crown above it on the fringe layer so figures walk behind it.
#include "catalogue.h"
#include "kit.h"

#include <cmath>

namespace art {

namespace {

// Ten flowers from a seeded Rng. The stem runs from y + 1 to y + 4 and is drawn first, so the 3x3
// petal block covers its top pixel. A shaded lower-right pixel, two side petals and a yellow
// centre follow.
void FlowerBed(Cell& c, Rgb petal, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 10; ++i) {
        const int x = 4 + rng.below(24), y = 6 + rng.below(22);
        c.line(x, y + 1, x, y + 4, pal::Green[1]);
        c.px(x + 1, y + 3, pal::Green[2]);
        c.rect(x - 1, y - 1, 3, 3, petal);
        c.px(x + 1, y + 1, Scale(petal, 0.7f));
        c.px(x - 2, y, petal);
        c.px(x + 2, y, Scale(petal, 0.8f));
        c.px(x, y, pal::Yellow[2]);
    }
    Layer l;
    l.cell().blit(c);
    l.cell().outline(pal::GrassDark[0]);
    c.blit(l.cell());
}

// The polygon runs from row top to row 30, widening by 1 at row 27 and by 4 at row 30 to flare
// into roots. The shadow goes onto the cell before the blit, so the trunk covers its middle.
void Trunk(Cell& c, const pal::Ramp& bark, float width, int top) {
    Layer l;
    Cell& s = l.cell();
    const float half = width / 2;
    s.polygon({{16 - half, static_cast<float>(top)},
               {16 + half, static_cast<float>(top)},
               {16 + half + 1, 27},
               {16 + half + 4, 30},
               {16 - half - 4, 30},
               {16 - half - 1, 27}},
              bark[1]);
    for (int y = top; y < 30; ++y) {
        // The casts truncate: width 5 gives half 2.5, so the light edge is column 13 and the dark
        // edge column 17.
        s.px(static_cast<int>(16 - half), y, bark[3]);
        s.px(static_cast<int>(16 + half - 1), y, bark[0]);
        // Every fifth row adds a pair of bark marks, two rows apart.
        if (y % 5 == 0) {
            s.px(15, y, bark[0]);
            s.px(17, y + 2, bark[2]);
        }
    }
    s.outline(pal::Ink);
    c.ellipse(16, 29, 10, 3, pal::Shadow);
    c.blit(s);
}

// Crown that spans the fringe cell and spills into the top of the trunk cell: `shift` moves the
// same blob down (0 for the fringe cell, -32 for the trunk cell, which shows its lower part).
void Crown(Cell& c, const pal::Ramp& leaf, int shift, std::uint32_t seed, bool fruit) {
    Lump(c, leaf, 16, 20 + shift, 15, 14, seed, true);
    if (fruit) {
        Rng rng(seed + 3);
        for (int i = 0; i < 9; ++i) {
            const int x = 5 + rng.below(22), y = 8 + rng.below(24) + shift;
            // Fruit only goes on pixels the lump painted that are not the outline colour, so it
            // never floats outside the crown. Crown and trunk cells share seed + 3 and the same
            // shift arithmetic, so their fruit lines up across the two cells.
            if (!c.empty(x, y) && c.at(x, y) != pal::Ink) {
                c.rect(x, y, 2, 2, pal::Red[2]);
                c.px(x, y, pal::Red[3]);
            }
        }
    }
}

void Pine(Cell& c, int shift) {
    Layer l;
    Cell& s = l.cell();
    for (int tier = 0; tier < 4; ++tier) {
        // Tiers sit 9 rows apart and are 12 rows tall, so each overlaps the one above. Widths run
        // from 7 to 14.5. With shift -32, tier 3 spans rows -3 to 9 and spills into the trunk
        // cell.
        const float top = 2 + tier * 9 + shift, w = 7 + tier * 2.5f;
        s.polygon({{16, top}, {16 + w, top + 12}, {16 - w, top + 12}}, pal::Pine[1]);
        // The second polygon shades the left flank of each tier, and the line adds a dark edge on
        // the right.
        s.polygon({{16, top}, {16 - w, top + 12}, {16 - w + 3, top + 12}, {15, top + 2}},
                  pal::Pine[2]);
        s.line(static_cast<int>(16 + w - 2), static_cast<int>(top + 11), 17,
               static_cast<int>(top + 3), pal::Pine[0]);
    }
    s.outline(pal::Ink);
    c.blit(s);
}

void DeadTree(Cell& c, int shift) {
    Layer l;
    Cell& s = l.cell();
    auto branch = [&](float x0, float y0, float x1, float y1, float w) {
        s.thickLine(x0, y0 + shift, x1, y1 + shift, w, pal::Bark[1]);
    };
    // The main stem runs from y = 40 up to 14. In the crown cell it passes the bottom edge; with
    // shift -32 it covers rows -18 to 8, so the trunk cell shows its base.
    branch(16, 40, 16, 14, 4);
    branch(16, 24, 6, 12, 2.5f);
    branch(16, 20, 26, 8, 2.5f);
    branch(6, 12, 3, 4, 1.5f);
    branch(6, 12, 11, 3, 1.5f);
    branch(26, 8, 29, 2, 1.5f);
    branch(16, 14, 18, 2, 2);
    branch(22, 13, 28, 16, 1.5f);
    s.outline(pal::Ink);
    c.blit(s);
}

void Palm(Cell& c, int shift) {
    Layer l;
    Cell& s = l.cell();
    for (int i = 0; i < 6; ++i) {
        // Fronds fan over angles from 0 to pi, with odd fronds turned 0.2 further. cos(a + pi)
        // equals -cos a, so frond 0 points left.
        const float a = 3.14159f * (i / 5.0f) + 0.2f * (i % 2);
        // Each tip sits 14 to the side and 5 - 11 sin a pixels below the centre. Frond 0 ends 5
        // below, and frond 2 (a = 0.4 pi, sin about 0.95) rises about 5.5 above.
        const float x1 = 16 + std::cos(a + 3.14159f) * 14, y1 = 16 + shift + 5 - std::sin(a) * 11;
        s.thickLine(16, 16 + shift, x1, y1, 4, i % 2 ? pal::Leaf[2] : pal::Leaf[1]);
    }
    s.disc(16, 17 + shift, 3, pal::Bark[2]);
    s.outline(pal::Ink);
    c.blit(s);
}

} // namespace

void AddNatureTiles(Drawers& d) {
    auto& t = d.tiles;
    t["flowers_red"] = [](Cell& c) { FlowerBed(c, pal::Red[2], 301); };
    t["flowers_yellow"] = [](Cell& c) { FlowerBed(c, pal::Yellow[2], 302); };
    t["flowers_blue"] = [](Cell& c) { FlowerBed(c, pal::Blue[2], 303); };
    t["flowers_white"] = [](Cell& c) { FlowerBed(c, pal::White, 304); };
    t["mushrooms"] = [](Cell& c) {
        const int spots[][2] = {{9, 12}, {20, 9}, {25, 19}, {15, 24}, {7, 21}};
        Layer l;
        // All caps are drawn on one layer, so one outline pass surrounds the whole group.
        for (auto [x, y] : spots) {
            l.cell().rect(x - 1, y, 3, 4, pal::Bone[2]);
            l.cell().ellipse(x + 0.5f, y, 4, 3, pal::Red[1]);
            l.cell().px(x - 1, y - 1, pal::White);
            l.cell().px(x + 2, y, pal::White);
        }
        l.cell().outline(pal::Ink);
        c.blit(l.cell());
    };
    t["tall_grass"] = [](Cell& c) {
        Rng rng(311);
        for (int i = 0; i < 40; ++i) {
            const int x = 2 + rng.below(28), base = 18 + rng.below(13), h = 6 + rng.below(8);
            const int lean = rng.below(5) - 2;
            c.line(x, base, x + lean, base - h, rng.below(2) ? pal::Grass[2] : pal::GrassDark[2]);
            c.px(x + lean, base - h, pal::Grass[3]);
        }
    };
    t["weeds"] = [](Cell& c) {
        Rng rng(312);
        for (int i = 0; i < 6; ++i) {
            const float x = 5.0f + rng.below(22), y = 5.0f + rng.below(22);
            for (int k = 0; k < 3; ++k) {
                // 2.094 is about 2 pi / 3, so three discs 120 degrees apart form a three-lobed
                // weed.
                const float a = k * 2.094f;
                c.disc(x + std::cos(a) * 2, y + std::sin(a) * 2, 1.7f, pal::GrassDark[3]);
            }
            c.px(static_cast<int>(x), static_cast<int>(y), pal::GrassDark[0]);
        }
    };
    t["rock"] = [](Cell& c) {
        c.ellipse(17, 23, 10, 4, pal::Shadow);
        Lump(c, pal::Stone, 16, 19, 9, 7, 321, false);
    };
    t["rock_large"] = [](Cell& c) {
        c.ellipse(17, 25, 14, 5, pal::Shadow);
        Lump(c, pal::Stone, 15, 17, 13, 11, 322, false);
        c.line(12, 12, 15, 18, pal::Stone[0]);
    };
    t["boulder"] = [](Cell& c) {
        c.ellipse(17, 26, 14, 4, pal::Shadow);
        Lump(c, pal::Stone, 16, 17, 14, 12, 323, false);
        // A smaller Lump in Leaf sits on the upper left of the stone as moss.
        Lump(c, pal::Leaf, 11, 9, 7, 3.5f, 324, true);
    };
    t["pebbles"] = [](Cell& c) { Pebbles(c, pal::Stone, 9, 325, false); };
    t["bush"] = [](Cell& c) {
        c.ellipse(17, 26, 12, 4, pal::Shadow);
        Lump(c, pal::Leaf, 16, 18, 13, 11, 331, true);
    };
    t["bush_berries"] = [](Cell& c) {
        c.ellipse(17, 26, 12, 4, pal::Shadow);
        Lump(c, pal::Leaf, 16, 18, 13, 11, 332, true);
        const int berries[][2] = {{10, 14}, {18, 11}, {22, 18}, {13, 21},
                                  {19, 23}, {8, 19},  {25, 14}};
        for (auto [x, y] : berries) {
            c.rect(x, y, 2, 2, pal::Red[1]);
            c.px(x, y, pal::Red[3]);
        }
    };
    t["stump"] = [](Cell& c) {
        Layer l;
        l.cell().rect(9, 14, 14, 12, pal::Bark[1]);
        l.cell().ellipse(16, 26, 8, 3, pal::Bark[1]);
        l.cell().ellipse(16, 14, 7, 3.5f, pal::Wood[3]);
        l.cell().ellipse(16, 14, 4, 2, pal::Wood[2]);
        l.cell().px(16, 14, pal::Wood[1]);
        l.cell().rect(10, 16, 1, 9, pal::Bark[3]);
        l.cell().outline(pal::Ink);
        c.blit(l.cell());
    };
    t["tree_crown"] = [](Cell& c) { Crown(c, pal::Leaf, 0, 341, false); };
    t["tree_trunk"] = [](Cell& c) {
        // The trunk goes down first and the crown's lower part over its top. Seed 341 matches
        // tree_crown, so both cells show one lump.
        Trunk(c, pal::Bark, 6, 0);
        Crown(c, pal::Leaf, -32, 341, false);
    };
    t["fruit_tree_crown"] = [](Cell& c) { Crown(c, pal::Leaf, 0, 342, true); };
    t["fruit_tree_trunk"] = [](Cell& c) {
        Trunk(c, pal::Bark, 6, 0);
        Crown(c, pal::Leaf, -32, 342, true);
    };
    t["pine_crown"] = [](Cell& c) { Pine(c, 0); };
    t["pine_trunk"] = [](Cell& c) {
        Trunk(c, pal::Bark, 4, 0);
        Pine(c, -32);
    };
    t["dead_tree_crown"] = [](Cell& c) { DeadTree(c, 0); };
    t["dead_tree_trunk"] = [](Cell& c) {
        Trunk(c, pal::Bark, 5, 0);
        DeadTree(c, -32);
    };
    // Shifts 8 and -24 keep the same 32-row gap between the two cells as the other trees, with the
    // fronds lower in the crown cell.
    t["palm_crown"] = [](Cell& c) { Palm(c, 8); };
    t["palm_trunk"] = [](Cell& c) {
        Layer l;
        for (int y = 0; y < 29; ++y) {
            // Rows above 10 shift one pixel right to bend the trunk. Every fourth row uses Bark[3]
            // as a ring.
            const int x = 15 + (y < 10 ? 1 : 0);
            l.cell().rect(x - 2, y, 5, 1, y % 4 == 0 ? pal::Bark[3] : pal::Bark[1]);
        }
        l.cell().outline(pal::Ink);
        c.ellipse(16, 29, 8, 2.5f, pal::Shadow);
        c.blit(l.cell());
        Palm(c, -24);
    };
    // The big oak is one 64 x 64 picture cut into four cells.
    auto oak = [](Cell& c, int qx, int qy) {
        Image big(64, 64);
        // Draw the crown as four quarter lumps so each cell gets a matching piece.
        Cell q(big, qx * 32, qy * 32);
        // Loops over one 32x32 quarter but tests global coordinates gx, gy. The four cells
        // therefore share one crown: an ellipse centred at (32, 26) with radii 29 and 24.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const float gx = qx * 32 + x + 0.5f, gy = qy * 32 + y + 0.5f;
                const float nx = (gx - 32) / 29, ny = (gy - 26) / 24;
                // Noise moves the ellipse threshold between roughly 0.85 and 1.15, which makes the
                // crown's rim uneven.
                const float edge =
                    1.0f +
                    (TileNoise(static_cast<int>(gx) * 2, static_cast<int>(gy) * 2, 8, 351) - 0.5f) *
                        0.3f;
                // The trunk starts below gy 36 with a half-width of 6. Past row 56 it widens by
                // one per row, so at gy 60 the half-width is 10. The crown is tested first and
                // covers the trunk.
                const bool trunk = gy > 36 && std::abs(gx - 32) < 6 + (gy > 56 ? (gy - 56) : 0);
                if (nx * nx + ny * ny <= edge) {
                    float tt =
                        0.55f - 0.3f * (nx + ny) +
                        (TileNoise(static_cast<int>(gx) * 3, static_cast<int>(gy) * 3, 16, 352) -
                         0.5f) *
                            0.5f;
                    q.px(x, y, Dither(pal::Leaf, tt, x, y));
                } else if (trunk) {
                    // The bark is lighter on the left: at gx 26.5 the value is about 1.06, at gx
                    // 37.5 about 0.14.
                    q.px(x, y, Dither(pal::Bark, 0.6f - (gx - 32) / 12.0f, x, y));
                }
            }
        }
        Layer l;
        l.cell().blit(q);
        l.cell().outline(pal::Ink);
        c.blit(l.cell());
    };
    t["oak_crown_nw"] = [oak](Cell& c) { oak(c, 0, 0); };
    t["oak_crown_ne"] = [oak](Cell& c) { oak(c, 1, 0); };
    t["oak_trunk_sw"] = [oak](Cell& c) { oak(c, 0, 1); };
    t["oak_trunk_se"] = [oak](Cell& c) { oak(c, 1, 1); };
}

} // namespace art
