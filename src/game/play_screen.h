#pragma once
// The play screen `picScreen`: shows the 512 x 384 frame at 1x, 2x or 3x, pixel for pixel,
// and reports mouse positions in frame pixels whatever the scale.
#include <QImage>
#include <QWidget>

namespace halvora {

inline constexpr int MinScreenScale = 1;
inline constexpr int MaxScreenScale = 3;

class PlayScreen : public QWidget {
    Q_OBJECT
public:
    explicit PlayScreen(QWidget* parent = nullptr);

    // Shows a frame; a frame equal to the one on screen costs no repaint.
    void setFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }

    void setScale(int scale);
    int scale() const { return scale_; }
    // A widget position in frame pixels.
    QPoint toFramePixel(QPoint widgetPos) const;

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint framePixel);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint framePixel);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint framePixel);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void rescale();

    QImage frame_; // as composed
    QImage shown_; // the enlarged copy painted above 1x
    int scale_ = 1;
};

// Nearest-neighbour enlargement by a whole factor.
QImage ScaleFrame(const QImage& frame, int scale);
// Enlarges `area` of `frame` into the same area of `out`, which is `scale` times larger.
void ScaleInto(QImage& out, const QImage& frame, const QRect& area, int scale);
// The rows that differ, widened to whole tile columns; empty when the pictures are equal.
QRect ChangedArea(const QImage& before, const QImage& after);

} // namespace halvora
