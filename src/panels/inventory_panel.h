#pragma once
// The inventory panel `picInventory2` of the game window: the grid of the 50 slots, the hidden
// selection list `lstInv`, the description of the selected slot, Use and Drop, and the
// equipment view of the ten worn slots.
#include "data/client_state.h"
#include "panel_rules.h"
#include <QFrame>
#include <QTimer>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace halvora {

class InventoryGrid;

class InventoryPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int VisInvTimerMs = 250;

    InventoryPanel(ClientState& state, PanelSend send, QWidget* parent = nullptr);

    // The game has begun: the item sheet is loaded and the grid redraws every 250 ms.
    void enterWorld(const QImage* itemSheet);

    // Rebuilds the 50 rows and redraws the equipment view; the selected row stays (the first
    // when none was selected).
    void UpdateInventoryList();
    // Redraws the equipment view and describes the selected slot.
    void UpdateVisInv();
    void DescribeInventorySlot(int slot);

    void open();     // picInventory, "/inv"
    void useItem();  // Use Item, a double click, F3
    void dropItem(); // Drop Item, F5
    void toggleEquipment();

    int selectedSlot() const; // 1..50, 0 when no row is selected
    void selectCell(int k);   // a click on cell k
    QListWidget& list() { return *list_; }
    InventoryGrid& grid() { return *grid_; }
    QTimer& visInvTimer() { return timer_; }
    bool equipmentShown() const;

signals:
    // Drop Item on currency: the drop-amount dialog is to open for the slot.
    void dropCurrency(int slot);

private:
    QImage itemPicture(int slot) const;

    ClientState& state_;
    PanelSend send_;
    const QImage* sheet_ = nullptr;
    InventoryGrid* grid_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* picture_ = nullptr; // picInv2
    QLabel* name_ = nullptr;    // IName
    QWidget* equipment_ = nullptr;
    std::array<QLabel*, EquipmentSlotCount> wornPictures_{};
    std::array<QLabel*, EquipmentSlotCount> wornCaptions_{};
    QTimer timer_; // VisInvTimer
};

} // namespace halvora
