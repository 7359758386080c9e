// The game window's sizes: the scales that fit the screen, full screen, and the panels docked
// beside the play screen.
#include "game_window.h"
#include "play_screen.h"
#include "text_palette.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace halvora {
namespace {

// A window manager that carries out full screen has done so by then.
constexpr int FullScreenWaitMs = 400;
// Title bar and borders the window manager adds, until the real ones are known.
constexpr QSize FrameAllowance(16, 40);

} // namespace

void GameWindow::toggleFullScreen() {
    setFullScreen(!fullScreen_);
}

void GameWindow::setFullScreen(bool on) {
    if (on == fullScreen_)
        return;
    fullScreen_ = on;
    if (on) {
        if (isVisible())
            windowedGeometry_ = geometry();
        // The window takes the screen; the contents keep their size in its middle.
        root_->setSizeConstraint(QLayout::SetNoConstraint);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        root_->setAlignment(Qt::AlignCenter);
        applyScale(fullScreenScale());
        if (isVisible())
            showChosen();
    } else {
        root_->setAlignment({});
        root_->setSizeConstraint(QLayout::SetFixedSize);
        if (isVisible())
            showNormal();
        fitScalesToScreen();
        if (windowedGeometry_.isValid())
            move(windowedGeometry_.topLeft());
    }
    if (options_.saveFullScreen)
        options_.saveFullScreen(on);
    emit fullScreenChanged(on);
}

void GameWindow::showChosen() {
    if (!fullScreen_) {
        show();
        return;
    }
    root_->setAlignment(Qt::AlignCenter);
    showFullScreen();
    QTimer::singleShot(FullScreenWaitMs, this, &GameWindow::coverScreen);
}

void GameWindow::coverScreen() {
    const QScreen* on = QWidget::screen();
    if (!fullScreen_ || !isVisible() || !on)
        return;
    const QRect whole = on->geometry();
    if (frameGeometry() != whole && geometry() != whole)
        setGeometry(whole);
}

int GameWindow::fullScreenScale() const {
    QSize area = options_.screenArea ? options_.screenArea() : QSize();
    if (const QScreen* on = QWidget::screen(); !area.isValid() && on)
        area = on->geometry().size();
    int best = MinScreenScale;
    for (int s = MinScreenScale; s <= MaxFullScreenScale && area.isValid(); ++s) {
        const QSize size = contentSizeAt(s);
        if (size.width() <= area.width() && size.height() <= area.height())
            best = s;
    }
    return best;
}

QSize GameWindow::contentSizeAt(int scale) const {
    // Everything in the window is scale times its 1x size, the panels docked beside the play
    // screen (the map editor's) among them; the layout's wish is asked afresh, as the layout
    // itself is only redone once events run.
    const int now = screen_->scale();
    return root_->totalSizeHint() * std::max(1, scale) / std::max(1, now);
}

QSize GameWindow::windowSizeAt(int scale) const {
    const QSize frame = isVisible() && !fullScreen_ && frameGeometry().size() != size()
                            ? frameGeometry().size() - size()
                            : FrameAllowance;
    return contentSizeAt(scale) + frame;
}

int GameWindow::dockedPanels() const {
    int n = 0;
    for (int i = 0; i < root_->count(); ++i)
        if (QWidget* w = root_->itemAt(i)->widget(); w && w != side_ && w->isVisibleTo(this))
            ++n;
    return n;
}

void GameWindow::fitScalesToScreen() {
    const QSize area = options_.availableArea ? options_.availableArea() : QSize();
    const auto fits = [&](int s) {
        if (!area.isValid() || s == MinScreenScale)
            return true; // nothing smaller to offer
        const QSize size = windowSizeAt(s);
        return size.width() <= area.width() && size.height() <= area.height();
    };
    scaleBox_->clear();
    offered_.clear();
    int largest = MinScreenScale;
    for (int s = MinScreenScale; s <= MaxScreenScale; ++s) {
        if (!fits(s))
            continue;
        scaleBox_->addItem(QStringLiteral("%1x").arg(s), s);
        offered_ << s;
        largest = s;
    }
    // A remembered scale too large for this screen starts at the largest that fits; the
    // remembered choice stays for a larger screen, or for when the map editor closes.
    if (fullScreen_)
        applyScale(fullScreenScale());
    else
        applyScale(std::min(chosen_, largest));
    if (scaleBox_)
        scaleBox_->setCurrentIndex(scaleBox_->findData(fullScreen_ ? chosen_ : scale()));
    emit scalesOffered();
}

void GameWindow::dockedPanelsChanged() {
    const int docked = dockedPanels();
    if (docked == docked_)
        return;
    docked_ = docked;
    uiScale_.setScale(scale()); // a panel shown for the first time takes the scale
    refitToScreen();
}

void GameWindow::refitToScreen() {
    const int before = scale();
    fitScalesToScreen();
    // The sizes that fit change: a play screen too large for both steps down, and says so.
    if (scale() < before && !fullScreen_)
        appendChat(QString::fromLatin1(EditorStepDownText).arg(scale()).arg(before), ColorYellow);
}

} // namespace halvora
