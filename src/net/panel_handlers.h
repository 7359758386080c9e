#pragma once
// The messages that fill the game's panels and dialogs: a shop's trade lines, the local
// player's spell list and the statistics read-out. The texts are made here, where they can be
// checked without a screen; the user interface only shows them.
#include "data/client_state.h"
#include "dispatcher.h"
#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

namespace halvora {

struct TradeView {
    int shop = 0;
    bool repairs = false; // the Fix Item button is shown
    QStringList rows;     // one per offered line; Deal names the row + 1
};

// The captions of the statistics panel in field order: level, TNL, strength, defense, magic,
// speed, critical hit, block.
inline constexpr int StatsFieldCount = 8;
using StatsView = std::array<QString, StatsFieldCount>;

class PanelUi {
public:
    virtual ~PanelUi() = default;
    // Fills the trade window (a second "trade" while it is open replaces its rows) and shows it.
    virtual void showTrade(const TradeView& trade) = 0;
    // Fills the spells panel and shows it.
    virtual void showSpells(const QStringList& rows) = 0;
    // Writes the statistics panel, shown or not.
    virtual void showStats(const StatsView& stats) = 0;
};

inline constexpr std::string_view FreeSpellSlotText = "<free spells slot>";
inline constexpr std::string_view PercentSuffix = "%";

// "Give Smith 10 Gold for 1 Sword"; empty when the line offers nothing.
QString TradeRowText(const ClientState& state, int shop, const TradeOffer& line);
// "1: Fireball" or "<free spells slot>".
QString SpellRowText(const ClientState& state, int entry, int spell);

// The answer to "getstats"; the connection's round trip is timed by it too.
inline constexpr std::string_view StatsAnswerName = "picrstats";

void RegisterPanelHandlers(Dispatcher& dispatcher, ClientState& state, PanelUi& ui);

} // namespace halvora
