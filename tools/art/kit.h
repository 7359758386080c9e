#pragma once
// Shared brushes of the tile, sprite and item drawers.
#include "canvas.h"
#include "palette.h"

#include <cstdint>

namespace art {

// Ramp colour at t in [0, 1], with ordered dithering between neighbouring shades.
Rgb Dither(const pal::Ramp& r, float t, int x, int y);
Rgb Shade(const pal::Ramp& r, int i); // i clamped to 0..3

// Fills the whole cell with seamless noise mapped onto the ramp between lo and hi.
void Texture(Cell& c, const pal::Ramp& r, std::uint32_t seed, float lo = 0.1f, float hi = 0.9f);
// Fills only where `keep(x, y)` holds.
template <class Keep>
void TextureWhere(Cell& c, const pal::Ramp& r, std::uint32_t seed, Keep keep, float lo = 0.1f,
                  float hi = 0.9f) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (keep(x, y)) {
                c.px(x, y, Dither(r, lo + (hi - lo) * TileFractal(x, y, seed), x, y));
            }
        }
    }
}
// Pixel at (x mod 32, y mod 32), so scattered details of ground cells tile seamlessly.
inline void WrapPx(Cell& c, int x, int y, Rgb col) {
    c.px((x % CellSize + CellSize) % CellSize, (y % CellSize + CellSize) % CellSize, col);
}
// Short blades of grass scattered over the cell (wrapping).
void Blades(Cell& c, const pal::Ramp& r, int count, int height, std::uint32_t seed);
// Small pebbles with a highlight, wrapping; `ramp` gives their shades.
void Pebbles(Cell& c, const pal::Ramp& r, int count, std::uint32_t seed, bool wrap = true);
// Boards running across (horizontal) or down, with joints and nail dots.
void Planks(Cell& c, const pal::Ramp& r, bool horizontal, int width, std::uint32_t seed);
// Courses of blocks with mortar lines; odd courses offset by half a block.
void Masonry(Cell& c, const pal::Ramp& r, int course, int block, Rgb mortar, std::uint32_t seed);
// A lumpy round blob: true inside.
bool Blob(int x, int y, float cx, float cy, float radius, float lumps, std::uint32_t seed);
// An outlined, lit rounded shape filled with a ramp (for bushes, crowns, rocks).
void Lump(Cell& c, const pal::Ramp& r, float cx, float cy, float rx, float ry, std::uint32_t seed,
          bool leafy);

} // namespace art

namespace art {
// Draws with `paint` on a fresh layer, outlines it in ink and copies it onto the cell.
template <class Paint> void Outlined(Cell& c, Paint paint) {
    Layer l;
    paint(l.cell());
    l.cell().outline(pal::Ink);
    c.blit(l.cell());
}
} // namespace art
