/*
 * Draws pixel brushes into a Cell from a four-shade ramp. Shade picks one ramp entry and Dither
 * turns a continuous value t into one of two neighbouring shades using a 4x4 ordered threshold
 * tied to the pixel position. Every filling brush here (Texture through TextureWhere, Planks,
 * Masonry, Lump) computes a t per pixel and routes it through Dither, so gradients break into a
 * fixed pattern instead of bands. Blades and Pebbles scatter details from a seeded Rng, and WrapPx
 * folds their coordinates so ground cells tile. Lump paints onto its own Layer and outlines it
 * before copying onto the cell.
 */
#include "kit.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
// Each value 0..15 appears once, so the thresholds (v + 0.5) / 16 run from 1/32 to 31/32 in even
// steps over any aligned 4x4 block.
constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
}

Rgb Shade(const pal::Ramp& r, int i) {
    // Out-of-range indices pin to the ends, so callers may pass i + 1 or negative offsets without
    // checking.
    return r[static_cast<std::size_t>(std::clamp(i, 0, 3))];
}

Rgb Dither(const pal::Ramp& r, float t, int x, int y) {
    // Clamping below 1 keeps i at most 2, so i + 1 never passes the last shade. Example: t = 0.5
    // gives f = 1.5, i = 1, frac = 0.5; a pixel whose matrix value is 0 (threshold 0.03) takes
    // shade 2, one with 15 (threshold 0.97) takes shade 1, and half the block takes each.
    const float f = std::clamp(t, 0.0f, 0.999f) * 3.0f;
    const int i = static_cast<int>(f);
    const float frac = f - i;
    const float threshold = (Bayer[y & 3][x & 3] + 0.5f) / 16.0f;
    return Shade(r, frac > threshold ? i + 1 : i);
}

void Texture(Cell& c, const pal::Ramp& r, std::uint32_t seed, float lo, float hi) {
    // A predicate that accepts every pixel turns the masked fill into a full fill.
    TextureWhere(
        c, r, seed, [](int, int) { return true; }, lo, hi);
}

void Blades(Cell& c, const pal::Ramp& r, int count, int height, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const int x = rng.below(CellSize), y = rng.below(CellSize);
        // Two in three blades are light (shade 2 stem, shade 3 tip); the rest are shade 0 from
        // base to tip.
        const bool light = rng.below(3) != 0;
        const Rgb tip = light ? Shade(r, 3) : Shade(r, 0);
        // Lean is -1, 0 or 1 and shifts only the top pixel sideways.
        const int lean = rng.below(3) - 1;
        for (int k = 0; k < height; ++k) {
            // Blades grow upward from their base (y - k), and WrapPx carries any pixel past an
            // edge to the opposite side.
            WrapPx(c, x + (k == height - 1 ? lean : 0), y - k,
                   k == height - 1 ? tip : Shade(r, light ? 2 : 0));
        }
    }
}

void Pebbles(Cell& c, const pal::Ramp& r, int count, std::uint32_t seed, bool wrap) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Without wrapping, x and y fall in 3..CellSize-4, so with w at most 3 the border from x-1
        // to x+w stays inside the cell.
        const int x = rng.below(wrap ? CellSize : CellSize - 6) + (wrap ? 0 : 3);
        const int y = rng.below(wrap ? CellSize : CellSize - 6) + (wrap ? 0 : 3);
        // Pebble body is 2..3 wide and 1..2 tall, drawn with a one-pixel rim around it.
        const int w = 2 + rng.below(2), h = 1 + rng.below(2);
        // The loops run from -1 to w and h inclusive to cover the rim; its four corner pixels are
        // skipped to round the shape.
        for (int j = -1; j <= h; ++j) {
            for (int k = -1; k <= w; ++k) {
                const bool corner = (j == -1 || j == h) && (k == -1 || k == w);
                if (corner) {
                    continue;
                }
                Rgb col = Shade(r, 2);
                // Top and left rim take the highlight, bottom and right rim the darkest shade, the
                // body shade 2.
                if (j == -1 || k == -1) {
                    col = Shade(r, 3);
                } else if (j == h || k == w) {
                    col = Shade(r, 0);
                }
                if (wrap) {
                    WrapPx(c, x + k, y + j, col);
                } else {
                    c.px(x + k, y + j, col);
                }
            }
        }
    }
}

void Planks(Cell& c, const pal::Ramp& r, bool horizontal, int width, std::uint32_t seed) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            const int across = horizontal ? y : x, along = horizontal ? x : y;
            // board is which plank the pixel belongs to and pos its offset across that plank;
            // width must be positive.
            const int board = across / width;
            const int pos = across % width;
            // Each board has its own joint position and grain.
            const int joint = static_cast<int>(Hash01(board, 0, seed) * CellSize);
            const float grain =
                TileNoise(horizontal ? x : board * 7, horizontal ? board * 7 : y, 16, seed + 3);
            float t = 0.35f + 0.4f * grain + 0.15f * Hash01(board, 1, seed);
            // t = 0 always dithers to shade 0, giving a dark seam on the first row of each board;
            // the row beside it is brightened.
            if (pos == 0) {
                t = 0.0f;
            } else if (pos == 1) {
                t += 0.2f;
            }
            Rgb col = Dither(r, t, x, y);
            // The joint is a dark cross line, except where it meets the seam.
            if (along == joint && pos != 0) {
                col = Shade(r, 0);
            }
            // Nail dots sit three pixels either side of the joint, on the middle row of the board;
            // the modulo wraps them across the cell edge.
            if ((along == (joint + 3) % CellSize || along == (joint + CellSize - 3) % CellSize) &&
                pos == width / 2) {
                col = pal::Shadow;
            }
            c.px(x, y, col);
        }
    }
}

void Masonry(Cell& c, const pal::Ramp& r, int course, int block, Rgb mortar, std::uint32_t seed) {
    for (int y = 0; y < CellSize; ++y) {
        const int row = y / course;
        // Odd courses shift by half a block; with block = 8 they start 4 pixels over.
        const int offset = (row % 2) * block / 2;
        for (int x = 0; x < CellSize; ++x) {
            // The shifted coordinate wraps modulo CellSize so the pattern tiles horizontally.
            const int bx = (x + offset) % CellSize;
            const int col = bx / block;
            const int inX = bx % block, inY = y % course;
            // The last row and column of each block are mortar, so the joint belongs to the block
            // before it.
            if (inY == course - 1 || inX == block - 1) {
                c.px(x, y, mortar);
                continue;
            }
            // Each block gets its own brightness from its column and row, plus shared noise for
            // texture.
            float t = 0.3f + 0.35f * Hash01(col, row, seed) + 0.25f * TileNoise(x, y, 16, seed + 9);
            // The first row and column of a block are lit and the pair just inside the mortar
            // darkened, giving each block a bevel.
            if (inY == 0 || inX == 0) {
                t += 0.25f;
            } else if (inY == course - 2 || inX == block - 2) {
                t -= 0.2f;
            }
            c.px(x, y, Dither(r, t, x, y));
        }
    }
}

bool Blob(int x, int y, float cx, float cy, float radius, float lumps, std::uint32_t seed) {
    // The half-pixel offset measures from the pixel centre.
    const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    const float angle = std::atan2(dy, dx);
    // The angle in -pi..pi maps onto twelve 30-degree sectors; the % 12 folds the value 12 at
    // exactly +pi back onto sector 0.
    const int sector = static_cast<int>((angle + 3.14159f) / 6.28319f * 12.0f) % 12;
    // Each sector moves its radius out or in by a hashed amount scaled by lumps, so lumps = 0
    // gives a plain disc.
    const float wobble = (Hash01(sector, 0, seed) - 0.5f) * lumps;
    return std::sqrt(dx * dx + dy * dy) <= radius + wobble;
}

void Lump(Cell& c, const pal::Ramp& r, float cx, float cy, float rx, float ry, std::uint32_t seed,
          bool leafy) {
    Layer layer;
    Cell& l = layer.cell();
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // Coordinates are normalised by the radii, so d <= 1 is the unjittered ellipse.
            const float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            float edge = 1.0f;
            // Leafy shapes sample finer noise with a larger weight (0.45 against 0.2), giving a
            // ragged edge instead of a slightly uneven one.
            if (leafy) {
                edge += (TileNoise(x * 2, y * 2, 8, seed) - 0.5f) * 0.45f;
            } else {
                edge += (TileNoise(x, y, 4, seed) - 0.5f) * 0.2f;
            }
            const float d = std::sqrt(nx * nx + ny * ny);
            if (d > edge) {
                continue;
            }
            // Light from the upper left.
            float t = 0.55f - 0.35f * (nx + ny) / 1.4f;
            if (leafy) {
                t += (TileNoise(x * 3, y * 3, 16, seed + 5) - 0.5f) * 0.5f;
            } else {
                t += (TileNoise(x, y, 8, seed + 5) - 0.5f) * 0.25f;
            }
            l.px(x, y, Dither(r, t, x, y));
        }
    }
    // Outlining happens on the layer alone, before it is copied onto c.
    l.outline(pal::Ink);
    c.blit(l);
}

} // namespace art
