// Transitions and small overlays for the mask layer: everything outside the shape stays pure
// black, so the ground underneath shows through.
#include "catalogue.h"
#include "kit.h"

#include <cmath>
#include <functional>

namespace art {

namespace {

// Base reach in pixels. Wobble adds to it or takes from it per column or row, so the real border
// line moves a few pixels either side of this depth.
constexpr int Depth = 10; // how far an edge reaches into the cell

// Wobble of a border line; depends only on the position along the border, and repeats every
// cell, so the edges of neighbouring cells join.
int Wobble(int along, std::uint32_t seed) {
    // Only the position along the border reaches TileNoise, because the second coordinate is fixed
    // at 0. Every pixel at the same position along a border therefore gets the same offset.
    // Subtracting 0.5 centres the noise on zero; the result is then scaled by 5 and rounded to
    // whole pixels.
    return static_cast<int>(std::lround((TileNoise(along, 0, 8, seed) - 0.5f) * 5.0f));
}

using Shape = std::function<bool(int, int)>;

// Holds what Overlay needs for one material. The ramp, seed and lo/hi are passed straight to
// TextureWhere. grassy picks the rim colour and turns on the leaning blades and the tufts.
struct Surface {
    pal::Ramp ramp;
    std::uint32_t seed;
    float lo, hi;
    bool grassy;
};

// Grass and sand use the same ramp, seed and lo/hi arguments as the plain grass and sand ground
// cells drawn by Texture in the ground tiles.
const Surface GrassSurface{pal::Grass, 11, 0.15f, 0.7f, true};
const Surface SandSurface{pal::Sand, 31, 0.2f, 0.75f, false};

// Textures the shape, then collects rim pixels. A rim pixel is inside the shape and has a left,
// right, upper or lower neighbour that c.inside accepts and the shape rejects. A neighbour that
// c.inside rejects never makes a rim, so a shape reaching the cell side gets no lip along that
// side.
void Overlay(Cell& c, const Surface& s, const Shape& inside) {
    TextureWhere(c, s.ramp, s.seed, inside, s.lo, s.hi);
    // Lip along the border: grass casts a dark rim, sand a wet dark line.
    std::vector<std::pair<int, int>> rim, fringe;
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            auto out = [&](int i, int j) { return c.inside(i, j) && !inside(i, j); };
            if (out(x - 1, y) || out(x + 1, y) || out(x, y - 1) || out(x, y + 1)) {
                rim.emplace_back(x, y);
            }
        }
    }
    // Seeded with seed + 99, apart from the seed + 7 used for tufts below, so the two random
    // sequences don't track each other.
    Rng rng(s.seed + 99);
    for (auto [x, y] : rim) {
        // Sand takes the first entry of its own ramp, while grass switches to the separate
        // GrassDark ramp.
        c.px(x, y, s.grassy ? pal::GrassDark[0] : pal::Sand[0]);
        // Only grass draws from rng here, so sand rims consume no random numbers.
        if (s.grassy && rng.below(4) == 0) {
            // a blade leaning over the border
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // (dx == 0) != (dy == 0) keeps only the four side neighbours and drops the
                    // centre and the diagonals. Each of these neighbours that lies outside the
                    // shape gets a grass pixel, so the blade hangs over the border.
                    if ((dx == 0) != (dy == 0) && c.inside(x + dx, y + dy) &&
                        !inside(x + dx, y + dy)) {
                        c.px(x + dx, y + dy, pal::Grass[1]);
                    }
                }
            }
        }
    }
    if (s.grassy) {
        Rng blades(s.seed + 7);
        // Thirty tries from a fixed seed. A tuft is drawn only when both its pixel and the one
        // above it are inside the shape, so tufts never stick out past the border.
        for (int i = 0; i < 30; ++i) {
            const int x = blades.below(CellSize), y = blades.below(CellSize);
            if (inside(x, y) && inside(x, y - 1)) {
                c.px(x, y - 1, pal::Grass[3]);
                c.px(x, y, pal::Grass[2]);
            }
        }
    }
}

// Registers thirteen drawers named prefix plus a suffix. Edges are bands along one side. Corners
// are the union of two bands, an L shape. Nooks are their intersection, only the small square
// where both bands meet.
void EdgeSet(Drawers& d, const std::string& prefix, const Surface& s) {
    // North and south use h and h + 1, west and east use v and v + 1. Each of the four borders
    // therefore wobbles with its own noise.
    const std::uint32_t h = 500, v = 600; // seeds of horizontal and vertical borders
    // Example: in a column where Wobble(x, h) is 2, n covers rows 0 to 11; where it is -2, rows 0
    // to 7.
    auto n = [=](int x, int y) { return y < Depth + Wobble(x, h); };
    auto so = [=](int x, int y) { return y >= CellSize - Depth + Wobble(x, h + 1); };
    auto w = [=](int x, int y) { return x < Depth + Wobble(y, v); };
    auto e = [=](int x, int y) { return x >= CellSize - Depth + Wobble(y, v + 1); };
    auto add = [&](const std::string& name, Shape shape) {
        // The drawer captures s and shape by value. It therefore stays valid after EdgeSet
        // returns, when the locals n, so, w and e are gone.
        d.tiles[prefix + name] = [s, shape](Cell& c) { Overlay(c, s, shape); };
    };
    add("_edge_n", n);
    add("_edge_s", so);
    add("_edge_w", w);
    add("_edge_e", e);
    add("_corner_nw", [=](int x, int y) { return n(x, y) || w(x, y); });
    add("_corner_ne", [=](int x, int y) { return n(x, y) || e(x, y); });
    add("_corner_sw", [=](int x, int y) { return so(x, y) || w(x, y); });
    add("_corner_se", [=](int x, int y) { return so(x, y) || e(x, y); });
    add("_nook_nw", [=](int x, int y) { return n(x, y) && w(x, y); });
    add("_nook_ne", [=](int x, int y) { return n(x, y) && e(x, y); });
    add("_nook_sw", [=](int x, int y) { return so(x, y) && w(x, y); });
    add("_nook_se", [=](int x, int y) { return so(x, y) && e(x, y); });
    // Not tied to any side. Blob gets fixed arguments whose last value, 77, differs from the 78
    // used by dirt_patch.
    add("_patch", [](int x, int y) { return Blob(x, y, 16, 16, 11, 4, 77); });
}

// Samples pixel centres (+0.5) against a disc of radius r. The outermost one-pixel ring gets
// Leaf[0]. Inside, the dither value falls from 0.75 at the centre to 0.25 at the rim; for example,
// at d = r / 2 it is 0.5.
void LilyPad(Cell& c, float cx, float cy, float r, bool flower) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A wedge cut towards the lower right.
            const bool notch = dx > 0 && dy > 0 && std::abs(dx - dy) < d * 0.35f;
            if (d <= r && !notch) {
                c.px(x, y,
                     d > r - 1 ? pal::Leaf[0] : Dither(pal::Green, 0.75f - d / r * 0.5f, x, y));
            }
        }
    }
    if (flower) {
        // The flower sits one pixel up and left of the pad centre, with one yellow pixel at its
        // middle.
        c.disc(cx - 1, cy - 1, 2.2f, {240, 150, 190});
        c.px(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, pal::Yellow[3]);
    }
}

void Reeds(Cell& c) {
    Rng rng(703);
    for (int i = 0; i < 9; ++i) {
        // Fixed seed 703, so the reed clump comes out the same on every run.
        const int x = 5 + rng.below(22), top = 4 + rng.below(10), base = 26 + rng.below(4);
        const int lean = rng.below(3) - 1;
        for (int y = top; y <= base; ++y) {
            // lean shifts only the top five rows of a stalk, so the stalk bends near the tip.
            const int xx = x + (y < top + 5 ? lean : 0);
            // y % 3 is zero on every third row, which gets Green[2] as a segment mark.
            c.px(xx, y, y % 3 ? pal::Green[1] : pal::Green[2]);
        }
        // Only even-numbered stalks get a head. The head starts four rows above top, so it sits on
        // the stalk's upper end.
        if (i % 2 == 0) {
            c.rect(x + lean, top - 4, 2, 5, pal::Wood[0]);
            c.px(x + lean, top - 4, pal::Wood[2]);
            c.px(x + lean, top - 5, pal::Green[2]);
        }
    }
    // The outline is drawn on a copy held in a separate Layer, and that copy is blitted back over
    // the cell.
    Layer copy;
    copy.cell().blit(c);
    copy.cell().outline(pal::Swamp[0]);
    c.blit(copy.cell());
}

void WaterRocks(Cell& c) {
    Layer foam;
    // The foam goes down first and the stones go over it. Each foam ellipse is centred one or two
    // rows below its stone and is drawn with larger size arguments.
    foam.cell().ellipse(11, 21, 8, 5, pal::White);
    foam.cell().ellipse(23, 12, 6, 4, pal::White);
    foam.cell().ellipse(22, 25, 4, 3, pal::White);
    c.blit(foam.cell());
    Lump(c, pal::Stone, 11, 19, 7, 5, 711, false);
    Lump(c, pal::Stone, 23, 10, 5, 4, 712, false);
    Lump(c, pal::Stone, 22, 24, 3, 2.5f, 713, false);
}

void Whirlpool(Cell& c) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // dy is stretched by 1.3, so the 14-pixel cut-off gives a shape flatter in height than
            // in width.
            const float dx = x + 0.5f - 16, dy = (y + 0.5f - 16) * 1.3f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 14) {
                continue;
            }
            // The angle twists by 0.45 radians per pixel of distance, which bends the two sin(2a)
            // bands into spiral arms. At d = 10 the twist is 4.5 radians.
            const float a = std::atan2(dy, dx) + d * 0.45f;
            const float band = std::sin(a * 2.0f);
            // The dark eye wins over the bands. Band values between -0.8 and 0.75 paint nothing,
            // which leaves gaps between the arms.
            if (d < 2.5f) {
                c.px(x, y, pal::DeepWater[0]);
            } else if (band > 0.75f) {
                c.px(x, y, d < 8 ? pal::Water[3] : pal::Water[2]);
            } else if (band < -0.8f) {
                c.px(x, y, pal::DeepWater[0]);
            }
        }
    }
}

void Puddle(Cell& c) {
    // Nested ellipses are drawn outer to inner, each covering the middle of the one before. The
    // mud ring ends up one pixel wide (11x7 against 10x6), and the inner pool is shifted one pixel
    // up and left.
    c.ellipse(16, 17, 11, 7, pal::Mud[1]);
    c.ellipse(16, 17, 10, 6, pal::Water[0]);
    c.ellipse(15, 16, 8, 4.5f, pal::Water[1]);
    c.rect(11, 14, 4, 1, pal::Water[3]);
    c.rect(18, 18, 3, 1, pal::Water[2]);
}

} // namespace

void AddEdgeTiles(Drawers& d) {
    EdgeSet(d, "grass", GrassSurface);
    EdgeSet(d, "sand", SandSurface);
    d.tiles["dirt_patch"] = [](Cell& c) {
        // The Surface is built inline with grassy false, so dirt gets a plain Dirt[0] rim and no
        // blades or tufts.
        Overlay(c, {pal::Dirt, 21, 0.2f, 0.75f, false},
                [](int x, int y) { return Blob(x, y, 16, 16, 11, 4, 78); });
    };
    d.tiles["puddle"] = Puddle;
    d.tiles["lily_pads"] = [](Cell& c) {
        LilyPad(c, 9, 10, 6, false);
        LilyPad(c, 22, 19, 7, true);
        LilyPad(c, 10, 25, 4, false);
    };
    d.tiles["reeds"] = Reeds;
    d.tiles["water_rocks"] = WaterRocks;
    d.tiles["whirlpool"] = Whirlpool;
}

} // namespace art
