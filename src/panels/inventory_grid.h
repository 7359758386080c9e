#pragma once
// The inventory grid `picInv`: 50 cells of 32 x 32 pixels, 5 columns by 10 rows, cell k showing
// inventory slot k + 1. The pictures live in one image drawn once and redrawn by the timer tick
// only where a slot changed, so an idle tick copies, loads and allocates nothing. At the window's
// scale k every cell is 32k pixels, each picture pixel a block of whole device pixels.
#include "data/client_state.h"
#include "game/ui_scale.h"
#include <QImage>
#include <QWidget>
#include <array>

namespace halvora {

class InventoryGrid : public QWidget, public UiScaled {
    Q_OBJECT
public:
    static constexpr int Columns = 5;
    static constexpr int Rows = 10;
    static constexpr int Cells = Columns * Rows;
    static constexpr int CellPixels = 32;
    static constexpr int Gap = 2;

    InventoryGrid(const ClientState& state, QWidget* parent = nullptr);

    // The item sheet (one column of 32 x 32 pictures); nullptr draws nothing.
    void setSheet(const QImage* sheet) { sheet_ = sheet; }
    // VisInvTimer: brings every cell up to date with its slot; empty slots are cleared.
    void redraw();
    // Blanks one cell now (a dropped item stops showing at once).
    void clearCell(int k);
    // The highlighted cell, -1 for none.
    void setSelected(int k);

    QRect cellRect(int k) const;
    int cellAt(QPoint p) const; // -1 outside every cell
    // What cell k shows: the item's picture number, or -1 for nothing.
    int shownPicture(int k) const { return shown_[static_cast<std::size_t>(k)].picture; }
    const QImage& surface() const { return surface_; }
    QSize sizeHint() const override;
    void setUiScale(int k) override;

signals:
    void cellClicked(int k);
    void cellDoubleClicked(int k);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    struct Shown {
        int picture = -1;        // -1: nothing drawn
        std::int32_t amount = 0; // currency only
        bool currency = false;
        bool operator==(const Shown&) const = default;
    };
    Shown wanted(int k) const;
    void drawCell(int k, const Shown& s);

    const ClientState& state_;
    const QImage* sheet_ = nullptr;
    QImage surface_; // 5 x 10 cells without gaps
    std::array<Shown, Cells> shown_{};
    int selected_ = -1;
    int k_ = 1;
};

} // namespace halvora
