/*
 * Drives the chat line through ChatLineKey with a recording ChatLineUi: typed codes edit
 * ClientState::ChatLine, and the Enter code runs the line as a command or says it. Every outgoing
 * message is turned into text by WireText and pushed into the same event list as the chat lines
 * the UI shows, so one vector checks both and their order. The command table is checked per access
 * tier, along with private messages, the day and night switch and how table entries match a typed
 * line.
 */
#include "game/chat_commands.h"
#include "game/chat_line.h"
#include "wire_text.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace halvora;

namespace {

// Slot of the local player; only its name and access level are set.
constexpr int Me = 4;

// Records what the chat line does, sends and chat lines alike, in order:
// "playermsg|bob|hi" for a request, "5: Social Commands:" for a chat line in colour 5.
struct Recorder : ChatLineUi {
    std::vector<std::string> events;
    void appendChat(const QString& text, int colour) override {
        events.push_back(std::to_string(colour) + ": " + text.toStdString());
    }
    // A fixed rate makes the "/fps" reply predictable: "13: FPS: 19".
    int measuredFps() const override { return 19; }
    void showInventory() override { events.push_back("inventory panel"); }
    void showTraining() override { events.push_back("training window"); }
};

struct Chat {
    ClientState state;
    Recorder ui;
    ChatContext ctx{state, [this](const QByteArray& m) { ui.events.push_back(WireText(m)); }, ui};

    explicit Chat(int access = 0) {
        state.LocalPlayer = Me;
        state.SetPlayerName(Me, std::string_view("me"));
        state.SetPlayerAccess(Me, access);
    }
    void type(const QString& text) {
        for (const QChar c : text)
            ChatLineKey(ctx, c.unicode());
    }
    // Sets the line directly, skipping the key filter, and returns every event since construction;
    // events are never cleared, so each check uses a fresh Chat.
    std::vector<std::string> enter(const QString& line) {
        state.ChatLine = line;
        ChatLineKey(ctx, ChatEnterCode);
        return ui.events;
    }
};

using Events = std::vector<std::string>;

std::string Say(const std::string& line) {
    return "saymsg|" + line;
}

// Formats expected lines the way Recorder::appendChat records them.
Events Prefixed(int colour, std::span<const std::string_view> lines) {
    Events out;
    for (const auto l : lines)
        out.push_back(std::to_string(colour) + ": " + std::string(l));
    return out;
}

struct CommandCase {
    const char* line;
    int tier; // the lowest access level with this result
    Events events;
};

} // namespace

// Backspace removes the last character and does nothing on an empty line. Each listed code is
// dropped, accented letters and control codes included, while space and tilde, the two ends of
// printable ASCII, are kept.
TEST(ChatLineEditing, TypingAndBackspace) {
    Chat c;
    c.type("abc");
    ChatLineKey(c.ctx, ChatBackspaceCode);
    c.type("d");
    EXPECT_EQ(c.state.ChatLine, "abd");

    Chat empty;
    ChatLineKey(empty.ctx, ChatBackspaceCode);
    EXPECT_EQ(empty.state.ChatLine, "");

    Chat other;
    for (int code : {0x00E9, 0x00E4, 9, 10, 27, 31, 127, 237, 0x20AC})
        ChatLineKey(other.ctx, code);
    EXPECT_EQ(other.state.ChatLine, "");
    other.type(" ~");
    EXPECT_EQ(other.state.ChatLine, " ~");
}

TEST(ChatLineEditing, PasteKeepsPrintableCharacters) {
    Chat c;
    c.type("say ");
    // Tab, CR, LF and the non-ASCII letters are dropped, so the pasted text keeps h, llo, w, o and
    // rld and the line becomes "say hlloworld".
    PasteIntoChatLine(c.state, QString::fromUtf8("h\u00e9llo\tw\r\no\u20acrld"));
    EXPECT_EQ(c.state.ChatLine, "say hlloworld");
    // The limit covers the whole line: the 13 characters already there stay, and only enough x's
    // are added to reach ChatPasteLimit.
    PasteIntoChatLine(c.state, QString(5000, QLatin1Char('x')));
    EXPECT_EQ(c.state.ChatLine.size(), ChatPasteLimit);
    EXPECT_TRUE(c.state.ChatLine.startsWith("say hlloworldxxx"));
}

// Enter empties the line after a say, a blank line, a request or a usage error alike; at access 2
// a "/ban" with no name, in any case, sends nothing and leaves the line for editing.
TEST(ChatLineEnter, ClearsTheLineAfterEveryCommandButBanAlone) {
    for (const char* line : {"hello", "   ", "/who", "/warpto", "!bob", "/ban bob"}) {
        Chat c(2);
        c.enter(line);
        EXPECT_EQ(c.state.ChatLine, "") << line;
    }
    for (const char* line : {"/ban", "/ban ", "/BAN"}) {
        Chat c(2);
        EXPECT_EQ(c.enter(line), Events{}) << line;
        EXPECT_EQ(c.state.ChatLine, line);
    }
}

// Spaces are kept as typed; a line of only spaces, or an empty one, sends nothing.
TEST(ChatLineEnter, SaysTheLineAsTyped) {
    EXPECT_EQ(Chat().enter("  hi there "), Events{Say("  hi there ")});
    EXPECT_EQ(Chat().enter("     "), Events{});
    EXPECT_EQ(Chat().enter(""), Events{});
}

// Every entry at its own tier and at the highest, where it acts the same (each tier has all
// lower tiers' commands), and at the tier just below, where the line is said aloud.
TEST(ChatCommands, EveryCommandAtItsTierAndBelow) {
    const Events help = Prefixed(5, PlayerHelpLines);
    const Events adminHelp = Prefixed(5, AdminHelpLines);
    // Some requests keep the space after the command ("/info bob" sends " bob"). "/warpto" accepts
    // 1 to 1000, reading a number up to its first character that cannot continue it and rounding
    // halves to even, so 12.5 gives 12 and 7.5 gives 8. Overflowing numbers and ones starting with
    // &H are "Invalid map number." for "/warpto", while "/setsprite" sends 0 for &H and nothing
    // for an overflow.
    const CommandCase cases[] = {
        {"'hello all", 0, {"broadcastmsg|hello all"}},
        {"' ", 0, {}},
        {"-waves", 0, {"emotemsg|waves"}},
        {"-  ", 0, {}},
        {"/help", 0, help},
        {"/HeLp me", 0, help},
        {"/info bob", 0, {"playerinforequest| bob"}},
        {"/info", 0, {"playerinforequest|"}},
        {"/who", 0, {"WHOSONLINE"}},
        {"/fps", 0, {"13: FPS: 19"}},
        {"/inv", 0, {"inventory panel"}},
        {"/stats", 0, {"getstats"}},
        {"/train", 0, {"training window"}},
        {"/trade", 0, {"trade"}},
        {"/party", 0, {"4: Usage: /party playernamehere"}},
        {"/party ", 0, {"4: Usage: /party playernamehere"}},
        {"/party bob", 0, {"PARTY|bob"}},
        {"/sleep", 0, {"INNSLEEP"}},
        {"/SLEEP", 0, {"INNSLEEP"}},
        {"/sleep now", 0, {Say("/sleep now")}},
        {"/join", 0, {"JOINPARTY"}},
        {"/leave", 0, {"LEAVEPARTY"}},

        {"/admin", 1, adminHelp},
        {"/kick bob", 1, {"KICKPLAYER|bob"}},
        {"/kick ", 1, {}},
        {"\"hello", 1, {"globalmsg|hello"}},
        {"\" ", 1, {}},
        {"=psst", 1, {"adminmsg|psst"}},
        {"/kill bob", 1, {"KILLTHEPLAYER| bob"}},
        {"/kill ", 1, {}},

        {"/loc", 2, {"REQUESTLOCATION"}},
        {"/mapeditor", 2, {"REQUESTEDITMAP"}},
        {"/warpmeto bob", 2, {"WARPMETO| bob"}},
        {"/warpmeto ", 2, {}},
        {"/warptome bob", 2, {"WARPTOME| bob"}},
        {"/warpto 12", 2, {"WARPTO|12"}},
        {"/warpto 1000", 2, {"WARPTO|1000"}},
        {"/warpto 1001", 2, {"4: Invalid map number."}},
        {"/warpto 0", 2, {"4: Invalid map number."}},
        {"/warpto abc", 2, {"4: Invalid map number."}},
        {"/warpto 99999999999", 2, {"4: Invalid map number."}},
        {"/warpto", 2, {}},
        {"/warpto ", 2, {}},
        // Typed numbers end at the first character that cannot continue them.
        {"/warpto 1 2", 2, {"WARPTO|1"}},
        {"/warpto    12 and 3", 2, {"WARPTO|12"}},
        {"/warpto 12.5", 2, {"WARPTO|12"}},
        {"/warpto 7.5", 2, {"WARPTO|8"}},
        {"/warpto &H3E8", 2, {"4: Invalid map number."}},
        {"/warpto 1e3", 2, {"WARPTO|1"}},
        {"/setsprite 7", 2, {"SETSPRITE|7"}},
        {"/setsprite 1 2", 2, {"SETSPRITE|1"}},
        {"/setsprite &H10", 2, {"SETSPRITE|0"}},
        {"/setsprite 2e2", 2, {"SETSPRITE|2"}},
        {"/setsprite ", 2, {}},
        {"/setsprite 99999999999", 2, {}},
        {"/mapreport", 2, {"mapreport"}},
        {"/respawn", 2, {"MAPRESPAWN"}},
        {"/motd Welcome all", 2, {"SETMOTD|Welcome all"}},
        {"/motd   ", 2, {}},
        {"/banlist", 2, {"BANLIST"}},
        {"/ban bob", 2, {"BANPLAYER|bob"}},

        {"/edititem", 3, {"REQUESTEDITITEM"}},
        {"/editnpc", 3, {"REQUESTEDITNPC"}},
        {"/editshop", 3, {"REQUESTEDITSHOP"}},
        {"/editspell", 3, {"REQUESTEDITSPELL"}},

        {"/setaccess 3 bob", 4, {"SETACCESS|bob|3"}},
        {"/SETACCESS x bob", 4, {"SETACCESS|bob|0"}},
        {"/setaccess 3 ", 4, {}},
        {"/destroybanlist", 4, {"BANDESTROY"}},
        {"/daynight", 4, {"GmTime|1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Chat(c.tier).enter(c.line), c.events) << c.line << " at " << c.tier;
        // Each case runs on three fresh Chat objects, so no event from one check leaks into the
        // next.
        EXPECT_EQ(Chat(HighestAccessLevel).enter(c.line), c.events) << c.line << " at 4";
        if (c.tier > 0) {
            // One level too low the command is not known, and the whole line is said unchanged.
            EXPECT_EQ(Chat(c.tier - 1).enter(c.line), Events{Say(c.line)})
                << c.line << " below its tier";
        }
    }
}

TEST(ChatCommands, ExactCaseCommandsInAnotherCaseAreSaid) {
    for (const char* line :
         {"/Respawn", "/MOTD hello", "/EditItem", "/editNpc", "/EDITSHOP", "/editSpell"}) {
        // These entries match only in their exact case; in any other case no command applies and
        // the line is said.
        EXPECT_EQ(Chat(HighestAccessLevel).enter(line), Events{Say(line)}) << line;
    }
    // "/banlist" in another case falls to "/ban", which bans by the rest of the line.
    EXPECT_EQ(Chat(2).enter("/BANLIST"), Events{"BANPLAYER|IST"});
}

// The name runs to the first space and the message is everything after it, so a second space stays
// in the message; without a message only the usage line is shown.
TEST(ChatCommands, PrivateMessage) {
    const struct {
        const char* line;
        Events events;
    } cases[] = {
        {"!bob", {"4: Usage: !playername msghere"}},
        {"!bob ", {"4: Usage: !playername msghere"}},
        {"!", {"4: Usage: !playername msghere"}},
        {"!bob hi there", {"playermsg|bob|hi there"}},
        {"!bob  spaced", {"playermsg|bob| spaced"}},
        {"! hi", {"playermsg||hi"}}, // an empty name is sent too
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chat().enter(c.line), c.events) << c.line;
}

// Any nonzero TimeOfDay goes to 0 and 0 goes to 1, and each switch sends the new value, so 7
// becomes 0 and is sent as GmTime|0.
TEST(ChatCommands, DayNightSwitchesTheTimeOfDay) {
    Chat c(HighestAccessLevel);
    c.enter("/daynight");
    EXPECT_EQ(c.state.TimeOfDay, 1);
    c.enter("/DAYNIGHT");
    EXPECT_EQ(c.state.TimeOfDay, 0);
    c.state.TimeOfDay = 7;
    c.enter("/daynight");
    EXPECT_EQ(c.state.TimeOfDay, 0);
    EXPECT_EQ(c.ui.events, (Events{"GmTime|1", "GmTime|0", "GmTime|0"}));
}

// Prefix entries match any line they start, in any case ("/who" matches "/whoever"); "/sleep"
// needs the whole line, "/respawn" the whole line in its exact case, and "!" must be the first
// character.
TEST(ChatCommands, TableMatchesByPrefixLength) {
    const auto table = ChatCommandTable();
    const auto find = [&](std::string_view text) {
        for (const auto& c : table) {
            if (c.text == text)
                return c;
        }
        ADD_FAILURE() << text;
        // Returns an entry only so the lambda has one return type after the failure is recorded.
        return table.front();
    };
    EXPECT_TRUE(ChatCommandMatches(find("/who"), "/whoever"));
    EXPECT_TRUE(ChatCommandMatches(find("/inv"), "/INVENTORY"));
    EXPECT_FALSE(ChatCommandMatches(find("/sleep"), "/sleepy"));
    EXPECT_FALSE(ChatCommandMatches(find("/respawn"), "/RESPAWN"));
    EXPECT_TRUE(ChatCommandMatches(find("!"), "!x"));
    EXPECT_FALSE(ChatCommandMatches(find("!"), " !x"));
}
