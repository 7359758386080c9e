#include "play_screen.h"
#include "data/constants.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace halvora {

QImage ScaleFrame(const QImage& frame, int scale) {
    if (scale <= 1 || frame.isNull())
        return frame;
    const QImage src = frame.convertToFormat(QImage::Format_RGB32);
    QImage out(src.width() * scale, src.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y * scale));
        for (int x = 0; x < src.width(); ++x)
            std::fill_n(d + x * scale, scale, s[x]);
        for (int r = 1; r < scale; ++r)
            std::memcpy(out.scanLine(y * scale + r), d,
                        static_cast<std::size_t>(out.bytesPerLine()));
    }
    return out;
}

PlayScreen::PlayScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picScreen"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    frame_ = QImage(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    frame_.fill(Qt::black);
    setScale(MinScreenScale);
}

void PlayScreen::setFrame(const QImage& frame) {
    // Idle play repeats the same picture; skipping its repaint keeps the client quiet.
    if (frame.size() == frame_.size() && frame.format() == frame_.format() &&
        std::memcmp(frame.constBits(), frame_.constBits(),
                    static_cast<std::size_t>(frame.sizeInBytes())) == 0)
        return;
    if (frame.size() == frame_.size() && frame.format() == frame_.format())
        std::memcpy(frame_.bits(), frame.constBits(),
                    static_cast<std::size_t>(frame.sizeInBytes()));
    else
        frame_ = frame.copy();
    rescale();
    update();
}

void PlayScreen::setScale(int scale) {
    scale_ = std::clamp(scale, MinScreenScale, MaxScreenScale);
    setFixedSize(ScreenWidth * scale_, ScreenHeight * scale_);
    rescale();
    update();
}

void PlayScreen::rescale() {
    shown_ = ScaleFrame(frame_, scale_);
}

QPoint PlayScreen::toFramePixel(QPoint widgetPos) const {
    // Floor, so a drag beyond the left or top edge stays outside the frame.
    const auto down = [this](int v) { return v >= 0 ? v / scale_ : (v - scale_ + 1) / scale_; };
    return {down(widgetPos.x()), down(widgetPos.y())};
}

void PlayScreen::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect r = e->rect();
    p.drawImage(r.topLeft(), shown_, r);
}

void PlayScreen::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    emit mousePressed(e->button(), e->modifiers(), toFramePixel(e->position().toPoint()));
}

void PlayScreen::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(e->buttons(), e->modifiers(), toFramePixel(e->position().toPoint()));
}

} // namespace halvora
