// The texts of the inventory, the cast checks, the drop clamp and the admin access table,
// without a screen.
#include "data/client_state.h"
#include "data/clock.h"
#include "game/chat_commands.h"
#include "net/requests.h"
#include "net/text_check.h"
#include "panels/inventory_texts.h"
#include "panels/panel_rules.h"
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace halvora {
namespace {

// The rules run without any widget. send and chat only collect what would go out into sent and
// said, so each test compares those vectors. Player 1 is the local player.
class Rules : public ::testing::Test {
protected:
    Rules() {
        state.LocalPlayer = 1;
        state.SetPlayerName(1, QStringLiteral("Me"));
        send = [this](const QByteArray& m) { sent.push_back(m); };
        chat = [this](const QString& t, int c) { said.emplace_back(t, c); };
    }
    // Fills ItemTable entry n. Kind and bonus are narrowed by static_cast to the record's 8- and
    // 16-bit fields.
    void Item(int n, const char* name, int kind, int bonusStat = 0, int bonusAmount = 0) {
        ItemRecord& i = state.ItemTable[n];
        i.Name.assign(std::string_view(name));
        i.Kind = static_cast<std::uint8_t>(kind);
        i.BonusStat = static_cast<std::int16_t>(bonusStat);
        i.BonusAmount = static_cast<std::int16_t>(bonusAmount);
    }
    void Hold(int slot, int item, int value = 0) {
        state.SetPlayerInvItemNum(1, slot, item);
        state.SetPlayerInvItemValue(1, slot, value);
    }

    ClientState state;
    ManualClock clock{50000};
    std::vector<QByteArray> sent;
    std::vector<std::pair<QString, int>> said;
    PanelSend send;
    PanelChat chat;
};

TEST_F(Rules, RowAndDescriptionTexts) {
    struct Case {
        int kind, bonusStat, bonusAmount, value;
        bool worn;
        const char* row;
        const char* description;
    };
    // Each row is "slot: name" with the name's outer spaces dropped. Currency shows its value in
    // brackets and never a bonus or "(worn)". Stats 1 to 4 show as STR, DEF, SPEED and MAGIC, with
    // the amount after a plus sign even when zero or negative. Stats 5 and 6 show "+ Movement
    // Speed" with no amount. After a bonus the row puts two spaces before "(worn)" and the
    // description puts one.
    const Case cases[] = {
        {ItemCurrency, 0, 0, 250, false, "7: Gold (250)", "Gold (250)"},
        {ItemCurrency, 1, 3, 5, true, "7: Gold (5)", "Gold (5)"}, // never worn
        {ItemWeapon, 0, 0, 0, false, "7: Gold", "Gold"},
        {ItemWeapon, 0, 0, 0, true, "7: Gold (worn)", "Gold (worn)"},
        {ItemWeapon, 1, 3, 0, false, "7: Gold   +3 STR", "Gold   +3 STR"},
        {ItemWeapon, 1, 3, 0, true, "7: Gold   +3 STR  (worn)", "Gold   +3 STR (worn)"},
        {ItemArmor, 2, 0, 0, true, "7: Gold   +0 DEF  (worn)", "Gold   +0 DEF (worn)"},
        {ItemArmor, 3, -2, 0, false, "7: Gold   +-2 SPEED", "Gold   +-2 SPEED"},
        {ItemArmor, 4, 9, 0, false, "7: Gold   +9 MAGIC", "Gold   +9 MAGIC"},
        {ItemArmor, 5, 9, 0, false, "7: Gold   + Movement Speed", "Gold   + Movement Speed"},
        {ItemArmor, 6, 0, 0, true, "7: Gold   + Movement Speed (worn)",
         "Gold   + Movement Speed (worn)"},
    };
    for (const Case& c : cases) {
        Item(12, "  Gold ", c.kind, c.bonusStat, c.bonusAmount);
        Hold(7, 12, c.value);
        // Wearing is set through the ring slot for every kind, by pointing it at slot 7 or
        // clearing it.
        state.SetPlayerWorn(1, EquipRing, c.worn ? 7 : 0);
        EXPECT_EQ(InventoryRowText(state, 7), c.row);
        EXPECT_EQ(DescribeText(state, 7), c.description);
    }
    // Item numbers 0, -3 and 1001 all count as an empty slot in all three texts.
    for (const int n : {0, -3, 1001}) {
        Hold(7, n);
        EXPECT_EQ(InventoryRowText(state, 7), "<free inventory slot>");
        EXPECT_EQ(DescribeText(state, 7), "");
        EXPECT_EQ(RepairRowText(state, 7), "Unused Slot");
    }
    Item(12, "Gold", ItemCurrency);
    Hold(7, 12, 40);
    EXPECT_EQ(RepairRowText(state, 7), "7: Gold");
    // The tool tip keeps the currency value but joins a bonus with a single space, unlike the row.
    EXPECT_EQ(ItemToolTip(state, 7), "Gold (40)");
    Item(12, "Ring", ItemRing, 1, 2);
    EXPECT_EQ(ItemToolTip(state, 7), "Ring +2 STR");
}

TEST_F(Rules, CastChecksRunInOrder) {
    PlayerRecord& me = *state.player(1);
    // Spell slot 2 holds spell 4, and the last attack began 500 ms ago, inside the cool-down.
    me.Spells[2] = 4;
    me.AttackStartTick = clock.now() - 500;

    // An empty entry is reported even during the cool-down.
    EXPECT_EQ(CastSpell(state, clock, 1, send, chat), CastOutcome::NoSpell);
    EXPECT_EQ(said.back(), std::make_pair(QStringLiteral("No spell here."), 12));
    // Cooling down, walking or not: silent.
    me.MoveMode = MoveWalking;
    EXPECT_EQ(CastSpell(state, clock, 2, send, chat), CastOutcome::CoolingDown);
    EXPECT_EQ(said.size(), 1u);
    clock.advance(500); // exactly 1000 ms: still cooling down
    EXPECT_EQ(CastSpell(state, clock, 2, send, chat), CastOutcome::CoolingDown);
    // After the cool-down the walking message, and no cool-down is started.
    clock.advance(1);
    EXPECT_EQ(CastSpell(state, clock, 2, send, chat), CastOutcome::Walking);
    EXPECT_EQ(said.back(), std::make_pair(QStringLiteral("Cannot cast while walking!"), 12));
    EXPECT_EQ(me.SpellCastPending, 0);
    // Standing: cast, then a second try within the second sends nothing.
    me.MoveMode = MoveStanding;
    EXPECT_EQ(CastSpell(state, clock, 2, send, chat), CastOutcome::Cast);
    EXPECT_EQ(CastSpell(state, clock, 2, send, chat), CastOutcome::CoolingDown);
    // The request carries the slot, 2, not the spell number 4 stored in it. A cast also marks the
    // player attacking from now and leaves one cast pending.
    EXPECT_EQ(sent, std::vector<QByteArray>{req::Cast(2)});
    EXPECT_EQ(me.Attacking, 1);
    EXPECT_EQ(me.AttackStartTick, clock.now());
    EXPECT_EQ(me.SpellCastPending, 1);
    EXPECT_EQ(said.size(), 2u);
}

TEST_F(Rules, CastCoolDownHoldsAcrossAWrappingClock) {
    // From 2147483000 to the largest 32-bit value is 647 ms, one more wraps to the smallest, and
    // 648 more reach -2147483000. That is 1296 ms, past the 1000 ms cool-down, as wrapping
    // subtraction yields. A plain difference of the two values would be a large negative gap.
    clock.set(-2147483000);
    state.player(1)->Spells[1] = 1;
    state.player(1)->AttackStartTick = 2147483000; // 1296 ms before, across the wrap
    EXPECT_EQ(CastSpell(state, clock, 1, send, chat), CastOutcome::Cast);
}

TEST_F(Rules, DropAmountClampOrder) {
    struct Case {
        long long amount;
        std::int32_t held;
        std::int32_t clamped;
    };
    // The cap to what is held comes first and the floor of 1 second. 1001 with 0 held is capped to
    // 0 and then raised to 1, and -750 with 250 held rises to 1. The amount is wider than 32 bits,
    // so 2147483647 + 1000 is still capped to the held amount.
    const Case cases[] = {
        {1 + 1000, 250, 250}, {250 - 1000, 250, 1}, {1, 0, 1},
        {1001, 0, 1},         {5, -3, 1},           {2147483647LL + 1000, 2147483647, 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(ClampDropAmount(c.amount, c.held), c.clamped) << c.amount << " " << c.held;
}

TEST_F(Rules, AdminButtonsByAccessLevel) {
    // The fields are read loosely. "  Bob " is trimmed to Bob, "12abc" gives map 12 from its
    // leading digits, "Sprite" gives sprite 0 and " 3 " gives level 3.
    const AdminFields fields{QStringLiteral("  Bob "), QStringLiteral("12abc"),
                             QStringLiteral("Sprite"), QStringLiteral(" 3 ")};
    // What each button sends when allowed.
    std::map<std::string, QByteArray> request = {
        {"btnKick", req::KickPlayer("Bob")},
        {"btnLOC", req::RequestLocation()},
        {"btnMapeditor", req::RequestEditMap()},
        {"btnMapreport", QByteArray("requestmapreport\0\xED", 18)},
        {"btnRespawn", req::MapRespawn()},
        {"btnWarpMeTo", req::WarpMeTo("Bob")},
        {"btnWarpTo", req::WarpTo(12)},
        {"btnSprite", req::SetSprite(0)},
        {"btnBan", req::BanPlayer("Bob")},
        {"btnBanlist", req::BanList()},
        {"btnDelbanlist", req::BanDestroy()},
        {"btnedititem", req::RequestEditItem()},
        {"btnEditNPC", req::RequestEditNpc()},
        {"btnEditShops", req::RequestEditShop()},
        {"btneditspell", req::RequestEditSpell()},
        {"btnSetAccess", req::SetAccess("Bob", 3)},
    };
    // Equal sizes guard the at() lookups below, which throw on a button name missing from the map.
    ASSERT_EQ(AdminButtons().size(), request.size());
    for (const int access : {0, 1, 2, 3, 4}) {
        for (const AdminButton& b : AdminButtons()) {
            sent.clear();
            said.clear();
            RunAdminButton(b, access, fields, send, chat);
            // A button runs only when the access level reaches its minAccess. Otherwise nothing is
            // sent and one refusal line goes out in colour 12.
            const bool allowed = access >= b.minAccess;
            SCOPED_TRACE(std::string(b.name) + " at access " + std::to_string(access));
            if (allowed) {
                EXPECT_EQ(sent, std::vector<QByteArray>{request.at(b.name)});
                EXPECT_TRUE(said.empty());
            } else {
                EXPECT_TRUE(sent.empty());
                ASSERT_EQ(said.size(), 1u);
                EXPECT_EQ(said[0].first, "You are not authorized to carry out that action");
                EXPECT_EQ(said[0].second, 12);
            }
        }
    }
    // Access 1 kicks only; 3 does everything but Set Access.
    for (const AdminButton& b : AdminButtons()) {
        EXPECT_EQ(b.minAccess <= 1, std::string(b.name) == "btnKick");
        EXPECT_EQ(b.minAccess <= 3, std::string(b.name) != "btnSetAccess");
    }
}

TEST_F(Rules, SetAccessRefusesALevelOutside0To255) {
    const AdminButton* setAccess = nullptr;
    for (const AdminButton& b : AdminButtons())
        if (std::string(b.name) == "btnSetAccess")
            setAccess = &b;
    ASSERT_NE(setAccess, nullptr);
    // Each of these is refused with a colour-12 line and nothing sent: no number, an empty field,
    // a sign, a leading letter, the &H form, and values above 255.
    for (const char* bad : {"Access #", "", "256", "-1", "x3", "&H10", "99999"}) {
        sent.clear();
        RunAdminButton(*setAccess, 4, {"Bob", "", "", bad}, send, chat);
        EXPECT_TRUE(sent.empty()) << bad;
        EXPECT_EQ(said.back().second, 12);
    }
    // Accepted forms read the leading digits after trimming, so "3x" is 3 and "1 2" is 1. 0 and
    // 255 are the two ends of the range.
    for (const auto& [text, level] :
         {std::pair{"0", 0}, {"255", 255}, {" 42 ", 42}, {"3x", 3}, {"1 2", 1}}) {
        sent.clear();
        RunAdminButton(*setAccess, 4, {"Bob", "", "", text}, send, chat);
        EXPECT_EQ(sent, std::vector<QByteArray>{req::SetAccess("Bob", level)}) << text;
    }
}

// A ChatLineUi that records each appended line with its colour, so a chat command's messages can
// be compared with a button's.
class EchoUi : public ChatLineUi {
public:
    std::vector<std::pair<QString, int>> lines;
    void appendChat(const QString& text, int colour) override { lines.emplace_back(text, colour); }
    int measuredFps() const override { return 0; }
};

// Finds a button by name and throws logic_error carrying that name when there is none, which fails
// the calling test.
const AdminButton& Button(const char* name) {
    for (const AdminButton& b : AdminButtons())
        if (std::string(b.name) == name)
            return b;
    throw std::logic_error(name);
}

// The Map and Sprite boxes read what is typed as "/warpto" and "/setsprite" read it.
TEST_F(Rules, AdminBoxesReadNumbersAsTheChatLineDoes) {
    state.SetPlayerAccess(1, 4);
    const char* const texts[] = {"7",    "1 2", "&H10", "99999999999", "Map", "12abc",
                                 " 2.5", "-3",  "1000", "1001",        "0"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        for (const auto& [button, command] :
             {std::pair{"btnWarpTo", "/warpto "}, {"btnSprite", "/setsprite "}}) {
            // For each text, the same number is typed as a chat command and given to the button.
            // The requests and the lines with their colours must match exactly, refusals included.
            EchoUi ui;
            std::vector<QByteArray> typed;
            ChatContext ctx{state, [&](const QByteArray& m) { typed.push_back(m); }, ui};
            state.ChatLine = QString::fromLatin1(command) + QString::fromLatin1(text);
            RunChatLine(ctx);
            sent.clear();
            said.clear();
            AdminFields f;
            // Both fields get the text, so either button reads it.
            f.map = f.sprite = QString::fromLatin1(text);
            RunAdminButton(Button(button), 4, f, send, chat);
            EXPECT_EQ(sent, typed) << button;
            EXPECT_EQ(said, ui.lines) << button;
        }
    }
    // Spot checks of the rule itself.
    sent.clear();
    // Reading stops at the space, so "1 2" warps to map 1, while 99999999999 is refused with the
    // InvalidMapNumber line.
    RunAdminButton(Button("btnWarpTo"), 4, {"", "1 2", "", ""}, send, chat);
    EXPECT_EQ(sent, std::vector<QByteArray>{req::WarpTo(1)});
    said.clear();
    RunAdminButton(Button("btnWarpTo"), 4, {"", "99999999999", "", ""}, send, chat);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].first, QString::fromLatin1(InvalidMapNumber));
}

TEST_F(Rules, APlayerNameThatCannotTravelIsRefusedWithAMessage) {
    for (const char* name : {"btnKick", "btnWarpMeTo", "btnBan", "btnSetAccess"}) {
        SCOPED_TRACE(name);
        sent.clear();
        said.clear();
        // A name holding í is refused by each of the four buttons that send a name, with one line
        // in RefusalColour and nothing sent.
        RunAdminButton(Button(name), 4, {QStringLiteral("B\u00edb"), "", "", "2"}, send, chat);
        EXPECT_TRUE(sent.empty());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], std::make_pair(CannotTravelMessage(), RefusalColour));
    }
}

// The program's own clock: a player who never attacked may cast at once after start-up.
TEST_F(Rules, FirstCastRightAfterStartUpIsAllowed) {
    // The player never attacked, so AttackStartTick keeps its default. The cast must still go
    // through against a real clock read just after that clock is made.
    state.player(1)->Spells[2] = 4;
    const SteadyClock fresh;
    EXPECT_EQ(CastSpell(state, fresh, 2, send, chat), CastOutcome::Cast);
}

} // namespace
} // namespace halvora
