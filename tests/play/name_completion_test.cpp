// Tab in the chat line: where a name is being typed, what it completes to, and the names
// remembered from chat.
#include "game/name_completion.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace halvora;

namespace {

// Latin-1 is enough because every test string is plain ASCII.
QString Q(const char* s) {
    return QString::fromLatin1(s);
}

// Order is kept, because completion offers the matches in list order.
QStringList Names(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names)
        out << Q(n);
    return out;
}

} // namespace

// Each case presses Tab several times, feeding every result back in. After "!" a completed name
// gets a trailing blank for the message, and after a command it gets none. Map names come before
// chat names. A chat name equal to a map name in another case, like BOB, is not offered twice, so
// the cycle returns to Bob after Bonnie.
TEST(NameCompletion, CompletesAsATable) {
    const QStringList onMap = Names({"Bob", "Bodil", "alice"});
    const QStringList seen = Names({"Bonnie", "BOB", "Mallory"});
    struct Case {
        const char* why;
        const char* line;
        int access;
        std::vector<const char*> tabs; // the line after each Tab in turn
    } cases[] = {
        {"no match", "!zed", 0, {"!zed", "!zed"}},
        {"one match, a blank after it for the message", "!mal", 0, {"!Mallory ", "!Mallory "}},
        {"several matches cycle: the map first, then chat, each once",
         "!bo",
         0,
         {"!Bob ", "!Bodil ", "!Bonnie ", "!Bob "}},
        {"a name with capitals is matched in any case and written as it is",
         "!ALI",
         0,
         {"!alice "}},
        {"a command that takes a name", "/party b", 0, {"/party Bob", "/party Bodil"}},
        {"the command in any case", "/INFO al", 0, {"/INFO alice"}},
        {"nothing typed yet offers every name", "!", 0, {"!Bob ", "!Bodil ", "!alice "}},
        {"the message after a name is not a name", "!Bob bo", 0, {"!Bob bo"}},
        {"a plain chat line is not completed", "hello bo", 0, {"hello bo"}},
        {"a command without a name", "/who bo", 0, {"/who bo"}},
        {"a staff command without the access", "/kick bo", 0, {"/kick bo"}},
        {"a staff command with it", "/kick bo", 1, {"/kick Bob"}},
        {"the name is the third word of /setaccess",
         "/setaccess 2 mal",
         4,
         {"/setaccess 2 Mallory"}},
        {"but not the second", "/setaccess mal", 4, {"/setaccess mal"}},
    };
    // A new NameCompletion per case, so no cycle carries over from the previous case.
    for (const Case& c : cases) {
        NameCompletion completion;
        QString line = Q(c.line);
        for (const char* expected : c.tabs) {
            // The completed line is the next input. complete must therefore treat its own last
            // result as a request for the next match, not as new typing.
            line = completion.complete(line, c.access, onMap, seen);
            EXPECT_EQ(line.toStdString(), expected) << c.why;
        }
    }
}

// The fifth argument set to true cycles backwards, so from "!bo" it starts at the last match,
// Boris, then goes to Bodil. A plain Tab from Bodil goes forward to Boris again.
TEST(NameCompletion, ShiftTabCyclesBackAndTypingStartsAfresh) {
    const QStringList onMap = Names({"Bob", "Bodil", "Boris"});
    NameCompletion c;
    EXPECT_EQ(c.complete(Q("!bo"), 0, onMap, {}, true), Q("!Boris "));
    EXPECT_EQ(c.complete(Q("!Boris "), 0, onMap, {}, true), Q("!Bodil "));
    EXPECT_EQ(c.complete(Q("!Bodil "), 0, onMap, {}), Q("!Boris "));
    // The player typed on: the next Tab completes what is typed now.
    EXPECT_EQ(c.complete(Q("/party bod"), 0, onMap, {}), Q("/party Bodil"));
}

// A name is taken from the speaker before ':' (after an optional bracketed channel) or before
// "tells you". A known player's name is also taken anywhere in the line, matched in any case and
// stored with its known spelling. Names from one line keep their order in that line and go in
// front of older ones.
TEST(ChatNames, RemembersSpeakersAndKnownPlayersNewestFirst) {
    ChatNames names;
    const QStringList known = Names({"Bob", "Carol"});
    names.noteLine(Q("Dave: hi all"), known);
    names.noteLine(Q("[All] Erin: anyone selling?"), known);
    names.noteLine(Q("bob tells you: meet carol at the inn"), known);
    // Words that are no one's name are not names, nor is a speaker that cannot be one.
    names.noteLine(Q("The day has dawned."), known);
    names.noteLine(Q("12 gold: sold"), known);
    EXPECT_EQ(names.names(), Names({"Bob", "Carol", "Erin", "Dave"}));
    // A name seen again moves to the front, once.
    names.noteLine(Q("Dave: again"), known);
    EXPECT_EQ(names.names(), Names({"Dave", "Bob", "Carol", "Erin"}));
    // Limit + 10 new speakers leave exactly Limit names, so the list is capped at that size.
    for (int i = 0; i < ChatNames::Limit + 10; ++i)
        names.noteLine(QStringLiteral("P%1: x").arg(i), known);
    EXPECT_EQ(names.names().size(), ChatNames::Limit);
}
