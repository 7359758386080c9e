#include "atlas_window.h"
#include "data/client_state.h"
#include "game/atlas_thumbnail.h"
#include "panel_widgets.h"
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace halvora {
namespace {

constexpr const char* AtlasCaption = "World Atlas";
constexpr const char* VisitedText = "Maps visited: %1";
constexpr const char* LimitText = "Maps visited: %1 (the nearest %2 maps are shown)";
constexpr const char* HintText = "Drag to look around. F9 closes.";
constexpr const char* NotVisitedText = "Not visited yet";

constexpr int CellGap = 2; // a thin seam, so roads still meet across map edges
constexpr int CanvasMargin = 12;
constexpr int FollowMs = 200;
// The window's first size shows at most this many maps across and down.
constexpr int ViewColumns = 5;
constexpr int ViewRows = 4;

constexpr QRgb CanvasColour = qRgb(0x0b, 0x0a, 0x08);
constexpr QRgb BlankColour = qRgb(0x14, 0x13, 0x0f);
constexpr QRgb SeamColour = qRgb(0x6b, 0x5d, 0x43);
constexpr QRgb CurrentColour = qRgb(0xf0, 0xc8, 0x60);
constexpr QRgb PlayerColour = qRgb(0xe5, 0x39, 0x35);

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

class AtlasWindow::Canvas final : public QWidget {
public:
    Canvas(const ClientState& state, const Sheets* sheets, std::function<int()> currentMap,
           QScrollArea& scroll)
        : state_(state), sheets_(sheets), currentMap_(std::move(currentMap)), scroll_(scroll) {
        setObjectName(QStringLiteral("picAtlas"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::OpenHandCursor);
    }

    const AtlasLayout& atlas() const { return atlas_; }

    // Pictures of maps whose records did not change are kept.
    void setAtlas(AtlasLayout atlas) {
        for (auto it = thumbs_.begin(); it != thumbs_.end();) {
            const MapRecord* now = atlas.record(it->first);
            const MapRecord* was = atlas_.record(it->first);
            it = now && was && *now == *was ? std::next(it) : thumbs_.erase(it);
        }
        atlas_ = std::move(atlas);
        const QSize size(2 * CanvasMargin + atlas_.columns * Pitch().width() - CellGap,
                         2 * CanvasMargin + atlas_.rows * Pitch().height() - CellGap);
        setFixedSize(size.expandedTo(QSize(1, 1)));
        marker_ = marker();
        update();
    }

    QRect mapRect(int map) const {
        const AtlasPlace* p = atlas_.find(map);
        if (!p)
            return {};
        return QRect(QPoint(CanvasMargin + p->column * Pitch().width(),
                            CanvasMargin + p->row * Pitch().height()),
                     AtlasThumbnailSize);
    }

    // Repaints where the player's mark was and now is.
    void followPlayer() {
        const Marker now = marker();
        if (now == marker_)
            return;
        update(markerRect(marker_));
        update(markerRect(now));
        marker_ = now;
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), QColor(CanvasColour));
        for (const AtlasPlace& place : atlas_.places) {
            const QRect r = mapRect(place.map);
            if (!r.adjusted(-CellGap, -CellGap, CellGap, CellGap).intersects(e->rect()))
                continue;
            if (const MapRecord* rec = atlas_.record(place.map))
                drawMap(p, r, *rec, thumbnail(place.map, *rec));
            else
                drawBlank(p, r);
        }
        const QRect current = mapRect(marker_.map);
        if (!current.isEmpty()) {
            p.setPen(QPen(QColor(CurrentColour), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(current.adjusted(1, 1, -1, -1));
            const QRect tile = markerRect(marker_).adjusted(1, 1, -1, -1);
            if (!tile.isEmpty()) {
                p.setPen(QPen(Qt::white, 1));
                p.setBrush(QColor(PlayerColour));
                p.drawRect(tile.adjusted(0, 0, -1, -1));
            }
        }
    }

    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(e);
            const int map = mapAtPixel(help->pos());
            if (map == 0) {
                QToolTip::hideText();
            } else {
                const MapRecord* rec = atlas_.record(map);
                QToolTip::showText(help->globalPos(),
                                   rec ? rec->Name.trimmed() : Text(NotVisitedText), this);
            }
            return true;
        }
        return QWidget::event(e);
    }

    // Dragging moves the view.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        dragFrom_ = e->globalPosition().toPoint();
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging_)
            return;
        const QPoint at = e->globalPosition().toPoint();
        const QPoint by = at - dragFrom_;
        dragFrom_ = at;
        scroll_.horizontalScrollBar()->setValue(scroll_.horizontalScrollBar()->value() - by.x());
        scroll_.verticalScrollBar()->setValue(scroll_.verticalScrollBar()->value() - by.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
    }

private:
    struct Marker {
        int map = 0, x = -1, y = -1;
        bool operator==(const Marker&) const = default;
    };

    static QSize Pitch() { return AtlasThumbnailSize + QSize(CellGap, CellGap); }

    Marker marker() const {
        const int me = state_.LocalPlayer;
        return {currentMap_(), state_.GetPlayerX(me), state_.GetPlayerY(me)};
    }

    QRect markerRect(const Marker& m) const {
        const QRect map = mapRect(m.map);
        if (map.isEmpty() || !MapRecord::InBounds(m.x, m.y))
            return {};
        // One pixel larger on each side than the tile, so it shows on any ground.
        return QRect(map.topLeft() + QPoint(m.x, m.y) * AtlasTilePixels,
                     QSize(AtlasTilePixels, AtlasTilePixels))
            .adjusted(-1, -1, 1, 1);
    }

    int mapAtPixel(QPoint at) const {
        for (const AtlasPlace& place : atlas_.places)
            if (mapRect(place.map).contains(at))
                return place.map;
        return 0;
    }

    const QImage& thumbnail(int map, const MapRecord& rec) {
        auto it = thumbs_.find(map);
        if (it == thumbs_.end()) {
            QImage image;
            if (sheets_)
                image = DrawMapThumbnail(rec, *sheets_);
            it = thumbs_.emplace(map, std::move(image)).first;
        }
        return it->second;
    }

    void drawMap(QPainter& p, const QRect& r, const MapRecord& rec, const QImage& image) {
        if (image.isNull())
            p.fillRect(r, Qt::black);
        else
            p.drawImage(r.topLeft(), image);
        // The name as the play screen shows it: light text with a dark shadow, at the top.
        const QString name = rec.Name.trimmed();
        if (name.isEmpty())
            return;
        QFont f = font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        const QRect line = r.adjusted(3, 2, -3, 0);
        const QString shown = p.fontMetrics().elidedText(name, Qt::ElideRight, line.width());
        p.setPen(Qt::black);
        p.drawText(line.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop, shown);
        p.setPen(Qt::white);
        p.drawText(line, Qt::AlignHCenter | Qt::AlignTop, shown);
    }

    void drawBlank(QPainter& p, const QRect& r) {
        p.fillRect(r, QColor(BlankColour));
        p.setPen(QPen(QColor(SeamColour), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        QFont f = font();
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    }

    const ClientState& state_;
    const Sheets* sheets_;
    std::function<int()> currentMap_;
    QScrollArea& scroll_;
    AtlasLayout atlas_;
    std::map<int, QImage> thumbs_; // drawn when first shown
    Marker marker_;
    bool dragging_ = false;
    QPoint dragFrom_;
};

AtlasWindow::AtlasWindow(const ClientState& state, AppPaths paths, const Sheets* sheets,
                         std::function<int()> currentMap, QWidget* parent)
    : QWidget(parent, Qt::Tool), paths_(std::move(paths)), currentMap_(std::move(currentMap)) {
    setObjectName(QStringLiteral("frmAtlas"));
    setWindowTitle(Text(AtlasCaption));
    setProperty("class", QStringLiteral("GameDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(PanelStyleSheet() + Text(AtlasStyle));
    // The keys stay with the game window: the player walks with the atlas open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrAtlas"));
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setAlignment(Qt::AlignCenter);
    canvas_ = new Canvas(state, sheets, currentMap_, *scroll_);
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
    canvas_->setAtlas(LayOutCachedAtlas(paths_, current));
    const AtlasLayout& a = canvas_->atlas();
    const int visited = static_cast<int>(a.maps.size());
    status_->setText(static_cast<int>(a.places.size()) >= AtlasMapLimit
                         ? Text(LimitText).arg(visited).arg(AtlasMapLimit)
                         : Text(VisitedText).arg(visited));
    if (isVisible() && current != centredOn_)
        centreOnCurrent();
}

void AtlasWindow::setVisible(bool visible) {
    if (visible && !isVisible()) {
        refresh();
        // Sized and placed before it is shown, so it appears where it belongs; it grows with
        // the atlas but keeps a size the player gave it.
        fitToAtlas();
        if (!placed_) {
            placeBesideOwner();
            placed_ = true;
        }
        centreOnCurrent();
        follow_.start();
    } else if (!visible) {
        follow_.stop();
    }
    QWidget::setVisible(visible);
}

void AtlasWindow::centreOnCurrent() {
    const int current = currentMap_();
    centredOn_ = current;
    // After the layout has given the scroll bars their new ranges.
    QMetaObject::invokeMethod(
        this,
        [this, current] {
            const QRect r = canvas_->mapRect(current);
            if (!r.isEmpty())
                scroll_->ensureVisible(r.center().x(), r.center().y(),
                                       scroll_->viewport()->width() / 2,
                                       scroll_->viewport()->height() / 2);
        },
        Qt::QueuedConnection);
}

void AtlasWindow::placeBesideOwner() {
    // Beside the game window, so the atlas covers none of the map, or over its right edge
    // when the screen has no room there.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* s = owner ? owner->screen() : screen();
    if (!owner || !s)
        return;
    const QRect area = s->availableGeometry();
    const QRect game = owner->frameGeometry();
    const QSize frame = frameGeometry().size() - size(); // the title bar, once there is one
    QPoint at(game.right() + 1, game.top());
    if (at.x() + width() + frame.width() > area.right() + 1)
        at.setX(std::max(area.left(), area.right() + 1 - width() - frame.width()));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    move(at);
}

void AtlasWindow::fitToAtlas() {
    // Large enough for the atlas or a few maps around the current one, whichever is smaller,
    // and never larger than most of the screen.
    const QSize pitch = AtlasThumbnailSize + QSize(CellGap, CellGap);
    const QSize most(2 * CanvasMargin + ViewColumns * pitch.width(),
                     2 * CanvasMargin + ViewRows * pitch.height());
    const QSize view = canvas_->size().boundedTo(most) + QSize(2, 2) + QSize(14, 14);
    const QSize chrome = sizeHint() - scroll_->sizeHint();
    QSize want = (view + chrome).expandedTo(QSize(340, 260));
    if (const QScreen* s = screen())
        want = want.boundedTo(s->availableGeometry().size() * 4 / 5);
    resize(want.expandedTo(placed_ ? size() : QSize()));
}

} // namespace halvora
