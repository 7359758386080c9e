#pragma once
// The spells panel `picPlayerSpells` (the local player's spell list and Cast) and the
// statistics panel `picLiveStats` (level, TNL and the combat statistics as the server sends
// them).
#include "net/panel_handlers.h"
#include "panel_rules.h"
#include <QFrame>
#include <array>

class QLabel;
class QListWidget;

namespace halvora {

class SpellsPanel : public QFrame {
    Q_OBJECT
public:
    SpellsPanel(ClientState& state, const Clock& clock, PanelSend send, PanelChat chat,
                QWidget* parent = nullptr);

    // The answer to "spells": the 20 rows, the first selected; the panel shows.
    void showSpells(const QStringList& rows);
    // Cast the selected entry; nothing when the list is still empty.
    void cast();
    QListWidget& list() { return *list_; }

private:
    ClientState& state_;
    const Clock& clock_;
    PanelSend send_;
    PanelChat chat_;
    QListWidget* list_ = nullptr;
};

class StatsPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatsPanel(QWidget* parent = nullptr);
    void showStats(const StatsView& stats);

private:
    std::array<QLabel*, StatsFieldCount> values_{};
};

} // namespace halvora
