#pragma once
// The game window's size factor k (1, 2 or 3) for everything in it and every window opened
// from it: fonts, fixed sizes, style sheet pixels, layout margins and spacings become k times
// their 1x values. Widgets set their 1x values as before; applying the scale remembers those
// and derives the scaled ones, so it can be applied again at any k without drifting.
#include <QImage>
#include <QObject>
#include <QPointer>

class QLabel;
class QPainter;
class QWidget;

namespace halvora {

// A widget that sizes and draws itself for the scale (the play screen, the inventory grid):
// told the scale instead of having its sizes scaled from outside.
class UiScaled {
public:
    virtual ~UiScaled() = default;
    virtual void setUiScale(int k) = 0;
};

// For widgets that are not UiScaled but set their own scaled sizes: leave their sizes alone.
void MarkScalesItself(QWidget* w);

// Applies k to `root` and every widget below it, windows opened from it included.
void ApplyUiScale(QWidget* root, int k);
// The scale applied to `w` or the nearest widget above it; 1 when none.
int UiScaleOf(const QWidget* w);
// Every "Npx" of a style sheet times k.
QString ScaleStyleSheet(const QString& css, int k);

// Shows a picture of sheet pixels in a label at the label's scale, every picture pixel a block
// of whole device pixels; applying another scale later redraws it.
void SetSharpPicture(QLabel* label, const QImage& picture);
// `picture` enlarged by the largest whole factor whose device pixels fit `logical` on a device
// of `dpr` device pixels per logical pixel, centred on `border`; the result carries `dpr`.
QImage SharpPicture(const QImage& picture, QSize logical, qreal dpr, QRgb border);
// Draws `source` of `picture` into `target` of the painter sharply (see SharpPicture).
void DrawSharp(QPainter& p, const QRect& target, const QImage& picture, const QRect& source,
               QRgb border);

// The one place that knows the current scale: applies it to the game window and to every
// window shown from it, now and whenever one opens.
class UiScale final : public QObject {
    Q_OBJECT
public:
    explicit UiScale(QWidget& gameWindow, QObject* parent = nullptr);
    ~UiScale() override;

    int scale() const { return k_; }
    void setScale(int k);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool ownedByGame(const QWidget* w) const;

    QPointer<QWidget> game_;
    int k_ = 1;
};

} // namespace halvora
