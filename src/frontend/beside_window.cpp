/*
 * BesidePosition computes where a window goes, and BesideWindow watches events on both windows. On
 * the first Show it places the window by that rule and records its offset from the nearer game
 * edge. Later Shows, and game moves or resizes, reapply that offset kept on screen, and a Move the
 * player makes updates it. moving_ marks this class's own moves so they are not taken as the
 * player's.
 */
#include "beside_window.h"
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace halvora {

namespace {
constexpr int Gap = 8;
} // namespace

QPoint BesidePosition(const QRect& game, QSize size, const QRect& area) {
    // Given a game window spanning x 200..999 (right() 999), a width of 300 and an area of
    // 0..1279: 1008+300 exceeds 1280, and the left side gives -108, so x becomes max(0, 1000-300)
    // = 700, lying over the game's right edge.
    int x = game.right() + 1 + Gap;
    if (x + size.width() > area.right() + 1) {
        x = game.left() - Gap - size.width();
        if (x < area.left())
            x = std::max(area.left(), std::min(game.right() + 1, area.right() + 1) - size.width());
    }
    const int y =
        std::clamp(game.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

BesideWindow::BesideWindow(QWidget* window, QWidget* game)
    : QObject(window), window_(window), game_(game ? game->window() : nullptr) {
    window_->installEventFilter(this);
    if (game_)
        game_->installEventFilter(this);
}

QRect BesideWindow::gameFrame() const {
    return game_->frameGeometry();
}

void BesideWindow::place() {
    if (!game_ || !game_->screen())
        return;
    const QRect area = game_->screen()->availableGeometry();
    const QSize frame = window_->frameGeometry().size(); // with the title bar, once it has one
    const QPoint at = BesidePosition(gameFrame(), frame, area);
    moving_ = true;
    window_->move(at);
    moving_ = false;
    placed_ = true;
    remember();
}

void BesideWindow::remember() {
    const QRect game = gameFrame();
    const QPoint at = window_->frameGeometry().topLeft();
    // The window counts as on the right side when its left edge is at or past the game's centre.
    rightSide_ = at.x() >= game.center().x();
    offset_ = at - (rightSide_ ? game.topRight() : game.topLeft());
}

void BesideWindow::follow() {
    if (!placed_ || !game_ || !game_->screen())
        return;
    const QRect game = gameFrame();
    const QRect area = game_->screen()->availableGeometry();
    const QSize frame = window_->frameGeometry().size();
    QPoint at = (rightSide_ ? game.topRight() : game.topLeft()) + offset_;
    at.setX(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    at.setY(
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    // Grown over by the game window (2x, the map editor): where there is room again.
    if (QRect(at, frame).intersects(game))
        at = BesidePosition(game, frame, area);
    moving_ = true;
    window_->move(at);
    moving_ = false;
}

bool BesideWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == window_) {
        if (e->type() == QEvent::Show && !placed_)
            place();
        else if (e->type() == QEvent::Show)
            follow();
        else if (e->type() == QEvent::Move && !moving_ && placed_ && window_->isVisible())
            remember(); // the player moved it
    } else if (watched == game_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
        if (window_->isVisible())
            follow();
    }
    return QObject::eventFilter(watched, e);
}

} // namespace halvora
