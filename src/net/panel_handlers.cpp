/*
 * Builds the text of the trade, spell and statistics panels from server messages and hands it to
 * PanelUi. RegisterPanelHandlers registers three handlers with the dispatcher. Each one reads its
 * message's fields, turns numbers into names through the item, shop and spell tables of
 * ClientState, and calls one PanelUi method. The spells handler also copies the list into the
 * local player's record. TradeRowText and SpellRowText are the row builders those handlers use.
 */
#include "panel_handlers.h"
#include "data/fixed_text.h"
#include "data/latin1.h"
#include "numeric.h"

namespace halvora {

namespace {

// Names of numbers that name nothing read as empty rather than failing the row.
QString ItemName(const ClientState& s, int n) {
    // A null record, as when the number names no entry, gives an empty name; the name is trimmed
    // so padding blanks do not show inside the row.
    const ItemRecord* item = s.ItemTable.at(n);
    return item ? item->Name.trimmed() : QString();
}

QString ShopName(const ClientState& s, int n) {
    const ShopRecord* shop = s.ShopTable.at(n);
    return shop ? shop->Name.trimmed() : QString();
}

QString SpellName(const ClientState& s, int n) {
    const SpellRecord* spell = s.SpellTable.at(n);
    return spell ? spell->Name.trimmed() : QString();
}

// A number shown as the server sent it, fraction included ("2.5"); whole values without one.
QString Decimal(double v) {
    // Fifteen significant digits in 'g' form: 2.5 gives "2.5" and 3.0 gives "3".
    return QString::number(v, 'g', 15);
}

// Field 2 of "trade" is compared with its fraction: only exactly 1 repairs.
constexpr double RepairsFlag = 1;
constexpr int FirstTradeField = 3;
constexpr int TradeFieldsPerLine = 4;

// Fields of "picrstats" shown as their text, and those shown as a number (with "%" or not).
enum class StatShown { Number, Text, Percent };
// Indexed by field number minus one and kept in the caption order of StatsView, so a new field
// needs an entry at the same position here.
constexpr std::array<StatShown, StatsFieldCount> StatFields = {
    StatShown::Number, StatShown::Number, StatShown::Text,    StatShown::Text,
    StatShown::Text,   StatShown::Text,   StatShown::Percent, StatShown::Percent};

} // namespace

QString TradeRowText(const ClientState& s, int shop, const TradeOffer& line) {
    if (line.isEmpty())
        return {};
    // Concatenated, not .arg(): a name holding "%1" must stay as it is.
    return QStringLiteral("Give ") + ShopName(s, shop) + QLatin1Char(' ') +
           QString::number(line.GiveValue) + QLatin1Char(' ') + ItemName(s, line.GiveItem) +
           QStringLiteral(" for ") + QString::number(line.GetValue) + QLatin1Char(' ') +
           ItemName(s, line.GetItem);
}

QString SpellRowText(const ClientState& s, int entry, int spell) {
    if (spell == 0)
        return Latin1(FreeSpellSlotText);
    // Entry 3 holding a known spell gives "3: " followed by its trimmed name.
    return QString::number(entry) + QStringLiteral(": ") + SpellName(s, spell);
}

void RegisterPanelHandlers(Dispatcher& d, ClientState& state, PanelUi& ui) {
    d.registerHandler("trade", [&state, &ui](const MessageReader& r) {
        TradeView view;
        view.shop = r.i32(1);
        // Field 2 is read as a number with its fraction, so 1 turns repairs on while 1.5 or 2
        // leave it off.
        view.repairs = ReadNumber(r.raw(2)) == RepairsFlag;
        std::array<TradeOffer, TradeLineCount> lines{};
        for (int t = 0; t < TradeLineCount; ++t) {
            const int m = FirstTradeField + TradeFieldsPerLine * t;
            lines[static_cast<std::size_t>(t)] = {r.i32(m), r.i32(m + 1), r.i32(m + 2),
                                                  r.i32(m + 3)};
        }
        // Empty lines are dropped, so rows can be fewer than TradeLineCount.
        for (const TradeOffer& line : lines)
            if (!line.isEmpty())
                view.rows << TradeRowText(state, view.shop, line);
        ui.showTrade(view);
    });

    d.registerHandler("spells", [&state, &ui](const MessageReader& r) {
        // Sized one larger so indices match the 1-based field numbers, leaving element 0 unused;
        // every field is read before the player record is touched.
        std::array<std::int16_t, SpellListSize + 1> spells{};
        for (int i = 1; i <= SpellListSize; ++i)
            spells[static_cast<std::size_t>(i)] = r.i16(i);
        QStringList rows;
        PlayerRecord* me = state.localPlayer();
        for (int i = 1; i <= SpellListSize; ++i) {
            const std::int16_t n = spells[static_cast<std::size_t>(i)];
            // Without a local player the list is still shown, only not stored.
            if (me)
                me->Spells[static_cast<std::size_t>(i)] = n;
            rows << SpellRowText(state, i, n);
        }
        ui.showSpells(rows);
    });

    d.registerHandler(StatsAnswerName, [&ui](const MessageReader& r) {
        StatsView view;
        for (int f = 1; f <= StatsFieldCount; ++f) {
            QString& caption = view[static_cast<std::size_t>(f - 1)];
            switch (StatFields[static_cast<std::size_t>(f - 1)]) {
            case StatShown::Text:
                caption = r.text(f);
                break;
            case StatShown::Number:
                caption = Decimal(r.dbl(f));
                break;
            case StatShown::Percent:
                // A percent field of 12.5 shows as "12.5%".
                caption = Decimal(r.dbl(f)) + Latin1(PercentSuffix);
                break;
            }
        }
        ui.showStats(view);
    });
}

} // namespace halvora
