/*
 * Implements the pixel canvas. An Image stores its pixels row by row; reads outside it give Clear
 * and writes outside it are dropped. A Cell shifts coordinates by its origin and clips to its own
 * 32 x 32 window, and every shape primitive paints through Cell::px after testing pixel centres
 * against the shape. outline and shadeSilhouette first gather the pixels to change and then paint,
 * so their own changes never feed back into their tests. The tileable noise builds on Hash01, and
 * toBmp serialises an Image for WriteFile.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace art {

namespace {
// Rounds to the nearest integer and saturates: 260.4 gives 255 and -3.2 gives 0.
std::uint8_t Clamp8(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

// Blends each channel linearly. Opaque stops a blend of two dark colours from landing on the
// transparent black.
Rgb Mix(Rgb a, Rgb b, float t) {
    return Opaque({Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t),
                   Clamp8(a.b + (b.b - a.b) * t)});
}

// (200, 100, 40) times 1.25 gives (250, 125, 50). A result of pure black, as from f = 0, is nudged
// by Opaque.
Rgb Scale(Rgb c, float f) {
    return Opaque({Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f)});
}

Rgb Opaque(Rgb c) {
    return c == Clear ? Rgb{4, 4, 8} : c;
}

// The default Rgb is (0, 0, 0), so a new image is fully transparent.
Image::Image(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width * height)) {}

// Out-of-range reads give Clear, so neighbour tests at the border see transparency beyond it.
Rgb Image::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) {
        return Clear;
    }
    return px_[static_cast<std::size_t>(y * w_ + x)];
}

void Image::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) {
        return;
    }
    px_[static_cast<std::size_t>(y * w_ + x)] = c;
}

std::vector<std::uint8_t> Image::toBmp() const {
    // Rows are padded to a multiple of 4 bytes: width 7 needs 21 bytes, rounded up to 24. The 54
    // bytes before the pixels are the 14-byte file header plus the 40-byte info header.
    const int stride = (w_ * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * h_);
    const std::uint32_t fileSize = 54 + pixelBytes;
    std::vector<std::uint8_t> out;
    out.reserve(fileSize);
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(fileSize);
    u32(0);
    u32(54); // offset of the pixels
    u32(40); // BITMAPINFOHEADER
    u32(static_cast<std::uint32_t>(w_));
    u32(static_cast<std::uint32_t>(h_)); // positive: rows run bottom-up
    u16(1);
    u16(24);
    u32(0); // BI_RGB
    u32(pixelBytes);
    u32(2835); // 72 dpi
    u32(2835);
    u32(0);
    u32(0);
    // The bottom row is written first to match the positive height, with each pixel in blue,
    // green, red order.
    for (int y = h_ - 1; y >= 0; --y) {
        for (int x = 0; x < w_; ++x) {
            const Rgb c = get(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (int pad = w_ * 3; pad < stride; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

// Outside the window this reads Clear even where the image has pixels, so a shape in one cell
// never sees a neighbouring cell's pixels.
Rgb Cell::at(int x, int y) const {
    return inside(x, y) ? img_->get(ox_ + x, oy_ + y) : Clear;
}

void Cell::px(int x, int y, Rgb c) {
    if (inside(x, y)) {
        img_->set(ox_ + x, oy_ + y, c);
    }
}

void Cell::rect(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            px(i, j, c);
        }
    }
}

void Cell::frame(int x, int y, int w, int h, Rgb c) {
    rect(x, y, w, 1, c);
    rect(x, y + h - 1, w, 1, c);
    rect(x, y, 1, h, c);
    rect(x + w - 1, y, 1, h, c);
}

void Cell::line(int x0, int y0, int x1, int y1, Rgb c) {
    // Uses integer error stepping and plots both end points: (0, 0) to (3, 1) plots (0, 0), (1,
    // 0), (2, 1) and (3, 1).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        px(x0, y0, c);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Cell::thickLine(float x0, float y0, float x1, float y1, float width, Rgb c) {
    const float r = width / 2.0f;
    const float vx = x1 - x0, vy = y1 - y0;
    // Each pixel centre is projected onto the segment with t clamped to [0, 1], so the stroke gets
    // round ends. The floor on len2 turns a zero-length segment into a disc of radius width / 2.
    const float len2 = std::max(vx * vx + vy * vy, 1e-6f);
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            const float px0 = x + 0.5f - x0, py0 = y + 0.5f - y0;
            const float t = std::clamp((px0 * vx + py0 * vy) / len2, 0.0f, 1.0f);
            const float ex = px0 - t * vx, ey = py0 - t * vy;
            if (ex * ex + ey * ey <= r * r) {
                px(x, y, c);
            }
        }
    }
}

void Cell::ellipse(float cx, float cy, float rx, float ry, Rgb c) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            const float ex = (x + 0.5f - cx) / rx, ey = (y + 0.5f - cy) / ry;
            if (ex * ex + ey * ey <= 1.0f) {
                px(x, y, c);
            }
        }
    }
}

void Cell::polygon(const std::vector<std::pair<float, float>>& pts, Rgb c) {
    // Even-odd rule at pixel centres.
    for (int y = 0; y < CellSize; ++y) {
        const float fy = y + 0.5f;
        for (int x = 0; x < CellSize; ++x) {
            const float fx = x + 0.5f;
            bool in = false;
            // j trails i and starts at the last point, so the closing edge is included. The first
            // test skips horizontal edges, so the division never has yj == yi.
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto [xi, yi] = pts[i];
                const auto [xj, yj] = pts[j];
                if ((yi > fy) != (yj > fy) && fx < (xj - xi) * (fy - yi) / (yj - yi) + xi) {
                    in = !in;
                }
            }
            if (in) {
                px(x, y, c);
            }
        }
    }
}

void Cell::outline(Rgb ink) {
    // Collecting first stops fresh ink from counting as drawn for later pixels, so the outline
    // stays one pixel wide. Beyond the window edge counts as empty.
    std::vector<std::pair<int, int>> edge;
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (at(x, y) == Clear &&
                (!empty(x - 1, y) || !empty(x + 1, y) || !empty(x, y - 1) || !empty(x, y + 1))) {
                edge.emplace_back(x, y);
            }
        }
    }
    for (auto [x, y] : edge) {
        px(x, y, ink);
    }
}

void Cell::shadeSilhouette(float amount) {
    std::vector<std::pair<int, int>> lit, dark;
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (empty(x, y)) {
                continue;
            }
            // Right and bottom openings are tested first, so a pixel open on both sides darkens.
            // With amount 0.12, dark pixels scale by 0.88 and lit ones by 1.12, and Scale never
            // makes them transparent.
            if (empty(x + 1, y) || empty(x, y + 1)) {
                dark.emplace_back(x, y);
            } else if (empty(x - 1, y) || empty(x, y - 1)) {
                lit.emplace_back(x, y);
            }
        }
    }
    for (auto [x, y] : dark) {
        px(x, y, Scale(at(x, y), 1.0f - amount));
    }
    for (auto [x, y] : lit) {
        px(x, y, Scale(at(x, y), 1.0f + amount));
    }
}

void Cell::blit(const Cell& src, bool mirror, int dx, int dy) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            // Mirroring reads column 31 - x. Transparent source pixels are skipped, so the
            // destination shows through them, and shifted writes are clipped.
            const Rgb c = src.at(mirror ? CellSize - 1 - x : x, y);
            if (c != Clear) {
                px(x + dx, y + dy, c);
            }
        }
    }
}

void Cell::recolour(Rgb from, Rgb to) {
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            if (at(x, y) == from) {
                px(x, y, to);
            }
        }
    }
}

float Hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The same inputs always give the same value. The top 24 bits divided by 2^24 land in [0, 1).
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float TileNoise(int x, int y, int period, std::uint32_t seed) {
    const float step = static_cast<float>(CellSize) / static_cast<float>(period);
    // Wraps into 0..31 even for negatives, so -1 becomes 31. With period 4 the step is 8, so x =
    // 12 gives fx = 1.5, x0 = 1 and a smoothstep weight of 0.5.
    const float fx = (((x % CellSize) + CellSize) % CellSize) / step;
    const float fy = (((y % CellSize) + CellSize) % CellSize) / step;
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = fx - x0, ty = fy - y0;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // Lattice indices wrap by period, so the corner past the last lattice cell is column 0 again
    // and opposite cell edges match.
    auto corner = [&](int i, int j) { return Hash01(i % period, j % period, seed); };
    const float a = corner(x0, y0), b = corner(x0 + 1, y0);
    const float c = corner(x0, y0 + 1), d = corner(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float TileFractal(int x, int y, std::uint32_t seed) {
    // The weights sum to 1, so the result stays in [0, 1). Each octave gets its own seed.
    return 0.5f * TileNoise(x, y, 4, seed) + 0.3f * TileNoise(x, y, 8, seed + 1) +
           0.2f * TileNoise(x, y, 16, seed + 2);
}

std::uint32_t Rng::next() {
    // xorshift32 on a scrambled seed: fixed sequence, identical on every build.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Truncates an existing file. Returns false if opening or writing failed.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

} // namespace art
