#pragma once
// The panels and dialogs of the game window, plugged into its side buttons, its keys and the
// chat commands, and the user interface of the trade, spells and statistics messages.
#include "net/panel_handlers.h"
#include "panel_rules.h"
#include <QObject>
#include <QPointer>

class QWidget;

namespace halvora {

class AdminPanel;
class AtlasWindow;
class Dispatcher;
class DropDialog;
class GameSession;
class InventoryPanel;
class OptionsWindow;
class SpellsPanel;
class StatsPanel;
class TradeDialog;
class TrainingDialog;

class Panels final : public QObject, public PanelUi {
    Q_OBJECT
public:
    Panels(ClientState& state, Dispatcher& dispatcher, const Clock& clock, GameSession& game,
           PanelSend send, QObject* parent = nullptr);
    ~Panels() override;

    // The game has begun (after GameSession::EnterWorld): the grid gets the item sheet and its
    // timer starts.
    void enterWorld();

    // PanelUi
    void showTrade(const TradeView& trade) override;
    void showSpells(const QStringList& rows) override;
    void showStats(const StatsView& stats) override;

    void openTraining();
    void openDrop(int slot);
    void openOptions();
    // Opens the world atlas, or closes it when open.
    void toggleAtlas();

    InventoryPanel& inventory() { return *inventory_; }
    SpellsPanel& spells() { return *spells_; }
    StatsPanel& stats() { return *stats_; }
    AdminPanel& admin() { return *admin_; }
    // The dialogs while they are open.
    TradeDialog* tradeDialog() const;
    TrainingDialog* trainingDialog() const;
    DropDialog* dropDialog() const;
    OptionsWindow* optionsWindow() const;
    AtlasWindow* atlasWindow() const;

private:
    void sideButton(const QString& name);

    class Dock;
    ClientState& state_;
    GameSession& game_;
    PanelSend send_;
    Dock* dock_ = nullptr;
    InventoryPanel* inventory_ = nullptr;
    SpellsPanel* spells_ = nullptr;
    StatsPanel* stats_ = nullptr;
    AdminPanel* admin_ = nullptr;
    QPointer<TradeDialog> trade_;
    QPointer<TrainingDialog> training_;
    QPointer<DropDialog> drop_;
    QPointer<OptionsWindow> options_;
    QPointer<AtlasWindow> atlas_;
};

} // namespace halvora
