/*
 * Tests the form conversions for the NPC, spell and shop editors. NpcToForm and FormToNpc must
 * round-trip every field, take the leading number from typed text, and pass through unchanged any
 * server values that are out of a bar's range. SpellClassRows, SpellToForm and FormToSpell build
 * the class choice from the ClientState class table. ShopItemRows, UpdateTradeLine, TradeLineRows
 * and FormToShop cover trade lines. In every editor a refused value returns an error naming its
 * control and leaves the record as it was.
 */
#include "data/client_state.h"
#include "editors/forms/npc_form.h"
#include "editors/forms/shop_form.h"
#include "editors/forms/spell_form.h"
#include <gtest/gtest.h>

using namespace halvora;

namespace {

// Drop i (1-based) gets 10·i, i+2 and 3·i, so each drop is distinct. Form drop index 2, which is
// record drop 3, therefore shows chance "30".
NpcRecord Wolf() {
    NpcRecord n;
    n.Name.assign(QStringLiteral("Wolf"));
    n.AttackSay.assign(QStringLiteral("Grr!"));
    n.Sprite = 14;
    n.SpawnSecs = 90;
    n.Behavior = NpcShopKeeper;
    n.Range = 6;
    for (int i = 1; i <= NpcDropCount; ++i)
        n.Drops[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(10 * i),
                                                static_cast<std::int16_t>(i + 2),
                                                static_cast<std::int16_t>(i * 3)};
    n.Str = 5;
    n.Def = 4;
    n.Speed = 3;
    n.Magi = 2;
    n.StartHP = 120;
    n.ExpGiven = 30;
    return n;
}

} // namespace

TEST(NpcForm, NothingChangedWritesBackEveryField) {
    const NpcRecord wolf = Wolf();
    const NpcForm f = NpcToForm(wolf);
    EXPECT_EQ(f.behavior, NpcShopKeeper); // "Shop keeper" selected
    EXPECT_EQ(f.spawnSecs, QStringLiteral("90"));
    EXPECT_EQ(f.drops[2].chance, QStringLiteral("30"));
    // The stats array holds Str, Def, Speed, Magi, StartHP and ExpGiven in that order.
    EXPECT_EQ(f.stats, (std::array<int, 6>{5, 4, 3, 2, 120, 30}));
    NpcRecord out;
    ASSERT_EQ(FormToNpc(f, out), std::nullopt);
    EXPECT_EQ(out, wolf);
}

TEST(NpcForm, TypedNumbersTakeTheirLeadingNumber) {
    NpcForm f = NpcToForm(Wolf());
    f.spawnSecs = QStringLiteral("30 seconds");
    // Each typed number is read from its leading number. "30 seconds" gives 30, " &H10" skips the
    // space and reads hex 16 into record drop 1, "-.5" gives 0, and a blank box gives 0.
    f.drops[0].chance = QStringLiteral(" &H10");
    f.drops[1].chance = QStringLiteral("-.5");
    f.drops[2].chance = QStringLiteral("  "); // blank: none
    NpcRecord out;
    ASSERT_EQ(FormToNpc(f, out), std::nullopt);
    EXPECT_EQ(out.SpawnSecs, 30);
    EXPECT_EQ(out.Drops[1].Chance, 16);
    EXPECT_EQ(out.Drops[2].Chance, 0);
    EXPECT_EQ(out.Drops[3].Chance, 0);
}

// A value the server sent outside a bar's range goes back as it came when the bar is left alone.
TEST(NpcForm, ValuesOutsideTheBarsRangesGoBackUnchanged) {
    NpcRecord wolf = Wolf();
    wolf.Drops[1].ItemNum = 300;
    wolf.Drops[2].Value = -4;
    // Sprite 700, StartHP -20 and drop item 300 lie outside the bars' ranges. The form carries
    // them as they are, so untouched bars write them back.
    wolf.Sprite = 700;
    wolf.StartHP = -20;
    const NpcForm f = NpcToForm(wolf);
    EXPECT_EQ(f.drops[0].item, 300);
    NpcRecord out;
    ASSERT_EQ(FormToNpc(f, out), std::nullopt);
    EXPECT_EQ(out, wolf);
}

TEST(NpcForm, ValuesTheRecordCannotHoldAreRefused) {
    struct Case {
        const char* control;
        void (*change)(NpcForm&);
    };
    const Case cases[] = {
        {"txtChance3", [](NpcForm& f) { f.drops[2].chance = QStringLiteral("40000"); }},
        {"txtChance", [](NpcForm& f) { f.drops[0].chance = QStringLiteral("-32769"); }},
        {"txtChance2", [](NpcForm& f) { f.drops[1].chance = QStringLiteral("often"); }},
        {"txtChance4", [](NpcForm& f) { f.drops[3].chance = QStringLiteral("-"); }},
        {"txtSpawnSecs", [](NpcForm& f) { f.spawnSecs = QStringLiteral("abc"); }},
        {"txtSpawnSecs", [](NpcForm& f) { f.spawnSecs = QStringLiteral("2147483648"); }},
        {"txtAttackSay", [](NpcForm& f) { f.attackSay = QStringLiteral("a\u00edb"); }},
        {"txtName", [](NpcForm& f) { f.name = QString(QChar(0)); }},
        {"cmbBehavior", [](NpcForm& f) { f.behavior = -1; }},
    };
    for (const Case& c : cases) {
        NpcForm f = NpcToForm(Wolf());
        c.change(f);
        NpcRecord out = Wolf();
        const auto error = FormToNpc(f, out);
        ASSERT_TRUE(error) << c.control;
        EXPECT_EQ(error->control, QLatin1String(c.control));
        EXPECT_EQ(out, Wolf()) << c.control;
    }
}

TEST(SpellForm, ClassListAndGiveItem) {
    ClientState state;
    // The loop fills indices 0 to 2, giving three classes. The rows are "All Classes" followed by
    // each trimmed class name.
    state.ResizeClassTable(2);
    const char* names[] = {"Warrior ", " Mage", "Rogue"};
    for (int i = 0; i < 3; ++i)
        state.ClassTable[static_cast<std::size_t>(i)].Name.assign(QLatin1String(names[i]));
    state.ItemTable[9].Name.assign(QStringLiteral("Apple"));
    const QStringList rows = SpellClassRows(state);
    EXPECT_EQ(rows, (QStringList{"All Classes", "Warrior", "Mage", "Rogue"}));
    EXPECT_EQ(GiveItemCaption(state, 9), QStringLiteral("Give Item Apple"));

    SpellRecord gift;
    gift.Name.assign(QStringLiteral("Gift"));
    gift.ClassReq = 1;
    gift.LevelReq = 4;
    gift.Kind = SpellGiveItem;
    gift.Arg1 = 9;
    gift.Arg2 = 250;
    // The second argument is the number of class rows offered. With 4 rows, ClassReq 1 selects the
    // row for "Warrior".
    SpellForm f = SpellToForm(gift, 4);
    EXPECT_EQ(f.itemNum, 9);
    EXPECT_EQ(f.itemValue, 250);
    EXPECT_EQ(f.vitalMod, 0); // the hidden frame's starting value

    // Switched to "Add HP": the vital modifier is written, the amount stays.
    f.kind = SpellAddHP;
    f.vitalMod = 15;
    f.classReq = 3; // the third class
    SpellRecord out = gift;
    ASSERT_EQ(FormToSpell(f, 4, out), std::nullopt);
    EXPECT_EQ(out.Kind, SpellAddHP);
    EXPECT_EQ(out.Arg1, 15);
    EXPECT_EQ(out.Arg2, 250);
    EXPECT_EQ(out.ClassReq, 3);

    SpellForm none = SpellToForm(gift, 1); // class 1 no longer offered
    EXPECT_EQ(none.classReq, -1);
    // With only one row offered, ClassReq 1 has no row, so nothing is selected and saving is
    // refused on the class box.
    const auto error = FormToSpell(none, 1, out);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->control, QStringLiteral("cmbClassReq"));
}

TEST(ShopForm, RowsUpdateAndRefusals) {
    ClientState state;
    state.ItemTable[5].Name.assign(QStringLiteral("Gold"));
    state.ItemTable[7].Name.assign(QStringLiteral("Sword"));
    state.ItemTable[1000].Name.assign(QStringLiteral("Crown"));
    const QStringList items = ShopItemRows(state);
    // There is one row per item number 1–1000, plus row 0 for "None".
    ASSERT_EQ(items.size(), 1001);
    EXPECT_EQ(items[0], QStringLiteral("None"));
    EXPECT_EQ(items[5], QStringLiteral("5: Gold"));
    EXPECT_EQ(items[1000], QStringLiteral("1000: Crown"));

    ShopRecord shop;
    ASSERT_EQ(UpdateTradeLine({5, QStringLiteral("10"), 7, QStringLiteral("1")}, 1, shop),
              std::nullopt);
    ASSERT_EQ(UpdateTradeLine({0, QStringLiteral("3"), 7, QStringLiteral("1")}, 3, shop),
              std::nullopt);
    EXPECT_EQ(shop.Trades[1], (TradeOffer{5, 10, 7, 1}));
    EXPECT_EQ(shop.Trades[3], (TradeOffer{0, 3, 7, 1}));
    const QStringList rows = TradeLineRows(state, shop);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], QStringLiteral("1: 10 Gold for 1 Sword"));
    // A line whose give item is "None" is listed as an empty slot even though its other fields are
    // set.
    EXPECT_EQ(rows[2], QStringLiteral("Empty Trade Slot")); // give item "None"

    const ShopRecord before = shop;
    const auto error =
        UpdateTradeLine({5, QStringLiteral("1"), 7, QStringLiteral("1e10")}, 2, shop);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->control, QStringLiteral("txtItemGetValue"));
    EXPECT_EQ(shop, before);

    ShopForm f = ShopToForm(shop);
    f.joinSay = QStringLiteral("Welcome\u00ed");
    // A join text containing code 237 is refused and the shop is not written. Once the text is
    // fixed, the checked box is stored as 1.
    ASSERT_TRUE(FormToShop(f, shop));
    EXPECT_EQ(shop, before);
    f.joinSay = QStringLiteral("Welcome");
    f.fixesItems = true;
    ASSERT_EQ(FormToShop(f, shop), std::nullopt);
    EXPECT_EQ(shop.JoinSay.trimmed(), QStringLiteral("Welcome"));
    EXPECT_EQ(shop.FixesItems, 1);
}
