#pragma once
// The tile picker: `picBack`, a window of 7 x 7 cells onto `picBackSelect`, which holds the
// whole tile sheet and is moved up and down by whole rows; and `picSelect`, the chosen cell.
// Both draw the sheet pixel for pixel at the play screen's scale.
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace halvora {

inline constexpr int PaletteColumns = 7;
inline constexpr int PaletteVisibleRows = 7;

// picBackSelect. Positions it reports are pixels of the tile sheet picture, whatever the scale.
class PaletteSheet final : public QWidget {
    Q_OBJECT
public:
    explicit PaletteSheet(QWidget* parent);
    void setSheet(const QImage& sheet, int scale);
    void setSelected(QPoint cell);
    int rows() const;

signals:
    void mouseDown(Qt::MouseButtons buttons, QPoint sheetPixel);
    void mouseMoved(Qt::MouseButtons buttons, QPoint sheetPixel);
    void hovered(int tileNumber); // -1 when the pointer left

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QPoint sheetPixel(QPointF pos) const;
    QImage sheet_;
    QPixmap shown_;
    int scale_ = 1;
    QPoint selected_;
};

// picBack: clips the sheet and turns the wheel into rows of the scroll bar.
class PaletteWindow final : public QWidget {
    Q_OBJECT
public:
    explicit PaletteWindow(QWidget* parent);
    PaletteSheet& sheet() { return *sheet_; }
    void setScale(int scale);
    // ScrollPalette: the top row shown.
    void scrollTo(int row);

signals:
    void wheelRows(int rows);

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    PaletteSheet* sheet_;
    int scale_ = 1;
    int row_ = 0;
};

// picSelect: the chosen cell.
class SelectedCell final : public QWidget {
    Q_OBJECT
public:
    explicit SelectedCell(QWidget* parent);
    void show(const QImage& sheet, QPoint cell, int scale);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage cell_;
    int scale_ = 1;
};

} // namespace halvora
