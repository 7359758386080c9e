#include "blit.h"
#include "data/constants.h"
#include <algorithm>
#include <cstring>

namespace halvora {
namespace {

struct Span {
    int dx, dy, sx, sy, w, h;
};

// A start below 0 moves up to 0: the length shrinks and the other image's start moves along.
void ClipStart(int& start, int& other, int& length) {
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
    ClipStart(dx, sx, w);
    ClipStart(dy, sy, h);
    w = std::min(w, dst.width() - dx);
    h = std::min(h, dst.height() - dy);
    return {dx, dy, sx, sy, w, h};
}

bool Usable(const QImage& img) {
    return !img.isNull() && img.depth() == 32;
}

// Row access without QImage's per-call checks: the spans are already clipped.
struct Rows {
    uchar* dst;
    const uchar* src;
    qsizetype dstStride, srcStride;

    Rows(QImage& d, const QImage& s, const Span& sp)
        : dst(d.bits() + sp.dy * d.bytesPerLine() + sp.dx * 4),
          src(s.constBits() + sp.sy * s.bytesPerLine() + sp.sx * 4), dstStride(d.bytesPerLine()),
          srcStride(s.bytesPerLine()) {}
    QRgb* d(int row) const { return reinterpret_cast<QRgb*>(dst + row * dstStride); }
    const QRgb* s(int row) const { return reinterpret_cast<const QRgb*>(src + row * srcStride); }
};

// Branch-free select of the source pixel where it has any alpha, so the compiler turns the
// rows below into vector code.
inline QRgb Keyed(QRgb under, QRgb over) {
    const QRgb mask = 0u - static_cast<QRgb>((over >> 24) != 0);
    return (over & mask) | (under & ~mask);
}

inline void KeyedPixels(QRgb* __restrict d, const QRgb* __restrict p, int n) {
    for (int i = 0; i < n; ++i)
        d[i] = Keyed(d[i], p[i]);
}

// The common whole cell: a fixed count the vectoriser handles without a remainder.
inline void KeyedCellRow(QRgb* __restrict d, const QRgb* __restrict p) {
    for (int i = 0; i < TilePixels; ++i)
        d[i] = Keyed(d[i], p[i]);
}

} // namespace

void CopyOpaque(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h) {
    if (!Usable(dst) || !Usable(src))
        return;
    const Span s = Clip(dst, dx, dy, src, sx, sy, w, h);
    if (s.w <= 0 || s.h <= 0)
        return;
    const Rows rows(dst, src, s);
    const auto bytes = static_cast<std::size_t>(s.w) * 4;
    for (int row = 0; row < s.h; ++row)
        std::memcpy(rows.d(row), rows.s(row), bytes);
}

void CopyKeyed(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h) {
    if (!Usable(dst) || !Usable(src))
        return;
    const Span s = Clip(dst, dx, dy, src, sx, sy, w, h);
    if (s.w <= 0 || s.h <= 0)
        return;
    const Rows rows(dst, src, s);
    if (s.w == TilePixels) {
        for (int row = 0; row < s.h; ++row)
            KeyedCellRow(rows.d(row), rows.s(row));
        return;
    }
    for (int row = 0; row < s.h; ++row)
        KeyedPixels(rows.d(row), rows.s(row), s.w);
}

void BlendOver(QImage& dst, int dx, int dy, const QImage& src) {
    if (!Usable(dst) || !Usable(src))
        return;
    const Span s = Clip(dst, dx, dy, src, 0, 0, src.width(), src.height());
    if (s.w <= 0 || s.h <= 0)
        return;
    const bool opaqueDst = dst.format() == QImage::Format_RGB32;
    for (int row = 0; row < s.h; ++row) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(s.dy + row)) + s.dx;
        const auto* p = reinterpret_cast<const QRgb*>(src.constScanLine(s.sy + row)) + s.sx;
        for (int i = 0; i < s.w; ++i) {
            const QRgb c = p[i];
            const unsigned a = qAlpha(c);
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
            d[i] = qRgba(static_cast<int>(std::min(r, 255u)), static_cast<int>(std::min(g, 255u)),
                         static_cast<int>(std::min(b, 255u)), static_cast<int>(na));
        }
    }
}

void FillBox(QImage& dst, int left, int top, int right, int bottom, QRgb colour) {
    if (!Usable(dst))
        return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, dst.width());
    bottom = std::min(bottom, dst.height());
    if (left >= right || top >= bottom)
        return;
    const QRgb c = colour | 0xff000000u;
    for (int y = top; y < bottom; ++y) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        std::fill(d + left, d + right, c);
    }
}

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
