/*
 * Draws the 50 inventory cells from an offscreen surface that holds one 32-pixel picture per cell
 * with no gaps, and paints that surface scaled into the widget with a gap around each cell. redraw
 * compares each cell's wanted state (picture number, currency amount, currency flag) with the
 * cached shown_ entry, copies from the item sheet only where they differ, then asks for one
 * repaint. paintEvent reads only surface_ and shown_, so a newly set sheet shows only after the
 * next redraw. Clicks and tooltips map widget points to cells through cellRect, which also applies
 * the scale k_.
 */
#include "inventory_grid.h"
#include "game/blit.h"
#include "inventory_texts.h"
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

namespace halvora {

namespace {

constexpr QRgb EmptyCell = qRgb(0, 0, 0);
// The distance from one cell's start to the next, in unscaled pixels: 32 + 2 = 34.
constexpr int Pitch = InventoryGrid::CellPixels + InventoryGrid::Gap;

} // namespace

InventoryGrid::InventoryGrid(const ClientState& state, QWidget* parent)
    : QWidget(parent), state_(state),
      surface_(Columns * CellPixels, Rows * CellPixels, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("picInv"));
    setFixedSize(sizeHint());
    setMouseTracking(true);
    surface_.fill(EmptyCell);
}

QSize InventoryGrid::sizeHint() const {
    // A gap before every cell plus one trailing gap: 5 * 34 + 2 = 172 by 10 * 34 + 2 = 342, then
    // multiplied by the scale.
    return QSize(Columns * Pitch + Gap, Rows * Pitch + Gap) * k_;
}

void InventoryGrid::setUiScale(int k) {
    // Scales below 1 are treated as 1, and the fixed size follows so the layout reserves
    // whole-pixel blocks.
    k_ = std::max(1, k);
    setFixedSize(sizeHint());
    update();
}

QRect InventoryGrid::cellRect(int k) const {
    // Cell k is at column k % 5, row k / 5; for example k = 7 gives column 2, row 1, at (2 + 68, 2
    // + 34) = (70, 36) before scaling.
    const QPoint at(Gap + (k % Columns) * Pitch, Gap + (k / Columns) * Pitch);
    return {at * k_, QSize(CellPixels, CellPixels) * k_};
}

// A linear search over the 50 rectangles; a point in a gap or outside the grid gives -1.
int InventoryGrid::cellAt(QPoint p) const {
    for (int k = 0; k < Cells; ++k)
        if (cellRect(k).contains(p))
            return k;
    return -1;
}

InventoryGrid::Shown InventoryGrid::wanted(int k) const {
    const int slot = k + 1;
    const ItemRecord* item = SlotItem(state_, slot);
    // A picture whose cell lies outside the sheet cannot be drawn: the cell stays empty.
    if (!item || !sheet_ || item->Pic < 0 ||
        (static_cast<long long>(item->Pic) + 1) * CellPixels > sheet_->height() ||
        sheet_->width() < CellPixels)
        return {};
    // Only currency carries an amount, so a count change on any other item never makes its cell
    // differ from shown_.
    const bool currency = item->Kind == ItemCurrency;
    return {item->Pic, currency ? SlotAmount(state_, slot) : 0, currency};
}

void InventoryGrid::drawCell(int k, const Shown& s) {
    // Surface coordinates have neither gaps nor scale, unlike cellRect.
    const int x = (k % Columns) * CellPixels;
    const int y = (k / Columns) * CellPixels;
    if (s.picture < 0)
        FillBox(surface_, x, y, x + CellPixels, y + CellPixels, EmptyCell);
    else
        CopyOpaque(surface_, x, y, *sheet_, 0, s.picture * CellPixels, CellPixels, CellPixels);
    // Recording the state only after drawing keeps shown_ equal to what the surface holds, which
    // redraw relies on to skip unchanged cells.
    shown_[static_cast<std::size_t>(k)] = s;
}

void InventoryGrid::redraw() {
    // At most one whole-widget update per tick, and none when nothing changed.
    bool changed = false;
    for (int k = 0; k < Cells; ++k) {
        const Shown s = wanted(k);
        if (s == shown_[static_cast<std::size_t>(k)])
            continue;
        drawCell(k, s);
        changed = true;
    }
    if (changed)
        update();
}

void InventoryGrid::clearCell(int k) {
    if (k < 0 || k >= Cells)
        return;
    // The empty state is recorded too, so if the slot still holds an item the next redraw sees a
    // difference and draws the picture back.
    drawCell(k, {});
    // Only this cell's rectangle is repainted.
    update(cellRect(k));
}

void InventoryGrid::setSelected(int k) {
    if (k == selected_)
        return;
    selected_ = k;
    update();
}

bool InventoryGrid::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        // Both branches return true, so QWidget's own tooltip handling never runs for the grid.
        auto* help = static_cast<QHelpEvent*>(e);
        const int k = cellAt(help->pos());
        const QString tip = k >= 0 ? ItemToolTip(state_, k + 1) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, cellRect(k));
        return true;
    }
    return QWidget::event(e);
}

namespace {

// The amount in the bottom-right corner of a cell, light with a dark outline, so it reads on
// any picture (yellow coins included).
void DrawAmount(QPainter& p, const QRect& cell, const QString& amount, int k) {
    // The text is right-aligned k device pixels inside the cell, with its baseline raised by the
    // descent so descenders stay inside the cell.
    const QFontMetrics metrics(p.font());
    const QPointF baseline(cell.right() - k - metrics.horizontalAdvance(amount),
                           cell.bottom() - metrics.descent());
    QPainterPath path;
    path.addText(baseline, p.font(), amount);
    // save and restore keep antialiasing from applying to the later cell blits.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The outline, 3k wide, is stroked first and the fill drawn over it, so only its outer half
    // shows around the letters.
    p.strokePath(path,
                 QPen(QColor(0x10, 0x0c, 0x08), 3 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, QColor(0xff, 0xf6, 0xd8));
    p.restore();
}

} // namespace

void InventoryGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // This colour is what shows in the gaps between cells.
    p.fillRect(rect(), QColor(0x4a, 0x43, 0x36));
    QFont small = font();
    small.setPixelSize(10 * k_);
    small.setBold(true);
    p.setFont(small);
    for (int k = 0; k < Cells; ++k) {
        const QRect r = cellRect(k);
        DrawSharp(
            p, r, surface_,
            QRect((k % Columns) * CellPixels, (k / Columns) * CellPixels, CellPixels, CellPixels),
            EmptyCell);
        const Shown& s = shown_[static_cast<std::size_t>(k)];
        if (s.currency)
            DrawAmount(p, r, QString::number(s.amount), k_);
    }
    // A selection of -1 or any value outside 0..49 draws no frame.
    if (selected_ >= 0 && selected_ < Cells) {
        p.setPen(QPen(QColor(0xf0, 0xc8, 0x60), 2 * k_));
        p.setBrush(Qt::NoBrush);
        // The frame grows by k to the left and top, into the gap before the cell.
        p.drawRect(cellRect(selected_).adjusted(-k_, -k_, 0, 0));
    }
}

// Only the left button chooses and uses; the others do nothing on the grid.
void InventoryGrid::mousePressEvent(QMouseEvent* e) {
    const int k = cellAt(e->position().toPoint());
    if (k >= 0 && e->button() == Qt::LeftButton)
        emit cellClicked(k);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent.
void InventoryGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const int k = cellAt(e->position().toPoint());
    if (k < 0 || e->button() != Qt::LeftButton)
        return;
    emit cellClicked(k); // the cell used is the one under the pointer
    emit cellDoubleClicked(k);
}

} // namespace halvora
