// Trade, spell-list and statistics messages against a fresh state and a recording interface.
#include "data/client_state.h"
#include "hostile_messages.h"
#include "net/panel_handlers.h"
#include "support/message_bytes.h"
#include <gtest/gtest.h>
#include <vector>

namespace halvora {
namespace {

// Keeps each view the handlers pass to the panels, in call order, so a test can check both how
// many were shown and what they held.
struct RecordingPanelUi : PanelUi {
    std::vector<TradeView> trades;
    std::vector<QStringList> spells;
    std::vector<StatsView> stats;
    void showTrade(const TradeView& t) override { trades.push_back(t); }
    void showSpells(const QStringList& rows) override { spells.push_back(rows); }
    void showStats(const StatsView& s) override { stats.push_back(s); }
};

class PanelHandlers : public ::testing::Test {
protected:
    // Player 3 is the local player so the spell list has somewhere to go. Shop 2 and items 5, 7
    // and 9 get names for the trade rows, and item 9 is padded with spaces to show that names are
    // trimmed.
    PanelHandlers() {
        state.LocalPlayer = 3;
        state.SetPlayerName(3, QStringLiteral("Me"));
        state.ShopTable[2].Name.assign(std::string_view("Smith"));
        state.ItemTable[5].Name.assign(std::string_view("Gold"));
        state.ItemTable[7].Name.assign(std::string_view("Sword"));
        state.ItemTable[9].Name.assign(std::string_view("  Shield  "));
        state.SpellTable[3].Name.assign(std::string_view("Fireball"));
        RegisterPanelHandlers(dispatcher, state, ui);
    }
    // "trade" for shop 2 with the repair flag and eight lines, each four fields.
    void Trade(const QByteArray& repair, std::vector<std::array<QByteArray, 4>> lines) {
        // The message is the shop number 2, the repair flag, then TradeLineCount lines of four
        // fields.
        QByteArray m = MessageBytes({"trade", "2", repair});
        // Lines a test leaves out are filled with all-zero lines, which the handler shows no row
        // for, so a test gives only the lines it needs.
        lines.resize(TradeLineCount, {"0", "0", "0", "0"});
        for (const auto& line : lines)
            for (const QByteArray& f : line)
                m += f + '\0';
        dispatcher.handleMessage(m);
    }

    ClientState state;
    RecordingPanelUi ui;
    Dispatcher dispatcher;
};

TEST_F(PanelHandlers, TradeRowsSkipEmptyLinesAndNameTheShop) {
    // Line 1 empty, line 2 set, line 3 with a give item of 0, line 4 set.
    Trade("1", {{"0", "0", "0", "0"},
                {"5", "10", "7", "1"},
                {"0", "3", "7", "1"},
                {"9", "250", "5", "-2"}});
    ASSERT_EQ(ui.trades.size(), 1u);
    EXPECT_TRUE(ui.trades[0].repairs);
    EXPECT_EQ(ui.trades[0].rows,
              QStringList({"Give Smith 10 Gold for 1 Sword", "Give Smith 250 Shield for -2 Gold"}));
}

TEST_F(PanelHandlers, OnlyARepairFlagOfExactlyOneShowsFixItem) {
    // The flag is read as a number and must equal 1, so "1.0" counts while "1.5", "2" and text do
    // not.
    const std::pair<QByteArray, bool> cases[] = {{"1", true},   {"0", false},   {"2", false},
                                                 {"1.0", true}, {"1.5", false}, {"x", false}};
    for (const auto& [flag, repairs] : cases) {
        Trade(flag, {{"5", "1", "7", "1"}});
        EXPECT_EQ(ui.trades.back().repairs, repairs) << flag.toStdString();
    }
}

// With every line empty the trade window is still shown, with no rows.
TEST_F(PanelHandlers, TradeWithNoLinesShowsAnEmptyList) {
    Trade("0", {});
    ASSERT_EQ(ui.trades.size(), 1u);
    EXPECT_TRUE(ui.trades[0].rows.isEmpty());
}

// An item name holding %1 and %2 must appear verbatim, so names are not run through placeholder
// substitution.
TEST_F(PanelHandlers, NamesAreNotTakenAsPlaceholders) {
    state.ItemTable[5].Name.assign(std::string_view("%2 of %1"));
    Trade("0", {{"5", "1", "7", "1"}});
    EXPECT_EQ(ui.trades[0].rows, QStringList({"Give Smith 1 %2 of %1 for 1 Sword"}));
}

TEST_F(PanelHandlers, SpellsListsEveryEntryAndStoresTheNumbers) {
    // The first spell number follows the message name; the loop adds the rest up to SpellListSize,
    // with 600 in position 20.
    QByteArray m = MessageBytes({"spells", "3"});
    for (int i = 2; i <= SpellListSize; ++i)
        m += QByteArray(i == 20 ? "600" : "0") + '\0';
    dispatcher.handleMessage(m);
    ASSERT_EQ(ui.spells.size(), 1u);
    const QStringList& rows = ui.spells[0];
    ASSERT_EQ(rows.size(), 20);
    // Slots holding 0 show the free-slot line. A number with no spell in the table still shows its
    // position, followed by an empty name.
    EXPECT_EQ(rows[0], "1: Fireball");
    for (int i = 1; i < 19; ++i)
        EXPECT_EQ(rows[i], "<free spells slot>");
    EXPECT_EQ(rows[19], "20: "); // a number that names no spell
    // The numbers are stored from index 1, in the order they arrived.
    EXPECT_EQ(state.player(3)->Spells[1], 3);
    EXPECT_EQ(state.player(3)->Spells[20], 600);
}

// Only the last two fields get a percent sign. "x7" in the second field and "none" in the eighth
// show as 0, while the text in the third and fourth fields and the 2.5 in the seventh are shown as
// sent.
TEST_F(PanelHandlers, PicrstatsShowsNumbersTextsAndPercentages) {
    dispatcher.handleMessage(
        MessageBytes({"picrstats", "12", "340", "9", "7", "0", "5", "5", "4"}));
    dispatcher.handleMessage(
        MessageBytes({"picrstats", "2.5", "x7", "10 (+2)", "abc", "3", "4", "2.5", "none"}));
    ASSERT_EQ(ui.stats.size(), 2u);
    const StatsView plain = {"12", "340", "9", "7", "0", "5", "5%", "4%"};
    const StatsView mixed = {"2.5", "0", "10 (+2)", "abc", "3", "4", "2.5%", "0%"};
    EXPECT_EQ(ui.stats[0], plain);
    EXPECT_EQ(ui.stats[1], mixed);
}

// Each message is cut short; none reaches the interface and spell slot 1 stays 0.
TEST_F(PanelHandlers, ShortMessagesAreRefusedWhole) {
    dispatcher.handleMessage(MessageBytes({"picrstats", "1", "2", "3"}));
    dispatcher.handleMessage(MessageBytes({"spells", "1", "2"}));
    dispatcher.handleMessage(MessageBytes({"trade", "2", "1", "5", "1", "7"}));
    EXPECT_TRUE(ui.stats.empty());
    EXPECT_TRUE(ui.spells.empty());
    EXPECT_TRUE(ui.trades.empty());
    EXPECT_EQ(state.player(3)->Spells[1], 0);
}

// The same hostile values go in once with no local player and once with player 3, so the spell
// handler meets both cases.
TEST_F(PanelHandlers, HostileFieldsNeverCrash) {
    const char* const names[] = {"trade", "spells", "picrstats"};
    const QByteArray values[] = {"0",     "-1",   "1",     "255",   "256",        "1000", "1001",
                                 "65536", "-1e9", "1e308", "1e999", "&HFFFFFFFF", "",     "abc"};
    state.LocalPlayer = 0; // no local player: the spell numbers have nowhere to go
    FeedHostileMessages(dispatcher, names, values, 7, 300, 40);
    state.LocalPlayer = 3;
    FeedHostileMessages(dispatcher, names, values, 8, 300, 40);
    SUCCEED();
}

} // namespace
} // namespace halvora
