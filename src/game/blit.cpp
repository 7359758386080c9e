/*
 * Copies pixel rectangles and 32 x 32 cells between 32-bit QImages, with a keyed mode that skips
 * source pixels whose alpha is 0, a premultiplied blend and a solid box fill. Each public function
 * first checks that its images are non-null and 32-bit and does nothing otherwise. It then clips
 * the copy to both images into a Span and walks the rows with raw pointers that Pixels and Target
 * set up once. The two cell functions do both layers in one pass when the whole cell fits both
 * images, and otherwise fall back to two clipped copies with the same result. MakeKeyedCopy builds
 * the sheets that the keyed paths expect.
 */
#include "blit.h"
#include "data/constants.h"
#include <algorithm>
#include <cstring>

namespace halvora {
namespace {

// A clipped copy: the destination and source corners, then the width and height, either of which
// may be <= 0 when nothing overlaps.
struct Span {
    int dx, dy, sx, sy, w, h;
};

// A start below 0 moves up to 0: the length shrinks and the other image's start moves along.
void ClipStart(int& start, int& other, int& length) {
    // Example: start -3, other 5 and length 10 become start 0, other 8 and length 7.
    if (start < 0) {
        length += start;
        other -= start;
        start = 0;
    }
}

// Clips a copy to both images; w or h end up <= 0 when nothing is left.
Span Clip(const QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h) {
    // Source bounds first, moving the destination along.
    ClipStart(sx, dx, w);
    ClipStart(sy, dy, h);
    w = std::min(w, src.width() - sx);
    h = std::min(h, src.height() - sy);
    // Moving the destination start moves sx by the same amount and shrinks w by it, so sx + w
    // stays inside the source. On a 32-wide source, dx -5, sx 0, w 32 gives dx 0, sx 5, w 27.
    ClipStart(dx, sx, w);
    ClipStart(dy, sy, h);
    w = std::min(w, dst.width() - dx);
    h = std::min(h, dst.height() - dy);
    return {dx, dy, sx, sy, w, h};
}

// Only non-null 32-bit images are touched, because every pixel loop reads four bytes per pixel as
// one QRgb.
bool Usable(const QImage& img) {
    return !img.isNull() && img.depth() == 32;
}

// Where a copy starts in an image, and its row stride, read once per copy: QImage's accessors
// are calls into the library, too slow for every row.
struct Pixels {
    const uchar* at;
    qsizetype stride;
    Pixels(const QImage& img, int x, int y)
        : at(img.constBits() + y * img.bytesPerLine() + x * 4), stride(img.bytesPerLine()) {}
};
struct Target {
    uchar* at;
    qsizetype stride;
    Target(QImage& img, int x, int y)
        : at(img.bits() + y * img.bytesPerLine() + x * 4), stride(img.bytesPerLine()) {}
};

// The source pixel where it has any alpha, else the one under it; branch-free, so the loops
// below become vector code.
inline QRgb Keyed(QRgb under, QRgb over) {
    // (over >> 24) != 0 is 1 when the alpha is non-zero, and 0 - 1 wraps to all ones, so the mask
    // picks `over`; a zero alpha gives mask 0, which picks `under`.
    const QRgb mask = 0u - static_cast<QRgb>((over >> 24) != 0);
    return (over & mask) | (under & ~mask);
}

// The pixel loops. On x86-64 GCC also builds an AVX2 copy of each, picked at start-up where the
// processor has it (twice the pixels per instruction of the baseline's SSE2).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define HALVORA_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define HALVORA_PIXEL_LOOP
#endif

// Keyed copy of a clipped w x h block, row by row. __restrict tells the compiler that the rows
// don't alias, which lets the inner loop be vectorised.
HALVORA_PIXEL_LOOP void KeyedRows(Target d, Pixels s, int w, int h) {
    for (int row = 0; row < h; ++row, d.at += d.stride, s.at += s.stride) {
        auto* __restrict out = reinterpret_cast<QRgb*>(d.at);
        const auto* __restrict p = reinterpret_cast<const QRgb*>(s.at);
        for (int i = 0; i < w; ++i)
            out[i] = Keyed(out[i], p[i]);
    }
}

// One full TilePixels square: `base` with `over` keyed on top, written straight to dst without
// copying `base` there first.
HALVORA_PIXEL_LOOP void CellUnderKeyedRows(Target d, Pixels base, Pixels over) {
    for (int row = 0; row < TilePixels;
         ++row, d.at += d.stride, base.at += base.stride, over.at += over.stride) {
        auto* __restrict out = reinterpret_cast<QRgb*>(d.at);
        const auto* __restrict b = reinterpret_cast<const QRgb*>(base.at);
        const auto* __restrict o = reinterpret_cast<const QRgb*>(over.at);
        for (int i = 0; i < TilePixels; ++i)
            out[i] = Keyed(b[i], o[i]);
    }
}

// One full TilePixels square: `first` is keyed onto what dst already holds, and `second` is keyed
// onto that result.
HALVORA_PIXEL_LOOP void CellKeyedTwiceRows(Target d, Pixels first, Pixels second) {
    for (int row = 0; row < TilePixels;
         ++row, d.at += d.stride, first.at += first.stride, second.at += second.stride) {
        auto* __restrict out = reinterpret_cast<QRgb*>(d.at);
        const auto* __restrict a = reinterpret_cast<const QRgb*>(first.at);
        const auto* __restrict b = reinterpret_cast<const QRgb*>(second.at);
        for (int i = 0; i < TilePixels; ++i)
            out[i] = Keyed(Keyed(out[i], a[i]), b[i]);
    }
}

// A whole cell wholly inside both images, so its rows need no clipping.
bool WholeCell(const QImage& dst, int dx, int dy, const QImage& src, int sx, int sy) {
    // Both images must hold the whole square at the given corners; a negative corner, or an edge
    // past the image, fails the test.
    return dx >= 0 && dy >= 0 && dx + TilePixels <= dst.width() &&
           dy + TilePixels <= dst.height() && sx >= 0 && sy >= 0 &&
           sx + TilePixels <= src.width() && sy + TilePixels <= src.height();
}

} // namespace

// A plain clipped copy: one memcpy of w * 4 bytes per row, alpha included.
void CopyOpaque(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h) {
    if (!Usable(dst) || !Usable(src))
        return;
    const Span s = Clip(dst, dx, dy, src, sx, sy, w, h);
    if (s.w <= 0 || s.h <= 0)
        return;
    Target d(dst, s.dx, s.dy);
    Pixels p(src, s.sx, s.sy);
    // Converted to size_t before multiplying, so the byte count is computed in the wider type.
    const auto bytes = static_cast<std::size_t>(s.w) * 4;
    for (int row = 0; row < s.h; ++row, d.at += d.stride, p.at += p.stride)
        std::memcpy(d.at, p.at, bytes);
}

void CopyKeyed(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h) {
    if (!Usable(dst) || !Usable(src))
        return;
    const Span s = Clip(dst, dx, dy, src, sx, sy, w, h);
    if (s.w <= 0 || s.h <= 0)
        return;
    KeyedRows(Target(dst, s.dx, s.dy), Pixels(src, s.sx, s.sy), s.w, s.h);
}

void CopyCellUnderKeyed(QImage& dst, int dx, int dy, const QImage& base, int bx, int by,
                        const QImage& over, int ox, int oy) {
    // Any case the one-pass loop can't take goes through the clipped copies, and those return
    // early for unusable images.
    if (!Usable(dst) || !Usable(base) || !Usable(over) || !WholeCell(dst, dx, dy, base, bx, by) ||
        !WholeCell(dst, dx, dy, over, ox, oy)) {
        CopyOpaque(dst, dx, dy, base, bx, by, TilePixels, TilePixels);
        CopyKeyed(dst, dx, dy, over, ox, oy, TilePixels, TilePixels);
        return;
    }
    CellUnderKeyedRows(Target(dst, dx, dy), Pixels(base, bx, by), Pixels(over, ox, oy));
}

void CopyCellKeyedTwice(QImage& dst, int dx, int dy, const QImage& first, int fx, int fy,
                        const QImage& second, int sx, int sy) {
    if (!Usable(dst) || !Usable(first) || !Usable(second) ||
        !WholeCell(dst, dx, dy, first, fx, fy) || !WholeCell(dst, dx, dy, second, sx, sy)) {
        CopyKeyed(dst, dx, dy, first, fx, fy, TilePixels, TilePixels);
        CopyKeyed(dst, dx, dy, second, sx, sy, TilePixels, TilePixels);
        return;
    }
    CellKeyedTwiceRows(Target(dst, dx, dy), Pixels(first, fx, fy), Pixels(second, sx, sy));
}

// Source-over with a premultiplied source: each channel is c + (o * (255 - a) + 127) / 255.
// Example: with alpha 128, source red 100 and destination red 200, the result is 100 + 25527 / 255
// = 100 + 100 = 200.
void BlendOver(QImage& dst, int dx, int dy, const QImage& src) {
    if (!Usable(dst) || !Usable(src))
        return;
    const Span s = Clip(dst, dx, dy, src, 0, 0, src.width(), src.height());
    if (s.w <= 0 || s.h <= 0)
        return;
    // An RGB32 destination keeps alpha 255; any other destination blends its alpha the same way as
    // the colour channels.
    const bool opaqueDst = dst.format() == QImage::Format_RGB32;
    for (int row = 0; row < s.h; ++row) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(s.dy + row)) + s.dx;
        const auto* p = reinterpret_cast<const QRgb*>(src.constScanLine(s.sy + row)) + s.sx;
        for (int i = 0; i < s.w; ++i) {
            const QRgb c = p[i];
            const unsigned a = qAlpha(c);
            // Alpha 0 leaves the destination pixel as it is and alpha 255 replaces it, so the
            // arithmetic runs only for partial alpha.
            if (a == 0)
                continue;
            if (a == 255) {
                d[i] = c;
                continue;
            }
            const unsigned ia = 255 - a;
            const QRgb o = d[i];
            const unsigned r = qRed(c) + (qRed(o) * ia + 127) / 255;
            const unsigned g = qGreen(c) + (qGreen(o) * ia + 127) / 255;
            const unsigned b = qBlue(c) + (qBlue(o) * ia + 127) / 255;
            const unsigned na = opaqueDst ? 255 : a + (qAlpha(o) * ia + 127) / 255;
            // Each channel is clamped to 255, because a source channel above its own alpha would
            // push the sum past a byte.
            d[i] = qRgba(static_cast<int>(std::min(r, 255u)), static_cast<int>(std::min(g, 255u)),
                         static_cast<int>(std::min(b, 255u)), static_cast<int>(na));
        }
    }
}

// The box is first clamped to the image; a box that is empty or lies wholly outside the image
// fills nothing.
void FillBox(QImage& dst, int left, int top, int right, int bottom, QRgb colour) {
    if (!Usable(dst))
        return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, dst.width());
    bottom = std::min(bottom, dst.height());
    if (left >= right || top >= bottom)
        return;
    // Alpha is forced to 255, so the fill is opaque in either destination format.
    const QRgb c = colour | 0xff000000u;
    for (int y = top; y < bottom; ++y) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        std::fill(d + left, d + right, c);
    }
}

// The sheet goes through RGB32 first so every pixel is opaque, then becomes premultiplied. Pixels
// whose RGB is all zero then become 0, and these are the only alpha-0 pixels that the keyed copies
// skip.
QImage MakeKeyedCopy(const QImage& sheet) {
    QImage keyed = sheet.convertToFormat(QImage::Format_RGB32)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0x00ffffffu) == 0)
                line[x] = 0;
    }
    return keyed;
}

} // namespace halvora
