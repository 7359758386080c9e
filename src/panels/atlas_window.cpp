/*
 * Hosts the atlas canvas in a styled scroll area, inside a tool window that never takes the focus,
 * with a footer that counts the visited maps. Showing runs a fixed order: refresh rebuilds the
 * layout around currentMap_ through LayOutCachedAtlas, fitToAtlas sizes the window,
 * centreOnCurrent scrolls to the current map, and the follow_ timer starts moving the player's
 * mark. Hiding stops the timer. refresh may also run while the window is shown, and then recentres
 * only when the current map differs from centredOn_.
 */
#include "atlas_window.h"
#include "atlas_canvas.h"
#include "frontend/beside_window.h"
#include "panel_widgets.h"
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace halvora {
namespace {

constexpr const char* AtlasCaption = "World Atlas";
constexpr const char* VisitedText = "Maps visited: %1";
constexpr const char* LimitText = "Maps visited: %1 (the nearest %2 maps are shown)";
constexpr const char* HintText = "Drag to look around. F9 closes.";

// While the window is shown, the canvas checks the player's position five times a second.
constexpr int FollowMs = 200;
// The window's first size shows at most this many maps across and down.
constexpr int ViewColumns = 5;
constexpr int ViewRows = 4;

const char* const AtlasStyle = R"(
QScrollArea#scrAtlas { background: #0b0a08; border: 1px solid #4a4336; }
QScrollBar { background: #14130f; border: none; margin: 0; }
QScrollBar:vertical { width: 12px; border-left: 1px solid #4a4336; }
QScrollBar:horizontal { height: 12px; border-top: 1px solid #4a4336; }
QScrollBar::handle { background: #6b5d43; border-radius: 3px; margin: 2px; }
QScrollBar::handle:vertical { min-height: 20px; }
QScrollBar::handle:horizontal { min-width: 20px; }
QScrollBar::handle:hover { background: #8a7855; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QAbstractScrollArea::corner { background: #14130f; }
)";

QString Text(const char* s) {
    return QString::fromLatin1(s);
}

} // namespace

AtlasWindow::AtlasWindow(const ClientState& state, AppPaths paths, const Sheets* sheets,
                         std::function<int()> currentMap, QWidget* parent)
    : QWidget(parent, Qt::Tool), paths_(std::move(paths)), currentMap_(std::move(currentMap)) {
    setObjectName(QStringLiteral("frmAtlas"));
    // Called with both this window and the parent passed in.
    new BesideWindow(this, parent);
    setWindowTitle(Text(AtlasCaption));
    setProperty("class", QStringLiteral("GameDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(PanelStyleSheet() + Text(AtlasStyle));
    // The keys stay with the game window: the player walks with the atlas open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The attribute keeps show() from activating the window; this flag keeps it from taking focus
    // afterwards.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrAtlas"));
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Centres the canvas in the viewport whenever the atlas is smaller than the viewport.
    scroll_->setAlignment(Qt::AlignCenter);
    // The canvas gets its own copy of the currentMap_ callable, plus the scroll area it drags.
    canvas_ = new AtlasCanvas(state, sheets, currentMap_, *scroll_);
    scroll_->setWidget(canvas_);

    status_ = PanelLabel(this, "lblAtlas", QString(), "caption");
    auto* hint = PanelLabel(this, "lblAtlasHint", Text(HintText), "caption");
    auto* foot = new QHBoxLayout;
    foot->addWidget(status_);
    foot->addStretch();
    foot->addWidget(hint);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(6);
    v->addWidget(PanelLabel(this, "lblAtlasTitle", Text(AtlasCaption), "title"), 0,
                 Qt::AlignHCenter);
    v->addWidget(scroll_, 1);
    v->addLayout(foot);

    follow_.setInterval(FollowMs);
    // Runs only between setVisible(true) and setVisible(false).
    connect(&follow_, &QTimer::timeout, this, [this] { canvas_->followPlayer(); });
}

AtlasWindow::~AtlasWindow() = default;

const AtlasLayout& AtlasWindow::atlas() const {
    return canvas_->atlas();
}

QRect AtlasWindow::mapRect(int map) const {
    return canvas_->mapRect(map);
}

QWidget& AtlasWindow::canvas() {
    return *canvas_;
}

void AtlasWindow::refresh() {
    const int current = currentMap_();
    // Thumbnails of maps whose records are unchanged stay cached across this call; see
    // AtlasCanvas::setAtlas.
    canvas_->setAtlas(LayOutCachedAtlas(paths_, current));
    const AtlasLayout& a = canvas_->atlas();
    const int visited = static_cast<int>(a.maps.size());
    // The limit is tested against a.places, while the count shown is a.maps. Once the places reach
    // AtlasMapLimit, the footer also says how many maps are shown.
    status_->setText(static_cast<int>(a.places.size()) >= AtlasMapLimit
                         ? Text(LimitText).arg(visited).arg(AtlasMapLimit)
                         : Text(VisitedText).arg(visited));
    // A hidden window is not scrolled here; setVisible centres it when it is shown.
    if (isVisible() && current != centredOn_)
        centreOnCurrent();
}

void AtlasWindow::setVisible(bool visible) {
    // Only the change from hidden to shown rebuilds the atlas. Calling setVisible(true) on a
    // window already shown just goes on to the base call.
    if (visible && !isVisible()) {
        refresh();
        // Sized and placed before it is shown, so it appears where it belongs; it grows with
        // the atlas but keeps a size the player gave it.
        fitToAtlas();
        // Set after the first fit, so every later fit keeps any size the player has given the
        // window.
        placed_ = true;
        centreOnCurrent();
        follow_.start();
    } else if (!visible) {
        follow_.stop();
    }
    // The base call comes last, so the window appears already refreshed and sized, with its scroll
    // queued.
    QWidget::setVisible(visible);
}

void AtlasWindow::centreOnCurrent() {
    const int current = currentMap_();
    // Recorded at once, so a check in refresh sees it even before the queued scroll has run.
    centredOn_ = current;
    // After the layout has given the scroll bars their new ranges.
    QMetaObject::invokeMethod(
        this,
        [this, current] {
            // current was captured by value, so the scroll targets the map that was current when
            // centring was asked for.
            const QRect r = canvas_->mapRect(current);
            // Margins of half the viewport make ensureVisible put the cell's centre mid-view
            // wherever the bars allow. A map not in the atlas scrolls nothing.
            if (!r.isEmpty())
                scroll_->ensureVisible(r.center().x(), r.center().y(),
                                       scroll_->viewport()->width() / 2,
                                       scroll_->viewport()->height() / 2);
        },
        Qt::QueuedConnection);
}

void AtlasWindow::fitToAtlas() {
    // Large enough for the atlas or a few maps around the current one, whichever is smaller,
    // and never larger than most of the screen.
    const QSize pitch = AtlasCanvas::Pitch();
    // With a pitch of w by h, this is 24 + 5w by 24 + 4h: five maps across and four down, plus the
    // margins.
    const QSize most(2 * AtlasCanvas::Margin + ViewColumns * pitch.width(),
                     2 * AtlasCanvas::Margin + ViewRows * pitch.height());
    // Adds 2 for the 1px border on both sides of the scroll area, set in AtlasStyle, and 14 more,
    // which covers a 12px scroll bar.
    const QSize view = canvas_->size().boundedTo(most) + QSize(2, 2) + QSize(14, 14);
    // The space the title, footer and margins add around the scroll area, taken as the difference
    // of the two size hints.
    const QSize chrome = sizeHint() - scroll_->sizeHint();
    // At least 340 by 260, and then capped at four fifths of the screen's available area.
    QSize want = (view + chrome).expandedTo(QSize(340, 260));
    if (const QScreen* s = screen())
        want = want.boundedTo(s->availableGeometry().size() * 4 / 5);
    // On the first show the empty size leaves want unchanged. After that the current size wins in
    // any dimension where it is larger, so the window grows with the atlas but never shrinks.
    resize(want.expandedTo(placed_ ? size() : QSize()));
}

} // namespace halvora
