/*
 * Builds the game window's side panels and dialogs, wires them to the window's side buttons, the
 * play screen's key hooks and the panel message handlers, and opens each dialog on demand. The
 * constructor puts the four side panels into a Dock that keeps itself pinned to the play screen's
 * top-right corner, then fills the session's PlayHooks and inventory updater with lambdas that
 * capture this. The destructor empties those hooks and the updater so the session cannot call into
 * a destroyed object. Dialogs are held by QPointer, so a deleted one reads as null and the next
 * request makes a new one.
 */
#include "panels.h"
#include "admin_panel.h"
#include "atlas_window.h"
#include "dialogs.h"
#include "frontend/beside_window.h"
#include "game/game_session.h"
#include "game/play_screen.h"
#include "inventory_panel.h"
#include "net/requests.h"
#include "options_window.h"
#include "panel_widgets.h"
#include "spells_stats_panels.h"
#include <QEvent>
#include <QHBoxLayout>

namespace halvora {

// The side panels in a row along the top-right edge of the play screen, over the map; the row
// is as large as the panels shown, so with none shown it takes no clicks.
class Panels::Dock final : public QWidget {
public:
    // The dock is a child of the window, not of the screen, and watches the screen through an
    // event filter so it follows the screen's moves and resizes.
    Dock(QWidget& screen, QWidget* window) : QWidget(window), screen_(screen) {
        setObjectName(QStringLiteral("panelDock"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // With a fixed-size constraint the layout resizes the dock whenever a panel shows or
        // hides; that resize reaches resizeEvent, which anchors the right edge again.
        row->setSizeConstraint(QLayout::SetFixedSize);
        screen_.installEventFilter(this);
    }
    void add(QWidget* panel) {
        static_cast<QHBoxLayout*>(layout())->addWidget(panel, 0, Qt::AlignTop);
    }
    void place() {
        const QRect s = screen_.geometry();
        // Example: a screen spanning x 0 to 799 and a dock 300 wide gives x = 800 - 300 = 500, so
        // the two right edges meet; a dock wider than the screen is held at 0.
        move(std::max(0, s.right() + 1 - width()), s.top());
        // Raised on every placement so it stays above the map it overlaps.
        raise();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
            place();
        // Returning false lets the screen still handle its own resize and move events.
        return false;
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        place();
    }

private:
    QWidget& screen_;
};

Panels::Panels(ClientState& state, Dispatcher& dispatcher, const Clock& clock, GameSession& game,
               PanelSend send, QObject* parent)
    : QObject(parent), state_(state), game_(game), send_(std::move(send)) {
    GameWindow& window = game_.window();
    // Panels that report in chat write to the game window's chat through this.
    const PanelChat chat = [&window](const QString& text, int colour) {
        window.appendChat(text, colour);
    };
    dock_ = new Dock(window.screen(), &window);
    admin_ = new AdminPanel(state_, send_, chat, dock_);
    spells_ = new SpellsPanel(state_, clock, send_, chat, dock_);
    stats_ = new StatsPanel(dock_);
    inventory_ = new InventoryPanel(state_, send_, dock_);
    // The order of this list is the left-to-right order of the panels in the row.
    for (QWidget* panel : {static_cast<QWidget*>(admin_), static_cast<QWidget*>(spells_),
                           static_cast<QWidget*>(stats_), static_cast<QWidget*>(inventory_)})
        dock_->add(panel);
    // The first placement; later ones come from the event filter and resizeEvent.
    dock_->place();

    // The handlers reach this object as its PanelUi for the trade, spells and statistics messages.
    RegisterPanelHandlers(dispatcher, state_, *this);
    connect(&window, &GameWindow::sideButtonClicked, this, &Panels::sideButton);
    connect(inventory_, &InventoryPanel::dropCurrency, this, &Panels::openDrop);
    game_.setInventoryListUpdater([this] {
        inventory_->UpdateInventoryList();
        if (drop_)
            drop_->RefreshDropAmount(); // its "n/held" and its clamp follow what is held now
    });

    PlayHooks& hooks = game_.playHooks();
    // These lambdas capture this; the destructor clears each one.
    hooks.inventoryVisible = [this] { return !inventory_->isHidden(); };
    hooks.showInventory = [this] { inventory_->open(); };
    hooks.showTraining = [this] { openTraining(); };
    hooks.toggleAdmin = [this] { admin_->toggle(); };
    hooks.useItem = [this] { inventory_->useItem(); };
    hooks.dropItem = [this] { inventory_->dropItem(); };
    hooks.toggleAtlas = [this] { toggleAtlas(); };
    hooks.showStatistics = [this] {
        stats_->show();
        stats_->raise();
        spells_->hide(); // as the side button does: one of the two at a time
    };
    // A hidden or never-opened atlas is left alone when a map completes.
    connect(&game_, &GameSession::mapCompleted, this, [this](int) {
        if (atlas_ && atlas_->isVisible())
            atlas_->refresh();
    });
}

Panels::~Panels() {
    // Parented to the game window, it would otherwise outlive this object; data() is null when it
    // was never made, and deleting null does nothing.
    delete atlas_.data(); // it asks this object for the current map
    PlayHooks& hooks = game_.playHooks();
    hooks.inventoryVisible = {};
    hooks.showInventory = hooks.showTraining = hooks.toggleAdmin = {};
    hooks.useItem = hooks.dropItem = hooks.toggleAtlas = hooks.showStatistics = {};
    game_.setInventoryListUpdater({});
}

TradeDialog* Panels::tradeDialog() const {
    return trade_;
}
TrainingDialog* Panels::trainingDialog() const {
    return training_;
}
DropDialog* Panels::dropDialog() const {
    return drop_;
}
OptionsWindow* Panels::optionsWindow() const {
    return options_;
}
AtlasWindow* Panels::atlasWindow() const {
    return atlas_;
}

void Panels::enterWorld() {
    // Nothing happens while the session has no sheets.
    if (const Sheets* sheets = game_.sheets())
        inventory_->enterWorld(&sheets->items.opaque);
}

// The name is the object name of the clicked side button; any other name does nothing.
void Panels::sideButton(const QString& name) {
    if (name == QLatin1String("picInventory")) {
        inventory_->open();
    } else if (name == QLatin1String("picSpells")) {
        send_(req::Spells()); // the panel shows when the list arrives
        stats_->hide();
    } else if (name == QLatin1String("picStats")) {
        send_(req::GetStats());
        // Toggles the panel: shown when hidden, hidden when shown, while the request goes out both
        // times.
        stats_->setVisible(stats_->isHidden());
        spells_->hide();
    } else if (name == QLatin1String("picTrain")) {
        openTraining();
    } else if (name == QLatin1String("picTrade")) {
        send_(req::Trade()); // the window opens when the shop answers
    } else if (name == QLatin1String("picOptions")) {
        openOptions();
    } else if (name == QLatin1String("picAtlas")) {
        toggleAtlas();
    }
}

void Panels::showTrade(const TradeView& trade) {
    // A trade answer while the dialog is open refreshes that dialog instead of opening a second
    // one.
    if (trade_) {
        trade_->setTrade(trade);
        trade_->raise();
        return;
    }
    trade_ = new TradeDialog(state_, send_, &game_.window());
    trade_->setTrade(trade);
    ShowGameDialog(trade_);
}

void Panels::showSpells(const QStringList& rows) {
    spells_->showSpells(rows);
}

void Panels::showStats(const StatsView& stats) {
    stats_->showStats(stats);
}

void Panels::openTraining() {
    if (training_) {
        training_->raise();
        return;
    }
    training_ = new TrainingDialog(send_, &game_.window());
    ShowGameDialog(training_);
}

void Panels::openOptions() {
    // Made once with its companion BesideWindow; ShowOptionsWindow runs on every call.
    if (!options_) {
        options_ = new OptionsWindow(game_, &game_.window());
        new BesideWindow(options_, &game_.window());
    }
    ShowOptionsWindow(options_);
}

void Panels::toggleAtlas() {
    if (!atlas_)
        atlas_ = new AtlasWindow(
            state_, game_.paths(), game_.sheets(),
            [this] {
                const int map = game_.currentMapNumber();
                // A current map number of 0 falls back to the local player's map in the client
                // state.
                return map != 0 ? map : state_.GetPlayerMap(state_.LocalPlayer);
            },
            &game_.window());
    // Kept while hidden: it opens again where the player left it.
    atlas_->setVisible(!atlas_->isVisible());
}

void Panels::openDrop(int slot) {
    // Only one drop dialog at a time: a request while one is open is ignored, even for another
    // slot.
    if (drop_)
        return;
    drop_ = new DropDialog(state_, slot, send_, &game_.window());
    ShowGameDialog(drop_);
}

} // namespace halvora
