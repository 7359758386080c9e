/*
 * Paints an AtlasLayout onto a widget of fixed size that sits inside a scroll area. setAtlas sizes
 * the widget from the grid's columns and rows. paintEvent draws each cell in the dirty area as a
 * cached picture, or as a blank "?" cell, then frames the current map and marks the player's tile.
 * Pictures live in thumbs_, keyed by map number; thumbnail() fills it the first time a cell is
 * painted, and setAtlas drops entries whose record changed. followPlayer compares the stored
 * marker_ with a fresh one and repaints only what moved. A left-button drag moves the scroll
 * area's bars.
 */
#include "atlas_canvas.h"
#include "data/client_state.h"
#include "game/atlas_thumbnail.h"
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace halvora {
namespace {

constexpr const char* NotVisitedText = "Not visited yet";

constexpr QRgb CanvasColour = qRgb(0x0b, 0x0a, 0x08);
constexpr QRgb BlankColour = qRgb(0x14, 0x13, 0x0f);
constexpr QRgb SeamColour = qRgb(0x6b, 0x5d, 0x43);
constexpr QRgb CurrentColour = qRgb(0xf0, 0xc8, 0x60);
constexpr QRgb PlayerColour = qRgb(0xe5, 0x39, 0x35);

} // namespace

QSize AtlasCanvas::Pitch() {
    // Each cell takes one picture plus one seam, so a row of n cells spans n pitches less the seam
    // after the last.
    return AtlasThumbnailSize + QSize(CellGap, CellGap);
}

AtlasCanvas::AtlasCanvas(const ClientState& state, const Sheets* sheets,
                         std::function<int()> currentMap, QScrollArea& scroll)
    : state_(state), sheets_(sheets), currentMap_(std::move(currentMap)), scroll_(scroll) {
    setObjectName(QStringLiteral("picAtlas"));
    // paintEvent fills the whole dirty rect before drawing, so Qt does not need to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

void AtlasCanvas::setAtlas(AtlasLayout atlas) {
    // A cached picture survives only if its map has a record in both the old and the new layout
    // and the two records compare equal. Anything else is erased, so thumbnail() draws it again.
    // This loop must run before atlas_ is replaced, because it reads the old records.
    for (auto it = thumbs_.begin(); it != thumbs_.end();) {
        const MapRecord* now = atlas.record(it->first);
        const MapRecord* was = atlas_.record(it->first);
        it = now && was && *now == *was ? std::next(it) : thumbs_.erase(it);
    }
    atlas_ = std::move(atlas);
    // Example: with 3 columns and a pitch width w, the width is 24 + 3w - 2. That is a margin on
    // each side and three pitches, less the trailing seam.
    const QSize size(2 * Margin + atlas_.columns * Pitch().width() - CellGap,
                     2 * Margin + atlas_.rows * Pitch().height() - CellGap);
    setFixedSize(size.expandedTo(QSize(1, 1)));
    // Refreshed here so the next followPlayer compares against a marker placed in the new layout.
    marker_ = marker();
    update();
}

QRect AtlasCanvas::mapRect(int map) const {
    // A map with no place in the layout gives an empty rect, which callers read as "not in the
    // atlas".
    const AtlasPlace* p = atlas_.find(map);
    if (!p)
        return {};
    return QRect(QPoint(Margin + p->column * Pitch().width(), Margin + p->row * Pitch().height()),
                 AtlasThumbnailSize);
}

void AtlasCanvas::followPlayer() {
    const Marker now = marker();
    // Called on the window's timer; it does nothing while the map and the tile stay the same.
    if (now == marker_)
        return;
    // Moving to another map also moves the current-map frame to another cell, so the whole widget
    // is repainted. Within one map only the old and new marker squares are repainted.
    if (now.map != marker_.map) {
        update(); // the frame moves too
    } else {
        update(markerRect(marker_));
        update(markerRect(now));
    }
    marker_ = now;
}

void AtlasCanvas::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // This fill keeps the promise made by WA_OpaquePaintEvent in the constructor.
    p.fillRect(e->rect(), QColor(CanvasColour));
    for (const AtlasPlace& place : atlas_.places) {
        const QRect r = mapRect(place.map);
        // A cell is skipped when its rect, grown by one seam on each side, misses the dirty area.
        // A place with a record gets its picture; a place without one gets the blank cell.
        if (!r.adjusted(-CellGap, -CellGap, CellGap, CellGap).intersects(e->rect()))
            continue;
        if (const MapRecord* rec = atlas_.record(place.map))
            drawMap(p, r, *rec, thumbnail(place.map, *rec));
        else
            drawBlank(p, r);
    }
    // marker_ is drawn rather than a fresh marker(), so the paint matches the rects that
    // followPlayer invalidated.
    const QRect current = mapRect(marker_.map);
    if (!current.isEmpty()) {
        p.setPen(QPen(QColor(CurrentColour), 2));
        p.setBrush(Qt::NoBrush);
        // Inset by one pixel so the 2-pixel pen stays inside the cell.
        p.drawRect(current.adjusted(1, 1, -1, -1));
        const QRect tile = markerRect(marker_);
        // A position outside the map's bounds gives an empty rect, and no marker is drawn.
        if (!tile.isEmpty()) {
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(QColor(PlayerColour));
            p.drawRect(tile.adjusted(0, 0, -1, -1));
        }
    }
}

bool AtlasCanvas::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const int map = mapAtPixel(help->pos());
        // mapAtPixel gives 0 over the margins and seams; any tip already showing is hidden there.
        if (map == 0) {
            QToolTip::hideText();
        } else {
            const MapRecord* rec = atlas_.record(map);
            QToolTip::showText(help->globalPos(),
                               rec ? rec->Name.trimmed() : QString::fromLatin1(NotVisitedText),
                               this);
        }
        // Returning true marks the tooltip event as handled, so QWidget's own tooltip handling
        // does not run.
        return true;
    }
    return QWidget::event(e);
}

void AtlasCanvas::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // Global positions are used because scrolling moves the widget under the pointer. Local
    // positions would shift with each scroll step and feed back into the next delta.
    dragFrom_ = e->globalPosition().toPoint();
    dragging_ = true;
    setCursor(Qt::ClosedHandCursor);
}

void AtlasCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_)
        return;
    const QPoint at = e->globalPosition().toPoint();
    // Only the movement since the last event is applied, and dragFrom_ is advanced each time.
    // Subtracting the delta makes the content follow the pointer: dragging 10 px right lowers the
    // horizontal bar by 10, and the bar clamps the result to its range.
    const QPoint by = at - dragFrom_;
    dragFrom_ = at;
    scroll_.horizontalScrollBar()->setValue(scroll_.horizontalScrollBar()->value() - by.x());
    scroll_.verticalScrollBar()->setValue(scroll_.verticalScrollBar()->value() - by.y());
}

void AtlasCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

AtlasCanvas::Marker AtlasCanvas::marker() const {
    const int me = state_.LocalPlayer;
    // currentMap_ is asked on each call rather than stored, so the marker follows map changes made
    // elsewhere.
    return {currentMap_(), state_.GetPlayerX(me), state_.GetPlayerY(me)};
}

QRect AtlasCanvas::markerRect(const Marker& m) const {
    const QRect map = mapRect(m.map);
    // Empty when the map has no cell or the coordinates fail MapRecord::InBounds.
    if (map.isEmpty() || !MapRecord::InBounds(m.x, m.y))
        return {};
    // One pixel larger on each side than the tile, so it shows on any ground.
    return QRect(map.topLeft() + QPoint(m.x, m.y) * AtlasTilePixels,
                 QSize(AtlasTilePixels, AtlasTilePixels))
        .adjusted(-1, -1, 1, 1);
}

int AtlasCanvas::mapAtPixel(QPoint at) const {
    // Returns the first place whose picture contains the point, or 0 when none does.
    for (const AtlasPlace& place : atlas_.places)
        if (mapRect(place.map).contains(at))
            return place.map;
    return 0;
}

const QImage& AtlasCanvas::thumbnail(int map, const MapRecord& rec) {
    auto it = thumbs_.find(map);
    // On a miss the picture is drawn once and stored, even a null one when there are no sheets. It
    // is not drawn again until setAtlas drops the entry.
    if (it == thumbs_.end()) {
        QImage image;
        if (sheets_)
            image = DrawMapThumbnail(rec, *sheets_);
        it = thumbs_.emplace(map, std::move(image)).first;
    }
    // The reference stays valid across later inserts, because std::map never moves its nodes.
    return it->second;
}

void AtlasCanvas::drawMap(QPainter& p, const QRect& r, const MapRecord& rec, const QImage& image) {
    // A null picture, such as one stored without sheets, shows as a black cell.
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
    // The line sits three pixels in from each side and two down. The name is elided to that width,
    // so a long name ends in an ellipsis instead of running into the next cell.
    const QRect line = r.adjusted(3, 2, -3, 0);
    const QString shown = p.fontMetrics().elidedText(name, Qt::ElideRight, line.width());
    p.setPen(Qt::black);
    // The shadow is the same text one pixel down and to the right, painted first so the white text
    // lands on top.
    p.drawText(line.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop, shown);
    p.setPen(Qt::white);
    p.drawText(line, Qt::AlignHCenter | Qt::AlignTop, shown);
}

void AtlasCanvas::drawBlank(QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(BlankColour));
    p.setPen(QPen(QColor(SeamColour), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Shrunk by one on the right and bottom, because drawRect with a 1-pixel pen covers one pixel
    // past the width and height.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    QFont f = font();
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace halvora
