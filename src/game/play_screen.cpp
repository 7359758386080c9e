/*
 * Shows the game's frames in a widget enlarged by a whole scale, optionally inside a border that a
 * supplied drawing adds around the plain frame. Each frame is compared with the one shown before,
 * and only the changed rectangle is copied, enlarged and repainted. When scale times the screen's
 * pixel ratio is not whole, each frame pixel becomes a whole square of device pixels and the rest
 * of the widget is a black margin. Mouse positions are mapped back through the same arithmetic
 * into frame pixels, with the border giving negative values.
 */
#include "play_screen.h"
#include "data/constants.h"
#include "ui_scale.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace halvora {

QImage ScaleFrame(const QImage& frame, int scale) {
    // A scale of 1 or less, or a null image, returns the frame unchanged; otherwise each pixel
    // becomes a scale-by-scale square.
    if (scale <= 1 || frame.isNull())
        return frame;
    const QImage src = frame.convertToFormat(QImage::Format_RGB32);
    QImage out(src.width() * scale, src.height() * scale, QImage::Format_RGB32);
    ScaleInto(out, src, src.rect(), scale);
    return out;
}

QSize PlayScreenSize(int scale, int borderTiles) {
    // The border is added on both sides, and a negative tile count counts as none.
    const int border = 2 * std::max(borderTiles, 0) * TilePixels;
    return QSize(ScreenWidth + border, ScreenHeight + border) *
           std::clamp(scale, MinScreenScale, MaxFullScreenScale);
}

PlayScreen::PlayScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picScreen"));
    MarkScalesItself(this); // the game window gives it the scale
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    frame_ = QImage(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    frame_.fill(Qt::black);
    setScale(MinScreenScale);
}

void PlayScreen::setFrame(const QImage& frame) {
    // With a border, the plain frame is kept in plain_ so that redraw() and setBorder() can draw a
    // border around it again.
    if (!border_) {
        display(frame);
        return;
    }
    plain_ = frame;
    display(border_(frame));
}

void PlayScreen::setBorder(int tiles, BorderDrawing drawing) {
    // An empty drawing means no border, whatever the tile count; a count of 0 drops the drawing.
    borderTiles_ = drawing ? std::max(tiles, 0) : 0;
    border_ = borderTiles_ > 0 ? std::move(drawing) : BorderDrawing();
    setFixedSize(PlayScreenSize(scale_, borderTiles_));
    // Until the next frame, the last one is shown in (or out of) the border.
    if (plain_.isNull())
        plain_ = frame_.copy(QRect(QPoint(0, 0), QSize(ScreenWidth, ScreenHeight)));
    // plain_ is empty only while no border is set, so frame_ then holds the plain frame. Clearing
    // plain_ below when the border is removed makes the next setBorder take the frame from frame_
    // again.
    const QImage last = plain_;
    if (!border_)
        plain_ = QImage();
    setFrame(last);
}

void PlayScreen::redraw() {
    if (border_ && !plain_.isNull())
        display(border_(plain_));
}

void PlayScreen::display(const QImage& frame) {
    // A frame of another size or depth, as when the border is switched on or off, replaces frame_
    // and rebuilds the enlarged copy whole.
    if (frame.size() != frame_.size() || frame.depth() != 32) {
        frame_ = frame.convertToFormat(QImage::Format_RGB32);
        rescale();
        update();
        return;
    }
    // Idle play repeats most of the picture: only the part that changed is copied, enlarged
    // and repainted, so a still screen costs no repaint at all.
    const QRect dirty = ChangedArea(frame_, frame);
    if (dirty.isEmpty())
        return;
    // RGB32 uses four bytes per pixel; only the dirty columns of each dirty row are copied.
    const auto bytes = static_cast<std::size_t>(dirty.width()) * 4;
    for (int y = dirty.top(); y <= dirty.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(frame_.scanLine(y)) + dirty.left(),
                    reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + dirty.left(), bytes);
    // If the pixel ratio changed since the last rescale, shown_ has the old block size, so it is
    // rebuilt whole.
    if (blocks_ != DevicePixelsPerPixel(scale_, dpr())) {
        rescale();
        update();
        return;
    }
    if (blocks_ > 1)
        ScaleInto(shown_, frame_, dirty, blocks_);
    if (shownDpr_ == 1)
        update(QRect(dirty.topLeft() * scale_, dirty.size() * scale_));
    else
        update(); // the logical rectangle of a device block is not whole
}

void PlayScreen::setScale(int scale) {
    scale_ = std::clamp(scale, MinScreenScale, MaxFullScreenScale);
    setFixedSize(PlayScreenSize(scale_, borderTiles_));
    rescale();
    update();
}

// Scale 2 at ratio 1.25 gives 2.5, floored to 2; scale 1 at ratio 0.5 gives 0.5, raised to 1 by
// the max.
int PlayScreen::DevicePixelsPerPixel(int scale, qreal dpr) {
    // A hair of tolerance so that 2 x 1.5 counts as 3.
    return std::max(1, static_cast<int>(std::floor(scale * dpr + 1e-6)));
}

qreal PlayScreen::dpr() const {
    return devicePixelRatioF();
}

QPoint PlayScreen::deviceMargin() const {
    // The margin is half the widget's device span beyond the whole blocks. A frame 100 wide at
    // scale 2 and ratio 1.25 spans 250 device pixels and its blocks 200, so the margin is 25.
    const int w = static_cast<int>(std::lround(frame_.width() * scale_ * shownDpr_));
    const int h = static_cast<int>(std::lround(frame_.height() * scale_ * shownDpr_));
    return {std::max(0, (w - frame_.width() * blocks_) / 2),
            std::max(0, (h - frame_.height() * blocks_) / 2)};
}

void PlayScreen::rescale() {
    shownDpr_ = dpr();
    blocks_ = DevicePixelsPerPixel(scale_, shownDpr_);
    // One device pixel per frame pixel paints the frame itself.
    shown_ = blocks_ > 1 ? ScaleFrame(frame_, blocks_) : QImage();
}

QRect ChangedArea(const QImage& before, const QImage& after) {
    if (before.size() != after.size() || before.depth() != 32 || after.depth() != 32)
        return after.rect();
    // Whole rows first, then columns in blocks of a tile within the changed rows.
    const int width = after.width();
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    int top = -1, bottom = -1;
    for (int y = 0; y < after.height(); ++y)
        if (std::memcmp(before.constScanLine(y), after.constScanLine(y), rowBytes) != 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    if (top < 0)
        return {};
    constexpr int Block = TilePixels;
    // Columns are checked only in the changed rows, one tile-wide block at a time. The last block
    // may be narrower: a width of 100 with blocks of 32 gives 4 blocks, the last 4 pixels wide.
    const int blocks = (width + Block - 1) / Block;
    int left = blocks, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* a = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int k = 0; k < blocks; ++k) {
            if (k >= left && k <= right)
                continue; // already inside
            const int x = k * Block;
            const auto n = static_cast<std::size_t>(std::min(Block, width - x)) * 4;
            if (std::memcmp(b + x, a + x, n) != 0) {
                left = std::min(left, k);
                right = std::max(right, k);
            }
        }
    }
    const int x0 = left * Block;
    const int x1 = std::min(width, (right + 1) * Block);
    return QRect(x0, top, x1 - x0, bottom - top + 1);
}

// out must be scale times the size of frame; area is given in frame pixels.
void ScaleInto(QImage& out, const QImage& frame, const QRect& area, int scale) {
    const auto bytes = static_cast<std::size_t>(area.width() * scale) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y * scale)) + area.left() * scale;
        // Each pixel is repeated across scale pixels of the first output row, and that span is
        // then copied into the scale - 1 rows below it.
        for (int x = area.left(); x <= area.right(); ++x)
            d = std::fill_n(d, scale, s[x]);
        const auto* first =
            reinterpret_cast<const QRgb*>(out.constScanLine(y * scale)) + area.left() * scale;
        for (int r = 1; r < scale; ++r)
            std::memcpy(reinterpret_cast<QRgb*>(out.scanLine(y * scale + r)) + area.left() * scale,
                        first, bytes);
    }
}

QPoint PlayScreen::toFramePixel(QPoint widgetPos) const {
    // Floor, so a drag beyond the left or top edge stays outside the frame.
    const auto down = [](int v, int by) { return v >= 0 ? v / by : (v - by + 1) / by; };
    // down(-1, 2) gives -1 where plain division gives 0. Subtracting the border puts frame pixel 0
    // at the first pixel inside it.
    const int tiles = borderTiles_ * TilePixels;
    if (shownDpr_ == 1 && blocks_ == scale_)
        return {down(widgetPos.x(), scale_) - tiles, down(widgetPos.y(), scale_) - tiles};
    const QPoint b = deviceMargin();
    const auto device = [this](int v) { return static_cast<int>(std::floor(v * shownDpr_)); };
    return {down(device(widgetPos.x()) - b.x(), blocks_) - tiles,
            down(device(widgetPos.y()) - b.y(), blocks_) - tiles};
}

QPoint PlayScreen::widgetPosOf(QPoint framePixel) const {
    const int tiles = borderTiles_ * TilePixels;
    const QPoint shown = framePixel + QPoint(tiles, tiles);
    if (shownDpr_ == 1 && blocks_ == scale_)
        return shown * scale_;
    // The first logical pixel whose device pixel falls in the frame pixel's block.
    const QPoint device = deviceMargin() + shown * blocks_;
    const auto up = [this](int v) { return static_cast<int>(std::ceil(v / shownDpr_)); };
    return {up(device.x()), up(device.y())};
}

void PlayScreen::paintEvent(QPaintEvent* e) {
    if (blocks_ != DevicePixelsPerPixel(scale_, dpr()))
        rescale(); // moved to a screen of another pixel density
    QPainter p(this);
    const QImage& shown = blocks_ > 1 ? shown_ : frame_;
    // Here shown matches the widget pixel for pixel, so only the exposed part is drawn.
    if (shownDpr_ == 1 && blocks_ == scale_) {
        const QRect r = e->rect();
        p.drawImage(r.topLeft(), shown, r);
        return;
    }
    // Whole device pixels per frame pixel; what is left of the logical size is a dark border.
    p.fillRect(rect(), Qt::black);
    QImage device = shown;
    // With the ratio set, QPainter draws one image pixel per device pixel, so the blocks stay
    // whole.
    device.setDevicePixelRatio(shownDpr_);
    const QPoint b = deviceMargin();
    p.drawImage(QPointF(b.x() / shownDpr_, b.y() / shownDpr_), device);
}

void PlayScreen::mousePressEvent(QMouseEvent* e) {
    // Clicking the screen takes the keyboard focus, so game keys go to it.
    setFocus(Qt::MouseFocusReason);
    emit mousePressed(e->button(), e->modifiers(), toFramePixel(e->position().toPoint()));
}

void PlayScreen::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(e->buttons(), e->modifiers(), toFramePixel(e->position().toPoint()));
}

void PlayScreen::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseReleased(e->button(), e->modifiers(), toFramePixel(e->position().toPoint()));
}

} // namespace halvora
