#pragma once
// Windows that open beside the game window (options, atlas, index): placed where the screen
// has room, so they cover none of the map, and following the game window when it moves or
// changes size.
#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace halvora {

// Where a window of `size` goes beside `game` on a screen whose free area is `area`: right of
// it, else left of it, else over the game window's right edge; level with its top, kept on the
// screen. All three are outer (frame) rectangles.
QPoint BesidePosition(const QRect& game, QSize size, const QRect& area);

// Keeps `window` (a top-level window) beside `game`'s window: placed when it is first shown,
// then moved along with the game window; a place the player gives it is kept relative to the
// game window's nearer side. Owned by `window`.
class BesideWindow : public QObject {
public:
    BesideWindow(QWidget* window, QWidget* game);

    // Places it now by the rule, whatever the player did.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void follow();
    void remember();
    QRect gameFrame() const;

    QWidget* window_;
    QWidget* game_;
    bool placed_ = false;
    bool moving_ = false;
    bool rightSide_ = true; // measured from the game window's right edge, else its left
    QPoint offset_;
};

} // namespace halvora
