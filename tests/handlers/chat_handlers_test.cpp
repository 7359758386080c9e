/*
 * Tests the chat-side message handlers by feeding framed messages through a Dispatcher and
 * checking what they change. Each test builds a fresh ChatHandlers, which ties
 * RegisterChatHandlers to a ClientState, a ChatLines recorder and a send callback that collects
 * outgoing bytes. After receive() the tests inspect the recorded chat lines with their colours,
 * the state tables and the sent messages. They cover colour parsing, dropping short messages,
 * time, weather, party, door and warp messages, name updates, index and field range checks, and
 * the ignore list.
 */
#include "net/chat_handlers.h"
#include "net/dispatcher.h"
#include "support/message_bytes.h"
#include <QByteArray>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using namespace halvora;

namespace {

// Stores each line as Latin-1 bytes, so tests compare against plain byte strings such as "caf\xE9"
// and a byte above 127 survives unchanged.
struct ChatLines : ChatUi {
    std::vector<std::pair<std::string, int>> lines;
    void appendChat(const QString& text, int colour) override {
        lines.emplace_back(text.toLatin1().toStdString(), colour);
    }
};

using Lines = std::vector<std::pair<std::string, int>>;

// Each test gets a fresh state, line log and send log, so one case cannot leak into the next.
struct ChatHandlers {
    ClientState state;
    ChatLines ui;
    std::vector<QByteArray> sent;
    Dispatcher dispatcher;

    ChatHandlers() {
        // The send callback captures `this`, so this fixture is built in place and never copied.
        RegisterChatHandlers(dispatcher, state, ui,
                             [this](const QByteArray& m) { sent.push_back(m); });
    }
    // One message as the server frames it: each element followed by code 0, then code 237.
    void receive(std::initializer_list<QByteArray> elements) { dispatcher.feed(Framed(elements)); }
};

} // namespace

TEST(ChatMessages, EveryChatMessageAppendsItsTextInItsColour) {
    for (const auto name : ChatMessageNames) {
        ChatHandlers h;
        // Every chat message carries the text first and then the colour, here 12.
        h.receive({QByteArray(name.data(), qsizetype(name.size())), "hello", "12"});
        EXPECT_EQ(h.ui.lines, (Lines{{"hello", 12}})) << name;
    }
    ChatHandlers h; // names are matched in any case
    // The byte 0xE9 passes through unchanged as Latin-1 text.
    h.receive({"MapMsg", "caf\xE9", "3"});
    EXPECT_EQ(h.ui.lines, (Lines{{"caf\xE9", 3}}));
}

TEST(ChatMessages, AColourOutsideThePaletteDrawsInTheFallbackColour) {
    // "16" lies just outside the palette, since 15 is still accepted below. "-1", "99999" and
    // "1e99" also fall outside it.
    for (const char* colour : {"16", "-1", "99999", "1e99", "abc", "", "15.4"}) {
        ChatHandlers h;
        h.receive({"saymsg", "hi", colour});
        ASSERT_EQ(h.ui.lines.size(), 1u) << colour;
        // "15.4" reads as 15, a palette colour. An empty value and "abc" read as 0. Everything
        // else falls back to ChatFallbackColour.
        const int expected = std::string(colour) == "15.4" ? 15
                             : std::string(colour).empty() || std::string(colour) == "abc"
                                 ? 0 // no number reads 0, a palette colour
                                 : ChatFallbackColour;
        EXPECT_EQ(h.ui.lines[0].second, expected) << colour;
    }
}

TEST(ChatMessages, AShortMessageIsDropped) {
    ChatHandlers h;
    // Each message is one field short. For example, "updateitem" here has five values where the
    // later test gives six.
    h.receive({"saymsg", "hello"});
    h.receive({"time"});
    h.receive({"updateitem", "5", "Sword", "3", "1", "0"});
    EXPECT_TRUE(h.ui.lines.empty());
    // Item 5's name stays blank, so nothing was written to the table.
    EXPECT_TRUE(h.state.ItemTable[5].Name.isBlank());
}

TEST(TimeMessage, AnnouncesDayOrNight) {
    const struct {
        const char* value;
        int time;
        Lines lines;
    } cases[] = {
        {"0", 0, {{"The day has dawned.", 14}}},
        {"1", 1, {{"The night has fallen.", 5}}},
        {"2", 2, {{"The night has fallen.", 5}}}, // announced, though only 1 is drawn as night
        {"-3", -3, {{"The night has fallen.", 5}}},
    };
    for (const auto& c : cases) {
        ChatHandlers h;
        // TimeOfDay starts at 9 so that each case can be seen to overwrite it.
        h.state.TimeOfDay = 9;
        h.receive({"time", c.value});
        EXPECT_EQ(h.state.TimeOfDay, c.time) << c.value;
        EXPECT_EQ(h.ui.lines, c.lines) << c.value;
    }
}

TEST(WeatherMessage, ReadAndIgnored) {
    ChatHandlers h;
    h.receive({"weather", "2"});
    EXPECT_TRUE(h.ui.lines.empty());
    EXPECT_TRUE(h.sent.empty());
}

TEST(PartyMemberMessage, SetsTheLocalPlayersPartner) {
    ChatHandlers h;
    // Without a local player there is no record whose partner could be set, so this write is
    // skipped.
    h.receive({"partymember", "7"}); // no local player yet: nothing to write
    h.state.LocalPlayer = 3;
    h.receive({"partymember", "7"});
    EXPECT_EQ(h.state.player(3)->PartyPartner, 7);
    // 0 clears the partner.
    h.receive({"partymember", "0"});
    EXPECT_EQ(h.state.player(3)->PartyPartner, 0);
}

TEST(MapKeyMessage, OpensAndClosesDoors) {
    ChatHandlers h;
    // The fields are x, y and the open flag.
    h.receive({"mapkey", "15", "11", "1"});
    EXPECT_EQ(h.state.door(15, 11)->DoorOpen, 1);
    h.receive({"mapkey", "15", "11", "0"});
    EXPECT_EQ(h.state.door(15, 11)->DoorOpen, 0);
    const auto before = h.state.DoorStates;
    // x 16, y -1 and an open value of 256 are each rejected, so the door table must stay
    // byte-for-byte the same.
    h.receive({"mapkey", "16", "0", "1"});
    h.receive({"mapkey", "0", "-1", "1"});
    h.receive({"mapkey", "0", "0", "256"});
    EXPECT_EQ(h.state.DoorStates, before);
}

TEST(ReportMapMessage, WarpsToTheMap) {
    ChatHandlers h;
    h.receive({"reportmap", "12"});
    ASSERT_EQ(h.sent.size(), 1u);
    // The literal is split because "\0" followed by "12" would read as the octal escape "\012".
    // The explicit length 11 keeps the embedded NULs: WARPTO (6), NUL, "12", NUL and the 0xED end
    // code.
    EXPECT_EQ(h.sent[0], QByteArray("WARPTO\0"
                                    "12\0\xED",
                                    11));
}

// The fields are id 1000, name, pic 17, kind 14 (ItemBoots), bonus stat 5 and bonus amount 2.
TEST(NameUpdates, UpdateItemWritesItsFieldsAndClearsTheArguments) {
    ChatHandlers h;
    // The reference is taken before the message arrives, so the handler must write into this same
    // record.
    ItemRecord& item = h.state.ItemTable[1000];
    item.Arg1 = 4;
    item.Arg2 = 5;
    item.Arg3 = 6;
    item.Unbreakable = 1;
    h.receive({"updateitem", "1000", "Boots", "17", "14", "5", "2"});
    EXPECT_EQ(item.Name.trimmed(), "Boots");
    EXPECT_EQ(item.Pic, 17);
    EXPECT_EQ(item.Kind, ItemBoots);
    EXPECT_EQ(item.BonusStat, 5);
    EXPECT_EQ(item.BonusAmount, 2);
    // OR-ing the four fields checks with one comparison that all of them were reset to 0.
    EXPECT_EQ(item.Arg1 | item.Arg2 | item.Arg3 | item.Unbreakable, 0);
}

// Updating an NPC leaves its record equal to a default record with only the name and sprite set.
// Say lines, drops, spawn time and stats are all cleared.
TEST(NameUpdates, UpdateNpcClearsEverythingButNameAndSprite) {
    ChatHandlers h;
    NpcRecord& npc = h.state.NpcTable[3];
    npc.AttackSay.assign(std::string_view("Grr"));
    npc.Drops[2] = NpcDrop{50, 7, 1};
    npc.SpawnSecs = 30;
    npc.Str = 9;
    npc.ExpGiven = 100;
    h.receive({"updatenpc", "3", "Rat", "12"});
    NpcRecord expected;
    expected.Name.assign(std::string_view("Rat"));
    expected.Sprite = 12;
    EXPECT_EQ(npc, expected);
    EXPECT_TRUE(npc.AttackSay.isBlank());
}

// Updating a shop or a spell compares the whole record against a copy with only the name replaced,
// so no other field may change.
TEST(NameUpdates, UpdateShopAndSpellKeepEverythingButTheName) {
    ChatHandlers h;
    ShopRecord& shop = h.state.ShopTable[255];
    shop.Trades[1] = TradeOffer{5, 10, 7, 1};
    shop.FixesItems = 1;
    shop.JoinSay.assign(std::string_view("Welcome"));
    ShopRecord shopBefore = shop;
    h.receive({"updateshop", "255", "Smith"});
    shopBefore.Name.assign(std::string_view("Smith"));
    EXPECT_EQ(shop, shopBefore);

    SpellRecord& spell = h.state.SpellTable[500];
    spell.Kind = SpellSubHP;
    spell.Arg1 = 20;
    SpellRecord spellBefore = spell;
    h.receive({"updatespell", "500", "Fireball with a very long name"});
    // The expected record's name is assigned the same long text and is cut the same way, so the
    // equality holds.
    spellBefore.Name.assign(std::string_view("Fireball with a very long name"));
    EXPECT_EQ(spell, spellBefore);
    // "Fireball with a very" is exactly 20 characters.
    EXPECT_EQ(spell.Name.trimmed(), "Fireball with a very"); // cut to 20
}

// Whether every record of the table equals the one in `before`.
template <typename T> bool SameTable(const T& now, const T& before) {
    for (int i = T::First; i <= T::Last; ++i)
        if (!(now[i] == before[i]))
            return false;
    return true;
}

TEST(NameUpdates, NumbersOutsideTheirTablesChangeNothing) {
    // Each table starts filled, so a write at a wrapped or clamped index would show.
    ChatHandlers h;
    // Indices start at 1 because index 0 is among the values rejected below.
    for (int i = 1; i <= ItemCapacity; ++i)
        h.state.ItemTable[i].Name.assign(std::string_view("Item"));
    for (int i = 1; i <= NpcCapacity; ++i)
        h.state.NpcTable[i].Name.assign(std::string_view("Npc"));
    for (int i = 1; i <= ShopCapacity; ++i)
        h.state.ShopTable[i].Name.assign(std::string_view("Shop"));
    for (int i = 1; i <= SpellCapacity; ++i)
        h.state.SpellTable[i].Name.assign(std::string_view("Spell"));
    // A full copy of the state serves as the reference for every table.
    const ClientState before = h.state;
    // Each message carries either an index outside its table (0, -1, 1001, 256, 501) or a value
    // too large for its field. 65537 would become 1 if cut to 16 bits, and 256 would become 0 if
    // cut to 8.
    const QByteArray messages[] = {
        Framed({"updateitem", "0", "X", "1", "1", "0", "0"}),
        Framed({"updateitem", "1001", "X", "1", "1", "0", "0"}),
        Framed({"updateitem", "1", "X", "1", "256", "0", "0"}), // kind too large for its field
        Framed({"updatenpc", "0", "X", "1"}),
        Framed({"updatenpc", "1001", "X", "1"}),
        Framed({"updatenpc", "-1", "X", "1"}),
        Framed({"updatenpc", "1", "X", "32768"}), // sprite too large for its field
        Framed({"updateshop", "0", "X"}),
        Framed({"updateshop", "256", "X"}),
        Framed({"updateshop", "65537", "X"}),
        Framed({"updatespell", "0", "X"}),
        Framed({"updatespell", "501", "X"}),
        Framed({"updatespell", "-1", "X"}),
    };
    for (const auto& m : messages)
        h.dispatcher.feed(m);

    EXPECT_TRUE(SameTable(h.state.ItemTable, before.ItemTable));
    EXPECT_TRUE(SameTable(h.state.NpcTable, before.NpcTable));
    EXPECT_TRUE(SameTable(h.state.ShopTable, before.ShopTable));
    EXPECT_TRUE(SameTable(h.state.SpellTable, before.SpellTable));
    // Rejected updates neither print a line nor send anything.
    EXPECT_TRUE(h.ui.lines.empty());
    EXPECT_TRUE(h.sent.empty());
}

namespace {

// Ignores the lines that begin with "Bob" as a name, as the game's ignore list does.
struct IgnoringBob : ChatLines {
    // "Bob" counts only as a whole name. "Bob: hi" matches because ':' follows it, "Bobby" does
    // not match, and "Ann: ask Bob" does not start with it.
    bool ignores(const QString& text) const override {
        return text.startsWith(QLatin1String("Bob")) &&
               (text.size() == 3 || !text[3].isLetterOrNumber());
    }
};

} // namespace

TEST(ChatMessages, AnIgnoredPlayersLinesOfThePlayersMessagesAreDropped) {
    struct Case {
        const char* line;
        bool fromBob;
    };
    const Case lines[] = {{"Bob: hi", true}, {"Bobby: hi", false}, {"Ann: ask Bob", false}};
    // Each chat name is tried with each line on a fresh state, UI and dispatcher.
    for (const auto name : ChatMessageNames) {
        const bool ignorable =
            std::ranges::find(IgnorableChatMessages, name) != IgnorableChatMessages.end();
        for (const Case& c : lines) {
            ClientState state;
            IgnoringBob ui;
            Dispatcher d;
            RegisterChatHandlers(d, state, ui, [](const QByteArray&) {});
            d.feed(Framed({QByteArray(name.data(), qsizetype(name.size())), c.line, "7"}));
            // A line is hidden only when its message is one of the ignorable ones and it comes
            // from Bob.
            const bool hidden = ignorable && c.fromBob;
            EXPECT_EQ(ui.lines.empty(), hidden) << name << " " << c.line;
        }
    }
    // The map's and the staff's messages are the four others' complement.
    EXPECT_EQ(ChatMessageNames.size() - IgnorableChatMessages.size(), 2u);
}
