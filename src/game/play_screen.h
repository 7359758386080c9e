#pragma once
// The play screen `picScreen`: shows the 512 x 384 frame at 1x, 2x or 3x (larger in full
// screen), every frame pixel a block of whole device pixels, and reports mouse positions in
// frame pixels whatever the scale.
#include <QImage>
#include <QWidget>
#include <functional>

namespace halvora {

inline constexpr int MinScreenScale = 1;
inline constexpr int MaxScreenScale = 3;
// Full screen takes the largest whole multiple that fits, up to this.
inline constexpr int MaxFullScreenScale = 8;

// The play screen's size at a scale, with a border of whole tiles around the map (the map
// editor's; 0 otherwise).
QSize PlayScreenSize(int scale, int borderTiles = 0);

class PlayScreen : public QWidget {
    Q_OBJECT
public:
    explicit PlayScreen(QWidget* parent = nullptr);

    // Shows a frame; a frame equal to the one on screen costs no repaint.
    void setFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }

    void setScale(int scale);
    int scale() const { return scale_; }
    // A widget position in frame pixels: (0, 0) is the map's top-left pixel, border or not.
    QPoint toFramePixel(QPoint widgetPos) const;
    // The widget position of a frame pixel's top-left corner.
    QPoint widgetPosOf(QPoint framePixel) const;

    // A border of whole tiles around the map, and what draws the frame into it (a picture
    // that many tiles larger on each side). Tiles 0 and no drawing return to the plain frame.
    using BorderDrawing = std::function<const QImage&(const QImage& frame)>;
    void setBorder(int tiles, BorderDrawing drawing);
    int borderTiles() const { return borderTiles_; }
    // Shows the last frame again, through the border drawing (which may have changed).
    void redraw();
    // Device pixels per frame pixel: the largest whole number that fits the logical size on a
    // screen of `dpr` device pixels per logical pixel.
    static int DevicePixelsPerPixel(int scale, qreal dpr);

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
    void display(const QImage& frame);
    qreal dpr() const;
    // Where the enlarged frame starts, in device pixels: the even dark margin around it.
    QPoint deviceMargin() const;

    int borderTiles_ = 0;
    BorderDrawing border_;
    QImage plain_; // the last frame as given, kept while there is a border to redraw it in
    QImage frame_; // as composed
    QImage shown_; // the enlarged copy, when a frame pixel is more than one device pixel
    int scale_ = 1;
    int blocks_ = 1; // device pixels per frame pixel of shown_
    qreal shownDpr_ = 1;
};

// Nearest-neighbour enlargement by a whole factor.
QImage ScaleFrame(const QImage& frame, int scale);
// Enlarges `area` of `frame` into the same area of `out`, which is `scale` times larger.
void ScaleInto(QImage& out, const QImage& frame, const QRect& area, int scale);
// The rows that differ, widened to whole tile columns; empty when the pictures are equal.
QRect ChangedArea(const QImage& before, const QImage& after);

} // namespace halvora
