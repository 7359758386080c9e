#pragma once
// The game's dialogs: training `frmTraining`, trade `frmTrade`, repair `frmFixItem` and drop
// amount `frmDrop`. Each is created when it opens, modal for the whole program without
// blocking, and deleted when it closes. Their list (or first field) takes the keyboard; Enter
// is the main button and Esc is Cancel.
#include "data/client_state.h"
#include "net/panel_handlers.h"
#include "panel_rules.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace halvora {

class TrainingDialog : public QDialog {
    Q_OBJECT
public:
    TrainingDialog(PanelSend send, QWidget* parent = nullptr);
    void train(); // "usestatpoint" with the list position 0..3; stays open
    QComboBox& stats() { return *stats_; }

private:
    PanelSend send_;
    QComboBox* stats_ = nullptr;
};

class TradeDialog : public QDialog {
    Q_OBJECT
public:
    TradeDialog(const ClientState& state, PanelSend send, QWidget* parent = nullptr);
    // Replaces the rows (a second "trade" while open names its own lines), selects the first.
    void setTrade(const TradeView& trade);
    void deal(); // "traderequest" with the selected row + 1; stays open
    void openFixItem();
    QListWidget& list() { return *list_; }

private:
    const ClientState& state_;
    PanelSend send_;
    QListWidget* list_ = nullptr;
    QPushButton* fix_ = nullptr;
};

class FixItemDialog : public QDialog {
    Q_OBJECT
public:
    FixItemDialog(const ClientState& state, PanelSend send, QWidget* parent = nullptr);
    void fix(); // "fixitem" with the selected slot; stays open
    QComboBox& items() { return *items_; }

private:
    PanelSend send_;
    QComboBox* items_ = nullptr;
};

class DropDialog : public QDialog {
    Q_OBJECT
public:
    // For the slot it was opened for, whatever is selected later.
    DropDialog(const ClientState& state, int slot, PanelSend send, QWidget* parent = nullptr);
    void step(int by);
    void RefreshDropAmount();
    void ok(); // "MAPDROPITEM" with the slot and the amount; closes
    std::int32_t DropAmount() const { return amount_; }
    int slot() const { return slot_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool stepByKey(int key);

    const ClientState& state_;
    int slot_;
    PanelSend send_;
    std::int32_t amount_ = 1;
    QLabel* amountLabel_ = nullptr;
};

} // namespace halvora
