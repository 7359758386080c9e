/*
 * Draws the tile sheet and the chosen tile, both enlarged by a whole-number scale, and turns mouse
 * input on the sheet into positions in sheet pixels. PaletteWindow is a fixed square that clips
 * its child PaletteSheet and scrolls by moving that child up by whole rows. Wheel turns are only
 * reported as wheelRows; the owner applies them through scrollTo. setSheet sets the scale used for
 * drawing the sheet and for mapping mouse positions back to sheet pixels.
 */
#include "palette_view.h"
#include "data/constants.h"
#include "game/ui_scale.h"
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace halvora {

namespace {
constexpr int SheetWidth = PaletteColumns * TilePixels; // 224
const QColor SelectionColor(255, 220, 64);
} // namespace

PaletteSheet::PaletteSheet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picBackSelect"));
    MarkScalesItself(this); // sized by the play screen's scale
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaletteSheet::setSheet(const QImage& sheet, int scale) {
    // Only the leftmost SheetWidth pixels are kept, so a wider picture is cut to seven cells
    // across.
    sheet_ = sheet.copy(0, 0, SheetWidth, sheet.height());
    scale_ = scale;
    // Nearest neighbour: every sheet pixel becomes a square of scale x scale.
    shown_ = sheet_.isNull()
                 ? QPixmap()
                 : QPixmap::fromImage(sheet_.scaled(sheet_.size() * scale, Qt::IgnoreAspectRatio,
                                                    Qt::FastTransformation));
    // The height is at least one tile, so an empty sheet still gives a strip one cell high.
    setFixedSize(SheetWidth * scale, std::max(sheet_.height(), TilePixels) * scale);
    update();
}

void PaletteSheet::setSelected(QPoint cell) {
    selected_ = cell;
    update();
}

int PaletteSheet::rows() const {
    // A partial row at the bottom of the picture is not counted.
    return sheet_.height() / TilePixels;
}

QPoint PaletteSheet::sheetPixel(QPointF pos) const {
    // Integer division: at scale 3, widget x 100 is sheet pixel 33.
    return {static_cast<int>(pos.x()) / scale_, static_cast<int>(pos.y()) / scale_};
}

void PaletteSheet::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so the black fill covers
    // everything past the pixmap.
    p.fillRect(e->rect(), Qt::black);
    p.drawPixmap(e->rect(), shown_, e->rect());
    const int cell = TilePixels * scale_;
    const QRect r(selected_.x() * cell, selected_.y() * cell, cell, cell);
    p.setPen(QPen(SelectionColor, scale_));
    // The pen, scale pixels wide, is centred on the rectangle's edge; the inset keeps it inside
    // the cell. At scale 3 the rectangle shrinks by 1 at the top and left and by 2 at the bottom
    // and right.
    p.drawRect(r.adjusted(scale_ / 2, scale_ / 2, -(scale_ + 1) / 2, -(scale_ + 1) / 2));
}

void PaletteSheet::mousePressEvent(QMouseEvent* e) {
    // The button just pressed, whatever else is held.
    emit mouseDown(e->button(), sheetPixel(e->position()));
}

void PaletteSheet::mouseMoveEvent(QMouseEvent* e) {
    const QPoint px = sheetPixel(e->position());
    // With 32-pixel tiles (224 / 7), sheet pixel (40, 70) is row 2, column 1, so tile 2 * 7 + 1 =
    // 15. Pixels below the picture report -1.
    if (rect().contains(e->position().toPoint()) && px.y() < sheet_.height())
        emit hovered((px.y() / TilePixels) * PaletteColumns + px.x() / TilePixels);
    else
        emit hovered(-1);
    // Moves are reported only while a button is held and the pointer is inside the widget.
    if (e->buttons() != Qt::NoButton && rect().contains(e->position().toPoint()))
        emit mouseMoved(e->buttons(), px);
}

void PaletteSheet::leaveEvent(QEvent* e) {
    emit hovered(-1);
    QWidget::leaveEvent(e);
}

PaletteWindow::PaletteWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picBack"));
    MarkScalesItself(this);
    sheet_ = new PaletteSheet(this);
    setScale(1);
}

void PaletteWindow::setScale(int scale) {
    scale_ = scale;
    // The window is always square, seven cells on each side, so seven rows show at once.
    const int side = PaletteColumns * TilePixels * scale;
    setFixedSize(side, side);
    // Re-applies the current top row at the new scale.
    scrollTo(row_);
}

void PaletteWindow::scrollTo(int row) {
    row_ = row;
    // Moves the sheet up by the height of those rows in widget pixels; the window clips whatever
    // lies above its top.
    sheet_->move(0, -row * TilePixels * scale_);
}

void PaletteWindow::wheelEvent(QWheelEvent* e) {
    // 120 units make one standard wheel notch, and smaller deltas round to zero and are dropped.
    // Each notch is three rows, and turning the wheel down (negative y) gives positive rows.
    const int notches = e->angleDelta().y() / 120;
    if (notches != 0)
        emit wheelRows(-notches * 3);
    e->accept();
}

SelectedCell::SelectedCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picSelect"));
    MarkScalesItself(this);
    setFixedSize(TilePixels, TilePixels);
}

void SelectedCell::show(const QImage& sheet, QPoint cell, int scale) {
    // Cuts the cell out of the full sheet picture, counted in cells.
    cell_ = sheet.copy(cell.x() * TilePixels, cell.y() * TilePixels, TilePixels, TilePixels);
    scale_ = scale;
    setFixedSize(TilePixels * scale, TilePixels * scale);
    update();
}

void SelectedCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(rect(), cell_);
}

} // namespace halvora
