// Things that stand on the ground: crossings, fences, furniture and town props (mask layer).
#include "catalogue.h"
#include "kit.h"

#include <cmath>

namespace art {

namespace {

// Draws a bridge crossing the cell along x when horizontal and along y otherwise. i runs along the
// direction of travel and j across it. Planks fill rows or columns 4 to 27 and are covered by two
// rails, each with two square posts.
void Bridge(Cell& c, bool horizontal) {
    Outlined(c, [&](Cell& s) {
        // Boards lie across the direction of travel.
        for (int i = 0; i < CellSize; ++i) {
            // The planks span 4..27 across travel, and the rails drawn next cover the first and
            // last three of those lines.
            for (int j = 4; j < 28; ++j) {
                const int x = horizontal ? i : j, y = horizontal ? j : i;
                // Each plank is 4 pixels along travel. The Hash01 term depends only on the plank
                // index, so all four lines of a plank share one base shade, and only the TileNoise
                // term varies by pixel.
                const int board = i / 4;
                Rgb col = Dither(
                    pal::Wood,
                    0.4f + 0.3f * Hash01(board, 1, 401) + 0.2f * TileNoise(x, y, 16, 402), x, y);
                // The last line of each plank, for example i = 3, 7 or 11, is overwritten with the
                // darkest wood as the seam between planks.
                if (i % 4 == 3) {
                    col = pal::Wood[0];
                }
                s.px(x, y, col);
            }
        }
        // The rails are 3 pixels thick at 4..6 and 25..27. They are drawn after the planks, so
        // they cover the plank edges.
        for (int rail : {4, 25}) {
            for (int i = 0; i < CellSize; ++i) {
                for (int k = 0; k < 3; ++k) {
                    const int x = horizontal ? i : rail + k, y = horizontal ? rail + k : i;
                    // The first line of each rail (k == 0) uses the lightest of the two dark woods
                    // as its top edge.
                    s.px(x, y, k == 0 ? pal::WoodDark[3] : pal::WoodDark[1]);
                }
            }
            // Posts sit at 2 and 18 along travel. A 5x5 block starting at rail - 1 reaches one
            // pixel past each side of the rail, and a 3x3 lighter face is drawn inside it.
            for (int p : {2, 18}) {
                s.rect(horizontal ? p : rail - 1, horizontal ? rail - 1 : p, 5, 5,
                       pal::WoodDark[0]);
                s.rect(horizontal ? p + 1 : rail, horizontal ? rail : p + 1, 3, 3,
                       pal::WoodDark[2]);
            }
        }
    });
}

// Draws a post 5 wide, centred on x, from y - 8 to y + 2, so (x, y) is near its foot. The top two
// rows are lighter and the right column is darker below them.
void Post(Cell& s, int x, int y) {
    s.rect(x - 2, y - 8, 5, 11, pal::Wood[1]);
    s.rect(x - 2, y - 8, 5, 2, pal::Wood[3]);
    s.rect(x + 2, y - 6, 1, 9, pal::Wood[0]);
}

// Rails from the centre post: mask bits 1 north, 2 south, 4 west, 8 east.
void Fence(Cell& c, int rails, bool gate) {
    // The centre post stands at (16, 20). East-west rails are two 2-pixel bars at rows 14..15 and
    // 18..19. North-south rails are one bar 3 pixels wide at columns 15..17.
    Outlined(c, [&](Cell& s) {
        const int cx = 16, cy = 20;
        if (rails & 4) {
            s.rect(0, cy - 6, cx, 2, pal::Wood[2]);
            s.rect(0, cy - 2, cx, 2, pal::Wood[2]);
        }
        if (rails & 8) {
            s.rect(cx, cy - 6, 16, 2, pal::Wood[2]);
            s.rect(cx, cy - 2, 16, 2, pal::Wood[2]);
        }
        if (rails & 1) {
            s.rect(cx - 1, 0, 3, cy, pal::Wood[2]);
        }
        if (rails & 2) {
            s.rect(cx - 1, cy, 3, 12, pal::Wood[2]);
        }
        // The gate ignores the rail bits and returns early, so no other post is added. It draws
        // two posts at x 3 and 28, a slanted leaf polygon between x 5 and 12, and a diagonal
        // brace.
        if (gate) {
            Post(s, 3, cy);
            Post(s, 28, cy);
            s.polygon({{5, cy - 6.0f}, {12, cy - 2.0f}, {12, cy + 4.0f}, {5, cy + 0.0f}},
                      pal::Wood[1]);
            s.line(6, cy - 3, 11, cy + 1, pal::Wood[3]);
            return;
        }
        // rails & 12 tests the west and east bits, and rails & 3 tests north and south. A run on
        // one axis only gets two posts along it. Any mix, or no rails at all, gets one post at the
        // centre. fence_nw (2 | 8 = 10), for example, takes the last branch.
        if ((rails & 12) && !(rails & 3)) {
            Post(s, 3, cy);
            Post(s, 19, cy);
        } else if ((rails & 3) && !(rails & 12)) {
            Post(s, cx, 11);
            Post(s, cx, 27);
        } else {
            Post(s, cx, cy);
        }
    });
}

// Draws six steps, each 4 rows high, from y = 3 to 26, between side walls at x 3..4 and 27..28.
// Going down, steps stay 22 wide and brighten from 0.15 to 0.85. Going up, they dim from 0.95 to
// 0.45 and narrow by one pixel per side per step, from 22 to 12 wide.
void Stairs(Cell& c, bool down) {
    Outlined(c, [&](Cell& s) {
        for (int step = 0; step < 6; ++step) {
            const int y = 3 + step * 4;
            const float light = down ? 0.15f + step * 0.14f : 0.95f - step * 0.1f;
            const int inset = down ? 0 : step;
            // Dither is given position (0, 0), so each step is one flat colour. Its top row is
            // scaled 1.2 brighter and its bottom row 0.6 darker.
            s.rect(5 + inset, y, 22 - 2 * inset, 4, Dither(pal::Stone, light, 0, 0));
            s.rect(5 + inset, y, 22 - 2 * inset, 1, Scale(Dither(pal::Stone, light, 0, 0), 1.2f));
            s.rect(5 + inset, y + 3, 22 - 2 * inset, 1,
                   Scale(Dither(pal::Stone, light, 0, 0), 0.6f));
        }
        s.rect(3, 3, 2, 24, pal::Stone[0]);
        s.rect(27, 3, 2, 24, pal::Stone[0]);
    });
}

// Draws a ladder on an already outlined surface with rails at x 10..11 and 20..21. Rungs are 2
// rows high, every 4 rows from top + 2 while below bottom. For 4..20 this gives rungs at rows 6,
// 10, 14 and 18.
void Ladder(Cell& s, int top, int bottom) {
    s.rect(10, top, 2, bottom - top, pal::Wood[2]);
    s.rect(20, top, 2, bottom - top, pal::Wood[1]);
    for (int y = top + 2; y < bottom; y += 4) {
        s.rect(12, y, 8, 2, pal::Wood[3]);
    }
}

void Chest(Cell& c, bool open) {
    Outlined(c, [&](Cell& s) {
        s.rect(6, 15, 20, 12, pal::Wood[1]);
        s.rect(6, 15, 20, 2, pal::Wood[3]);
        if (open) {
            s.rect(6, 6, 20, 9, pal::WoodDark[1]);
            s.rect(8, 12, 16, 4, pal::Ink);
            for (int x = 9; x < 23; x += 3) {
                s.disc(x + 1, 15, 2, pal::Gold[2]);
                s.px(x, 14, pal::Gold[3]);
            }
        } else {
            s.rect(6, 9, 20, 7, pal::Wood[2]);
            s.rect(6, 9, 20, 2, pal::Wood[3]);
        }
        for (int x : {8, 22}) {
            s.rect(x, open ? 6 : 9, 2, open ? 21 : 18, pal::Gold[1]);
        }
        s.rect(14, 16, 4, 4, pal::Gold[2]);
        s.px(15, 18, pal::Ink);
    });
    // The shadow is drawn on c after the Outlined pass returns, not inside it.
    c.ellipse(16, 28, 11, 2.5f, pal::Shadow);
}

} // namespace

// Registers one drawing function per tile name. Assigning through operator[] replaces any earlier
// entry with the same name.
void AddObjectTiles(Drawers& d) {
    auto& t = d.tiles;
    t["bridge_h"] = [](Cell& c) { Bridge(c, true); };
    t["bridge_v"] = [](Cell& c) { Bridge(c, false); };
    t["stairs_down"] = [](Cell& c) { Stairs(c, true); };
    t["stairs_up"] = [](Cell& c) { Stairs(c, false); };
    // Two separate Outlined passes are used. The first draws the hole, an ink ellipse set one row
    // lower inside a larger shadow ellipse. The second draws the ladder from row 4 to 20 over it.
    t["ladder_down"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.ellipse(16, 18, 12, 9, pal::Shadow);
            s.ellipse(16, 19, 10, 7, pal::Ink);
        });
        Outlined(c, [](Cell& s) { Ladder(s, 4, 20); });
    };
    t["ladder_up"] = [](Cell& c) { Outlined(c, [](Cell& s) { Ladder(s, 0, 30); }); };
    t["trapdoor"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(5, 5, 22, 22, pal::WoodDark[0]);
            for (int x = 6; x < 26; x += 5) {
                s.rect(x, 6, 4, 20, pal::Wood[1]);
                s.rect(x, 6, 1, 20, pal::Wood[3]);
            }
            s.rect(6, 10, 20, 2, pal::Iron[0]);
            s.rect(6, 21, 20, 2, pal::Iron[0]);
            s.ellipse(16, 16, 3, 2.5f, pal::Iron[2]);
            s.ellipse(16, 16, 1.5f, 1, pal::WoodDark[0]);
        });
    };
    // Each tile maps to rail bits. Corner tiles combine one vertical and one horizontal rail, for
    // example fence_nw with south and east (2 | 8).
    t["fence_h"] = [](Cell& c) { Fence(c, 4 | 8, false); };
    t["fence_v"] = [](Cell& c) { Fence(c, 1 | 2, false); };
    t["fence_nw"] = [](Cell& c) { Fence(c, 2 | 8, false); };
    t["fence_ne"] = [](Cell& c) { Fence(c, 2 | 4, false); };
    t["fence_sw"] = [](Cell& c) { Fence(c, 1 | 8, false); };
    t["fence_se"] = [](Cell& c) { Fence(c, 1 | 4, false); };
    t["fence_gate"] = [](Cell& c) { Fence(c, 0, true); };
    t["sign"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(14, 18, 4, 12, pal::Wood[1]);
            s.rect(5, 6, 22, 13, pal::Wood[2]);
            s.rect(5, 6, 22, 2, pal::Wood[3]);
            // The text lines sit at rows 10, 13 and 16. The odd row is 12 pixels long and the even
            // rows 16.
            for (int y = 10; y < 17; y += 3) {
                s.rect(8, y, 16 - (y % 2) * 4, 1, pal::WoodDark[0]);
            }
        });
    };
    t["signpost"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(14, 4, 4, 26, pal::Wood[1]);
            // The upper board points east, with its tip at (26, 10.5), and the lower one points
            // west, with its tip at (6, 18.5).
            s.polygon({{4, 7}, {22, 7}, {26, 10.5f}, {22, 14}, {4, 14}}, pal::Wood[2]);
            s.polygon({{28, 15}, {10, 15}, {6, 18.5f}, {10, 22}, {28, 22}}, pal::Wood[3]);
        });
    };
    t["chest"] = [](Cell& c) { Chest(c, false); };
    t["chest_open"] = [](Cell& c) { Chest(c, true); };
    t["barrel"] = [](Cell& c) {
        // The shadow is drawn directly on c before the Outlined pass.
        c.ellipse(16, 28, 10, 3, pal::Shadow);
        Outlined(c, [](Cell& s) {
            s.ellipse(16, 17, 10, 12, pal::Wood[1]);
            // Clearing this rect removes the sides of the ellipse, so only its top and bottom
            // curves remain around the straight body drawn next.
            s.rect(6, 6, 20, 22, Clear);
            s.rect(7, 6, 18, 22, pal::Wood[1]);
            for (int x = 9; x < 24; x += 4) {
                s.rect(x, 6, 1, 22, pal::Wood[0]);
            }
            s.rect(7, 6, 3, 22, pal::Wood[3]);
            s.rect(7, 10, 18, 2, pal::Iron[1]);
            s.rect(7, 22, 18, 2, pal::Iron[1]);
            s.ellipse(16, 6, 9, 3, pal::Wood[2]);
            s.ellipse(16, 6, 7, 2, pal::WoodDark[2]);
        });
    };
    t["crate"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(5, 7, 22, 21, pal::Wood[2]);
            s.frame(5, 7, 22, 21, pal::Wood[0]);
            s.frame(6, 8, 20, 19, pal::Wood[3]);
            s.thickLine(7, 9, 25, 26, 2.5f, pal::Wood[1]);
            s.rect(5, 7, 22, 1, pal::Wood[3]);
        });
    };
    t["well"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(7, 2, 2, 20, pal::Wood[1]);
            s.rect(23, 2, 2, 20, pal::Wood[1]);
            s.polygon({{3, 7}, {16, 0}, {29, 7}, {29, 9}, {3, 9}}, pal::RoofRed[1]);
            s.rect(9, 9, 14, 1, pal::Wood[2]);
            s.rect(15, 9, 1, 9, pal::Iron[0]);
            s.ellipse(16, 22, 12, 5, pal::Stone[2]);
            s.rect(4, 22, 24, 7, pal::Stone[1]);
            s.ellipse(16, 29, 12, 2, pal::Stone[1]);
            s.ellipse(16, 21, 9, 3, pal::Ink);
            s.rect(14, 17, 3, 3, pal::Wood[0]);
        });
    };
    t["table"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(3, 8, 26, 14, pal::Wood[2]);
            s.rect(3, 8, 26, 2, pal::Wood[3]);
            s.rect(3, 20, 26, 2, pal::Wood[0]);
            s.rect(4, 22, 3, 7, pal::Wood[1]);
            s.rect(25, 22, 3, 7, pal::Wood[1]);
        });
    };
    t["chair"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(10, 4, 12, 12, pal::Wood[1]);
            s.rect(12, 6, 8, 2, pal::Wood[3]);
            s.rect(9, 16, 14, 5, pal::Wood[2]);
            s.rect(10, 21, 2, 8, pal::Wood[0]);
            s.rect(20, 21, 2, 8, pal::Wood[0]);
        });
    };
    t["stool"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.ellipse(16, 16, 8, 4, pal::Wood[2]);
            s.rect(10, 18, 2, 10, pal::Wood[0]);
            s.rect(20, 18, 2, 10, pal::Wood[0]);
            s.rect(15, 19, 2, 8, pal::Wood[1]);
        });
    };
    t["bed_head"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(4, 2, 24, 30, pal::Wood[1]);
            s.rect(4, 2, 24, 4, pal::Wood[3]);
            s.rect(6, 8, 20, 24, pal::White);
            s.rect(8, 10, 16, 8, pal::Plaster[1]);
            s.rect(6, 22, 20, 10, pal::Blue[1]);
            s.rect(6, 22, 20, 2, pal::Blue[3]);
        });
    };
    t["bed_foot"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(4, 0, 24, 26, pal::Wood[1]);
            s.rect(6, 0, 20, 24, pal::Blue[1]);
            s.rect(6, 8, 20, 1, pal::Blue[0]);
            s.rect(4, 24, 24, 4, pal::Wood[2]);
        });
    };
    t["bookshelf"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(3, 1, 26, 30, pal::WoodDark[1]);
            const Rgb spines[] = {pal::Red[1],    pal::Blue[1],   pal::Green[1],
                                  pal::Yellow[1], pal::Purple[2], pal::Leather[2]};
            // The shelves start at rows 3, 12 and 21. Books stand every 3 pixels from x 5 to 23,
            // with their bottoms on row y + 6.
            for (int shelf = 0; shelf < 3; ++shelf) {
                const int y = 3 + shelf * 9;
                // k starts at the shelf index, so each shelf's colour and height pattern is
                // shifted by one. Shelf 1, for example, begins 7 high blue, 7 high green, then 6
                // high yellow.
                for (int x = 5, k = shelf; x < 26; x += 3, ++k) {
                    const int h = 6 + (k % 3 == 0 ? 0 : 1);
                    s.rect(x, y + 7 - h, 2, h, spines[k % 6]);
                    // One pixel above the spine's top row, in its colour brightened 1.4 times.
                    s.px(x, y + 8 - h, Scale(spines[k % 6], 1.4f));
                }
                s.rect(3, y + 7, 26, 2, pal::WoodDark[3]);
            }
        });
    };
    t["counter"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            // The counter spans the full cell width so neighbouring counter tiles join.
            s.rect(0, 8, 32, 7, pal::Wood[3]);
            s.rect(0, 14, 32, 1, pal::Wood[0]);
            s.rect(0, 15, 32, 14, pal::Wood[1]);
            for (int x = 3; x < 32; x += 8) {
                s.frame(x, 17, 6, 10, pal::Wood[0]);
            }
        });
    };
    t["hay_bale"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(5, 10, 22, 17, pal::Yellow[1]);
            for (int y = 11; y < 27; y += 2) {
                // Stripes on rows 13, 17, 21 and 25 (y % 4 == 1) are lighter, and those on rows
                // 11, 15, 19 and 23 are darker. The 3-row top band then covers row 11.
                s.rect(5, y, 22, 1, pal::Yellow[y % 4 == 1 ? 2 : 0]);
            }
            s.rect(5, 10, 22, 3, pal::Yellow[3]);
            s.rect(10, 10, 2, 17, pal::Wood[0]);
            s.rect(20, 10, 2, 17, pal::Wood[0]);
        });
    };
    t["wheat"] = [](Cell& c) {
        // The generator is seeded anew on every call, so each draw places the same 14 stalks.
        // Wheat is drawn straight on c without an Outlined pass.
        Rng rng(421);
        for (int i = 0; i < 14; ++i) {
            // Each stalk is a 12-pixel line up from base, with a 3x5 head above it and one
            // brighter tip pixel.
            const int x = 2 + rng.below(28), base = 20 + rng.below(11);
            c.line(x, base, x, base - 12, pal::Yellow[0]);
            c.rect(x - 1, base - 16, 3, 5, pal::Yellow[2]);
            c.px(x, base - 17, pal::Yellow[3]);
        }
    };
    t["market_stall"] = [](Cell& c) {
        Outlined(c, [](Cell& s) {
            s.rect(4, 10, 2, 20, pal::Wood[1]);
            s.rect(26, 10, 2, 20, pal::Wood[1]);
            for (int x = 2; x < 30; x += 4) {
                // Stripes are 4 pixels wide from x 2. (x / 4) % 2 alternates red at 2, 10, 18, 26
                // and white at 6, 14, 22.
                s.rect(x, 2, 4, 9, (x / 4) % 2 ? pal::White : pal::Red[1]);
            }
            for (int x = 2; x < 30; x += 4) {
                // Each stripe ends in a disc of its own colour on row 11, which gives the awning a
                // scalloped edge.
                s.disc(x + 2, 11, 2, (x / 4) % 2 ? pal::White : pal::Red[1]);
            }
            s.rect(3, 20, 26, 9, pal::Wood[2]);
            s.rect(3, 20, 26, 2, pal::Wood[3]);
            s.disc(9, 19, 2.5f, pal::Red[2]);
            s.disc(14, 19, 2.5f, pal::Green[2]);
            s.disc(19, 19, 2.5f, pal::Yellow[2]);
            s.disc(24, 19, 2.5f, pal::Red[2]);
        });
    };
}

} // namespace art
