// Walls, roofs and doors of buildings. Wall faces and roofs are opaque; door leaves are masks
// that fill the doorway of every *_door_open cell exactly.
#include "catalogue.h"
#include "kit.h"

#include <cmath>

namespace art {

namespace {

// Shared by the stone wall, window, torch, banner, battlement, door_open and archway cells, so all
// of them show the same masonry.
void StoneFace(Cell& c) {
    Masonry(c, pal::Stone, 8, 12, pal::StoneDark[0], 201);
}
// Shared by brick_wall_face and brick_wall_window so the two match.
void BrickFace(Cell& c) {
    Masonry(c, pal::Brick, 4, 8, pal::Plaster[0], 202);
}
// Shared by wood_wall_face, wood_wall_window and wood_door_open.
void WoodFace(Cell& c) {
    Planks(c, pal::Wood, false, 6, 203);
}
// Half-timbered plaster: the beams are drawn on their own Layer and then blitted over the plaster
// texture.
void PlasterFace(Cell& c) {
    Texture(c, pal::Plaster, 204, 0.3f, 0.8f);
    Layer beams;
    Cell& b = beams.cell();
    // Top beam over rows 0 to 2, then the left post over columns 0 to 2.
    b.rect(0, 0, 32, 3, pal::WoodDark[1]);
    b.rect(0, 0, 3, 32, pal::WoodDark[1]);
    // Diagonal brace from the lower left up to the top beam.
    b.thickLine(3, 31, 18, 3, 2.5f, pal::WoodDark[1]);
    // A darker row 2 gives the top beam its lower edge.
    b.rect(0, 2, 32, 1, pal::WoodDark[0]);
    c.blit(beams.cell());
}

// The single doorway shape used by Doorway, DoorLeaf, gate_closed and archway, which is why a leaf
// fills an open doorway exactly. Columns 8 to 23 from row 12 down form a rectangle. Above row 12
// it is a half ellipse centred at x 16, y 12 with half-widths 8 and 7, and nothing lies above row
// 5. Examples: (8,11) gives 0.879 + 0.005 = 0.884, inside; (8,6) gives 0.879 + 0.617 = 1.496,
// outside. Any integers may be passed, including ones outside the cell, so callers can test
// neighbours freely.
bool InDoorway(int x, int y) {
    if (x < 8 || x > 23 || y < 5) {
        return false;
    }
    if (y >= 12) {
        return true;
    }
    const float dx = (x + 0.5f - 16) / 8.0f, dy = (y + 0.5f - 12) / 7.0f;
    return dx * dx + dy * dy <= 1.0f;
}

// Opens the doorway in a wall face: a frame of light stone and a dark room behind.
void Doorway(Cell& c, Rgb frame) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (InDoorway(x, y)) {
                // t runs from 0 at row 5 to 1 at row 31. Squaring it makes the blend change slowly
                // under the arch and faster toward the floor.
                const float t = (y - 5) / 26.0f;
                c.px(x, y, Mix(pal::Ink, pal::WoodDark[0], t * t));
            } else if (InDoorway(x + 1, y) || InDoorway(x - 1, y) || InDoorway(x, y + 1)) {
                c.px(x, y, frame);
            }
        }
    }
    // Drawn last, so it overwrites the dark interior on rows 30 and 31.
    c.rect(8, 30, 16, 2, pal::Wood[0]); // threshold
}

// Paints only doorway pixels and leaves the rest of the cell untouched. Boards are 4 pixels wide,
// each with its own tone. The leaf is crossed by two metal bands and carries a gold handle; `iron`
// thickens the bands and adds rivets.
void DoorLeaf(Cell& c, const pal::Ramp& wood, bool iron) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (!InDoorway(x, y)) {
                continue;
            }
            // Board index 0 to 3 for columns 8 to 23, e.g. x 13 gives board 1. Hashing the board
            // makes each board one shade, and the noise varies it within the board.
            const int board = (x - 8) / 4;
            float t = 0.45f + 0.25f * Hash01(board, 0, 230) + 0.15f * TileNoise(x, y * 2, 16, 231);
            Rgb col = Dither(wood, t, x, y);
            // The first column of each board (8, 12, 16, 20) takes wood[0] as a seam.
            if ((x - 8) % 4 == 0) {
                col = wood[0];
            }
            // Edge pixels override the seam. Those whose left or upper neighbour lies outside the
            // doorway take wood[3], and those on the right edge take wood[0], giving a bevel.
            if (!InDoorway(x - 1, y) || !InDoorway(x, y - 1)) {
                col = wood[3];
            } else if (!InDoorway(x + 1, y)) {
                col = wood[0];
            }
            c.px(x, y, col);
        }
    }
    const Rgb metal = iron ? pal::Iron[1] : pal::Iron[0];
    // Bands at rows 11 and 24, 3 rows thick on iron doors and 2 otherwise, each topped by an
    // Iron[2] row. Rivets sit at x 10, 14, 18 and 22.
    for (int band : {11, 24}) {
        c.rect(8, band, 16, iron ? 3 : 2, metal);
        c.rect(8, band, 16, 1, pal::Iron[2]);
        if (iron) {
            for (int x = 10; x < 24; x += 4) {
                c.px(x, band + 1, pal::Iron[3]);
            }
        }
    }
    // A 2x2 gold handle at (19,18) with one darker pixel. Iron doors also get a dark 1x2 mark just
    // below it.
    c.rect(19, 18, 2, 2, pal::Gold[2]);
    c.px(20, 19, pal::Gold[0]);
    if (iron) {
        c.rect(19, 21, 1, 2, pal::Ink);
    }
}

// A 14x14 frame with a 12x12 pane whose upper five rows are lighter, plus two diagonal glints. The
// cross bar and the upright are drawn afterwards in the frame colour so they cut through the
// glass, and the sill sits beneath.
void Window(Cell& c, Rgb frame) {
    c.rect(9, 7, 14, 14, frame);
    c.rect(10, 8, 12, 12, pal::Blue[0]);
    c.rect(10, 8, 12, 5, pal::Blue[1]);
    c.line(11, 12, 14, 9, pal::Blue[3]);
    c.line(11, 13, 15, 9, pal::Blue[2]);
    c.rect(15, 8, 2, 12, frame);
    c.rect(10, 13, 12, 2, frame);
    c.rect(8, 21, 16, 2, pal::Stone[3]); // sill
    c.rect(8, 22, 16, 1, pal::Stone[0]);
}

// (x, y) is the flame's position. The handle runs from y+4 to y+11, and the iron collar crosses it
// at y+8.
void Torch(Cell& c, int x, int y) {
    c.rect(x - 1, y + 4, 3, 8, pal::Wood[1]);
    c.rect(x - 2, y + 8, 5, 2, pal::Iron[0]);
    c.disc(x + 0.5f, y + 2, 3, pal::Fire[1]);
    c.disc(x + 0.5f, y + 1, 2, pal::Fire[2]);
    c.px(x, y - 2, pal::Fire[1]);
    c.px(x, y, pal::Fire[3]);
}

// Shingles: rounded lower corners and a dark lower lip on every tile of the roof.
void Shingles(Cell& c, const pal::Ramp& r, std::uint32_t seed, bool round) {
    // Shingles are 8x8 and every odd row is shifted 4 pixels, so joints stagger. For example, y 10
    // gives row 1 and off 4; x 4 then maps to bx 8, column 1, ix 0, which is a seam. The modulo
    // keeps the pattern tiling across cells.
    for (int y = 0; y < CellSize; ++y) {
        const int row = y / 8, iy = y % 8;
        const int off = (row % 2) * 4;
        for (int x = 0; x < CellSize; ++x) {
            const int bx = (x + off) % CellSize, col = bx / 8, ix = bx % 8;
            float t = 0.35f + 0.3f * Hash01(col, row, seed) + 0.2f * TileNoise(x, y, 16, seed);
            // Brightens each shingle toward its top by up to 0.21 (7 x 0.03).
            t += (7 - iy) * 0.03f;
            Rgb px = Dither(r, t, x, y);
            // Priority order: the bottom row (plus, on round roofs, the two lowest pixels of each
            // side column) is r[0], then the left seam, then the top-row highlight.
            if (iy == 7 || (round && iy >= 6 && (ix == 0 || ix == 7))) {
                px = r[0];
            } else if (ix == 0) {
                px = Scale(r[0], 1.1f);
            } else if (iy == 0) {
                px = r[3];
            }
            c.px(x, y, px);
        }
    }
}

// One piece of a 3 x 3 roof: sides get a barge board, the top a ridge, the bottom an eave.
void Roof(Cell& c, const pal::Ramp& r, bool round, bool north, bool south, bool west, bool east) {
    Shingles(c, r, round ? 241 : 242, round);
    const Rgb trim = pal::WoodDark[1];
    if (north) {
        c.rect(0, 0, 32, 5, r[3]);
        c.rect(0, 1, 32, 3, r[2]);
        for (int x = 2; x < 32; x += 6) {
            c.rect(x, 1, 1, 3, r[1]);
        }
        c.rect(0, 5, 32, 1, r[0]);
    }
    if (south) {
        c.rect(0, 27, 32, 3, trim);
        c.rect(0, 27, 32, 1, pal::WoodDark[3]);
        c.rect(0, 30, 32, 2, pal::Ink);
    }
    if (west) {
        c.rect(0, 0, 3, 32, trim);
        c.rect(0, 0, 1, 32, pal::WoodDark[3]);
    }
    if (east) {
        c.rect(29, 0, 3, 32, trim);
        c.rect(31, 0, 1, 32, pal::Ink);
    }
}

void Chimney(Cell& c) {
    Layer l;
    Cell& s = l.cell();
    s.rect(11, 4, 10, 20, pal::Brick[1]);
    // Brick courses every 4 rows with a mortar line under each. The vertical joint falls at x 16
    // on rows 4, 12 and 20 and at x 13 on rows 8 and 16, so the bricks stagger.
    for (int y = 4; y < 24; y += 4) {
        s.rect(11, y + 3, 10, 1, pal::Plaster[0]);
        s.rect(11 + (y % 8 ? 5 : 2), y, 1, 3, pal::Plaster[0]);
    }
    s.rect(10, 2, 12, 3, pal::Stone[2]);
    s.rect(12, 2, 8, 2, pal::Ink);
    s.outline(pal::Ink);
    // Drawn on c before the blit, so the chimney covers the inner part of its own shadow.
    c.rect(12, 24, 12, 3, pal::Shadow); // shadow on the shingles
    c.blit(s);
}

void Dormer(Cell& c, const pal::Ramp& r) {
    Layer l;
    Cell& s = l.cell();
    s.rect(9, 12, 14, 14, pal::Plaster[2]);
    s.rect(12, 15, 8, 9, pal::Blue[1]);
    s.rect(15, 15, 2, 9, pal::WoodDark[1]);
    s.rect(12, 19, 8, 1, pal::WoodDark[1]);
    // An outer gable in r[1] with an inner triangle in r[2] laid over it.
    s.polygon({{5, 14}, {16, 3}, {27, 14}, {24, 14}, {16, 7}, {8, 14}}, r[1]);
    s.polygon({{8, 14}, {16, 7}, {24, 14}}, r[2]);
    s.outline(pal::Ink);
    c.blit(s);
}

} // namespace

void AddBuildingTiles(Drawers& d) {
    auto& t = d.tiles;
    t["stone_wall_face"] = StoneFace;
    t["stone_wall_top"] = [](Cell& c) { Masonry(c, pal::Stone, 16, 16, pal::Stone[0], 205); };
    t["stone_wall_window"] = [](Cell& c) {
        StoneFace(c);
        Window(c, pal::WoodDark[1]);
    };
    t["brick_wall_face"] = BrickFace;
    t["brick_wall_window"] = [](Cell& c) {
        BrickFace(c);
        Window(c, pal::Plaster[2]);
    };
    t["wood_wall_top"] = [](Cell& c) { Planks(c, pal::WoodDark, true, 16, 206); };
    t["wood_wall_face"] = WoodFace;
    t["wood_wall_window"] = [](Cell& c) {
        WoodFace(c);
        Window(c, pal::WoodDark[0]);
    };
    t["plaster_wall_face"] = PlasterFace;
    t["plaster_wall_window"] = [](Cell& c) {
        PlasterFace(c);
        Window(c, pal::WoodDark[1]);
    };
    t["stone_wall_torch"] = [](Cell& c) {
        StoneFace(c);
        Torch(c, 15, 8);
    };
    t["stone_wall_banner"] = [](Cell& c) {
        StoneFace(c);
        c.rect(9, 2, 14, 2, pal::Wood[1]);
        c.polygon({{10, 4}, {22, 4}, {22, 27}, {16, 22}, {10, 27}}, pal::Red[1]);
        c.rect(11, 4, 2, 20, pal::Red[2]);
        c.disc(16, 12, 3.5f, pal::Gold[2]);
        c.disc(16, 12, 1.5f, pal::Red[1]);
    };
    t["battlement"] = [](Cell& c) {
        StoneFace(c);
        c.rect(0, 0, 32, 10, pal::StoneDark[2]);
        for (int x : {0, 16}) {
            c.rect(x + 2, 0, 11, 10, pal::Stone[2]);
            c.rect(x + 2, 0, 11, 2, pal::Stone[3]);
            c.rect(x + 12, 0, 1, 10, pal::Stone[0]);
        }
        c.rect(0, 10, 32, 1, pal::StoneDark[0]);
    };
    t["wall_shadow"] = [](Cell& c) {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < CellSize; ++x) {
                if ((x + y) % 2 == 0 && (y < 5 || (x / 2 + y) % 3 == 0)) {
                    c.px(x, y, pal::Shadow);
                }
            }
        }
    };
    // Holds its ramp by pointer so the two kinds fit one initializer list.
    struct RoofKind {
        const char* name;
        const pal::Ramp* ramp;
        bool round;
    };
    // Each lambda binds r to the palette ramp itself, not to the loop copy k, so it stays valid
    // after the loop; rd is captured by value.
    for (const RoofKind k :
         {RoofKind{"roof_red", &pal::RoofRed, true}, RoofKind{"roof_slate", &pal::Slate, false}}) {
        const std::string p = k.name;
        const pal::Ramp& r = *k.ramp;
        const bool rd = k.round;
        // Nine pieces of a 3 x 3 roof. The flags, in order north, south, west and east, follow the
        // compass suffix.
        t[p + "_nw"] = [&r, rd](Cell& c) { Roof(c, r, rd, true, false, true, false); };
        t[p + "_n"] = [&r, rd](Cell& c) { Roof(c, r, rd, true, false, false, false); };
        t[p + "_ne"] = [&r, rd](Cell& c) { Roof(c, r, rd, true, false, false, true); };
        t[p + "_w"] = [&r, rd](Cell& c) { Roof(c, r, rd, false, false, true, false); };
        t[p + "_mid"] = [&r, rd](Cell& c) { Roof(c, r, rd, false, false, false, false); };
        t[p + "_e"] = [&r, rd](Cell& c) { Roof(c, r, rd, false, false, false, true); };
        t[p + "_sw"] = [&r, rd](Cell& c) { Roof(c, r, rd, false, true, true, false); };
        t[p + "_s"] = [&r, rd](Cell& c) { Roof(c, r, rd, false, true, false, false); };
        t[p + "_se"] = [&r, rd](Cell& c) { Roof(c, r, rd, false, true, false, true); };
        t[p + "_chimney"] = [&r, rd](Cell& c) {
            Roof(c, r, rd, false, false, false, false);
            Chimney(c);
        };
    }
    // A dormer exists only for the red roof.
    t["roof_red_window"] = [](Cell& c) {
        Roof(c, pal::RoofRed, true, false, false, false, false);
        Dormer(c, pal::RoofRed);
    };
    // Each open door keeps its wall material and chooses a frame colour to suit it.
    t["door_open"] = [](Cell& c) {
        StoneFace(c);
        Doorway(c, pal::Stone[3]);
    };
    t["wood_door_open"] = [](Cell& c) {
        WoodFace(c);
        Doorway(c, pal::WoodDark[1]);
    };
    t["plaster_door_open"] = [](Cell& c) {
        PlasterFace(c);
        Doorway(c, pal::WoodDark[1]);
    };
    // Only the doorway is painted, so the leaf lays exactly over the hole of an open door cell.
    t["door_closed"] = [](Cell& c) { DoorLeaf(c, pal::Wood, false); };
    t["iron_door_closed"] = [](Cell& c) { DoorLeaf(c, pal::WoodDark, true); };
    t["gate_closed"] = [](Cell& c) {
        for (int y = 0; y < CellSize; ++y) {
            for (int x = 0; x < CellSize; ++x) {
                // Bars on columns 8, 9, 13, 14, 18, 19 and 23, and on rows 5, 6, 11, 12, 17, 18,
                // 23, 24, 29 and 30. Where the remainder is 0 they take the lighter Iron[2].
                // InDoorway already excludes rows above 5, where y - 5 would be negative.
                if (InDoorway(x, y) && ((x - 8) % 5 < 2 || (y - 5) % 6 < 2)) {
                    c.px(x, y, (x - 8) % 5 == 0 || (y - 5) % 6 == 0 ? pal::Iron[2] : pal::Iron[0]);
                }
            }
        }
        // Spikes on row 31 at x 9, 14 and 19.
        for (int x = 9; x < 24; x += 5) {
            c.px(x, 31, pal::Iron[3]); // spikes
        }
    };
    t["archway"] = [](Cell& c) {
        StoneFace(c);
        for (int y = 0; y < CellSize; ++y) {
            for (int x = 0; x < CellSize; ++x) {
                if (InDoorway(x, y)) {
                    // Stone blocks of 8x8 inside the opening, each course shifted 4 pixels like
                    // Shingles. Joints fall on the last column and the last row of each block.
                    const int off = ((y / 8) % 2) * 4;
                    const bool joint = (x + off) % 8 == 7 || y % 8 == 7;
                    Rgb col = joint ? pal::StoneDark[1]
                                    : Dither(pal::Stone,
                                             0.5f + 0.3f * Hash01((x + off) / 8, y / 8, 250), x, y);
                    if (y < 12) {
                        col = Scale(col, 0.6f); // the vault darkens the top
                    }
                    c.px(x, y, col);
                } else if (InDoorway(x + 1, y) || InDoorway(x - 1, y) || InDoorway(x, y + 1)) {
                    c.px(x, y, pal::Stone[3]);
                }
            }
        }
    };
}

} // namespace art
