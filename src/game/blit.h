#pragma once
// Cell copies and filled boxes on 32-bit images, clipped to both images.
// The destination is Format_RGB32 or Format_ARGB32_Premultiplied; opaque sources are 32-bit
// too, keyed sources are the premultiplied copies whose transparent pixels have alpha 0.
#include <QImage>
#include <QRect>

namespace halvora {

// Copies w x h pixels of `src` at (sx, sy) to (dx, dy) as they are.
void CopyOpaque(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h);
// The same, skipping source pixels whose alpha is 0 (the keyed sheets: pure black).
void CopyKeyed(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h);
// Whole 32 x 32 cells in one pass each, with the same result as the two copies they replace:
// `base` as it is with `over` keyed on top, and `first` keyed then `second` keyed.
void CopyCellUnderKeyed(QImage& dst, int dx, int dy, const QImage& base, int bx, int by,
                        const QImage& over, int ox, int oy);
void CopyCellKeyedTwice(QImage& dst, int dx, int dy, const QImage& first, int fx, int fy,
                        const QImage& second, int sx, int sy);
// Premultiplied source-over of a whole picture (text with its shadow).
void BlendOver(QImage& dst, int dx, int dy, const QImage& src);
// Fills the box [left, right) x [top, bottom).
void FillBox(QImage& dst, int left, int top, int right, int bottom, QRgb colour);

// The premultiplied copy of a sheet in which pure black is transparent.
QImage MakeKeyedCopy(const QImage& sheet);

} // namespace halvora
