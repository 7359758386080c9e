// Every staff request at its own level and one below, bans checked at login, a request the
// sender's state forbids, and the server's line when it stops.
#include "staff_client.h"
#include <QDir>
#include <QFile>
#include <array>
#include <memory>

using namespace halvora::test;

namespace {

// One row of the staff table: the client one level below must get the refusal naming `level`, and
// the client at `level` must get `answer`; a leading '>' makes Answer look for a message of that
// name instead of a chat line.
struct StaffCase {
    const char* request;
    QList<QByteArray> fields;
    int level;         // the lowest level allowed
    QByteArray answer; // a part of the answering line, or '>' and the answering message
};

} // namespace

// Every case uses both staff[level - 1] and staff[level], so each row's level must lie between 1
// and 4.
TEST(StaffTools, EveryRequestAtItsLevelAndOneBelow) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    // The index is the staff level: StaffOptions grants levels 1 to 4 to the accounts of the same
    // index, and levelzero is named by none of them, so it stays at 0.
    std::array<std::unique_ptr<Client>, 5> staff;
    for (int level = 0; level <= 4; ++level) {
        staff[level] = std::make_unique<Client>();
        ASSERT_GT(Join(*staff[level], server.port(), LevelAccounts[level], LevelCharacters[level]),
                  0);
    }
    { // A character to ban, not online.
        // The client is destroyed at the end of this block, so Bandit is offline when BANPLAYER
        // names him and the ban is found through the stored character of account outlaw.
        Client c;
        ASSERT_GT(Join(c, server.port(), "outlaw", "Bandit"), 0);
    }
    // Both stay online through the loop: Kicky is the target of the kill and the kick, Vic of the
    // warps and SETACCESS, and their notices are read only after the loop.
    Client victim, kickee;
    ASSERT_GT(Join(victim, server.port(), "victim", "Vic"), 0);
    ASSERT_GT(Join(kickee, server.port(), "kickee", "Kicky"), 0);

    // The order matters: the kill comes before the kick, which disconnects Kicky; BANLIST follows
    // BANPLAYER, and BANDESTROY's "1 ban lifted" counts the Bandit ban. MAPDATA and the SAVE
    // requests carry too few fields, so they are answered with a malformed-field refusal.
    const StaffCase cases[] = {
        {"KILLTHEPLAYER", {" Kicky"}, 1, "You struck down Kicky."}, // "/kill Kicky"
        {"KICKPLAYER", {"Kicky"}, 1, "You kicked Kicky."},
        {"REQUESTLOCATION", {}, 2, "You are on Halvora (map 1) at "},
        {"WARPMETO", {"Vic"}, 2, "You warped to Vic on Halvora (map 1)"},
        {"WARPTOME", {"Vic"}, 2, "You warped Vic to you"},
        {"WARPTO", {"1"}, 2, "You warped to Halvora (map 1)"},
        {"SETSPRITE", {"3"}, 2, "Your sprite is now 3."},
        {"SETMOTD", {"Be kind"}, 2, "The message of the day is now: Be kind"},
        {"requestmapreport", {}, 2, ">mapreport"},
        {"mapreport", {}, 2, "The world has "},
        {"REPORTMAP", {"2"}, 2, ">reportmap"},
        {"BANPLAYER", {"Bandit"}, 2, "You banned Bandit (account outlaw)."},
        {"BANLIST", {}, 2, "Bandit (account outlaw), banned by Duo"},
        {"BANDESTROY", {}, 3, "You cleared the ban list (1 ban lifted)."},
        {"SETACCESS", {"Vic", "1"}, 4, "Vic's staff level is now 1."},
        {"REQUESTEDITMAP", {}, 2, ">editmap"},
        {"MAPDATA", {"1", "Short"}, 2, "Map 1 was not saved: a field of it is malformed."},
        {"REQUESTEDITITEM", {}, 3, ">itemeditor"},
        {"REQUESTEDITNPC", {}, 3, ">npceditor"},
        {"REQUESTEDITSHOP", {}, 3, ">shopeditor"},
        {"REQUESTEDITSPELL", {}, 3, ">spelleditor"},
        {"EDITITEM", {"1"}, 3, ">edititem"},
        {"EDITNPC", {"1"}, 3, ">editnpc"},
        {"EDITSHOP", {"1"}, 3, ">editshop"},
        {"EDITSPELL", {"1"}, 3, ">editspell"},
        {"SAVEITEM", {"1"}, 3, "Item 1 was not saved: a field of it is malformed."},
        {"SAVENPC", {"1"}, 3, "NPC 1 was not saved: a field of it is malformed."},
        {"SAVESHOP", {"1"}, 3, "Shop 1 was not saved: a field of it is malformed."},
        {"SAVESPELL", {"1"}, 3, "Spell 1 was not saved: a field of it is malformed."},
        {"GmTime", {"1"}, 4, "You turned the day into night."},
        // Last: it sends the map again to everyone on it.
        {"MAPRESPAWN", {}, 2, "You respawned Halvora (map 1)."},
    };
    for (const StaffCase& c : cases) {
        SCOPED_TRACE(c.request);
        // For example, BANDESTROY has level 3, so staff[2] (Duo) is sent it first and must read
        // "(staff level 3 is needed)".
        Client& below = *staff[c.level - 1];
        below.send(c.request, c.fields);
        EXPECT_EQ(AnswerText(below, "not authorized"),
                  QByteArray("You are not authorized to carry out that action (staff level ") +
                      QByteArray::number(c.level) + " is needed).");
        Client& at = *staff[c.level];
        at.send(c.request, c.fields);
        // Answer returns everything up to and including the answering message, so a map the server
        // sent along the way (for example after WARPTO) is still in `got`.
        const QList<Fields> got = Answer(at, c.answer);
        ASSERT_FALSE(got.isEmpty()) << "no answer containing " << c.answer.constData();
        // The map has to be answered here: otherwise the client stays between maps and later cases
        // would be refused with "Wait until the map has loaded", as the test below shows.
        SettleMap(at, got);
    }
    // The kill and the kick took effect; the player who was warped learnt by whom.
    EXPECT_EQ(AnswerText(kickee, "struck down"), "You have been struck down by Una.");
    // The kill was sent before the kick, so the struck-down line comes before this alert in the
    // inbox.
    EXPECT_TRUE(kickee.waitFor("alertmsg", 10000).value(1).contains("kicked by Una"));
    EXPECT_TRUE(Disconnected(kickee));
    // This is the WARPTOME case, sent by Duo at level 2.
    EXPECT_EQ(AnswerText(victim, "warped you"), "Duo warped you to them.");
}

TEST(StaffTools, ABanHoldsAtLoginAcrossARestartUntilTheListIsCleared) {
    QTemporaryDir dir;
    {
        // Scoped so that the first server is gone before a second one opens the same data folder,
        // which is how the ban is shown to survive a restart.
        ServerProcess server(dir.path());
        ASSERT_TRUE(server.start(StaffOptions()));
        Client mod, rogue;
        ASSERT_GT(Join(mod, server.port(), "leveltwo", "Duo"), 0);
        ASSERT_GT(Join(rogue, server.port(), "rogue", "Rogue"), 0);
        // The request names "rogue" while the character is "Rogue", and the answer uses the stored
        // spelling.
        mod.send("BANPLAYER", {"rogue"}); // names match in any case
        EXPECT_EQ(AnswerText(mod, "banned"), "You banned Rogue (account rogue).");
        EXPECT_EQ(rogue.waitFor("alertmsg", 10000).value(1), "You have been banned by Duo.");
        EXPECT_TRUE(Disconnected(rogue));
        Client again;
        ASSERT_TRUE(again.connectTo(server.port()));
        // A refused login answers with an alertmsg, whose text is field 1.
        EXPECT_EQ(again.login("rogue", "secret1").value(1),
                  "This account is banned from this server.");
        // Stopped with a termination signal rather than killed, so the server can shut down
        // normally.
        server.terminate();
    }
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client again;
    ASSERT_TRUE(again.connectTo(server.port()));
    EXPECT_EQ(again.login("rogue", "secret1").value(1), "This account is banned from this server.");
    Client admin;
    ASSERT_GT(Join(admin, server.port(), "levelthree", "Tri"), 0);
    admin.send("BANDESTROY");
    EXPECT_EQ(AnswerText(admin, "ban list"), "You cleared the ban list (1 ban lifted).");
    // The same connection logs in again: its refused login above did not close it.
    EXPECT_EQ(again.login("rogue", "secret1").value(0), "allchars");
}

TEST(StaffTools, StaffCannotActAboveTheirOwnLevel) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client two, four;
    ASSERT_GT(Join(two, server.port(), "leveltwo", "Duo"), 0);
    ASSERT_GT(Join(four, server.port(), "levelfour", "Quad"), 0);
    // Duo has level 2 and Quad level 4, so both the kick and the ban must be refused.
    two.send("KICKPLAYER", {"Quad"});
    EXPECT_EQ(AnswerText(two, "staff level"),
              "Quad's staff level is above yours: you cannot do that to them.");
    two.send("BANPLAYER", {"Quad"});
    EXPECT_EQ(AnswerText(two, "staff level"),
              "Quad's staff level is above yours: you cannot do that to them.");
    // Level 5 is above the sender's own level 4, so the grant is refused.
    four.send("SETACCESS", {"Duo", "5"});
    EXPECT_EQ(AnswerText(four, "cannot"), "You cannot give a level above your own (4).");
    // The refusal leaves the sender connected.
    EXPECT_TRUE(four.connected());
    // A level given takes effect at once: the player's data carries it to everyone.
    four.send("SETACCESS", {"Duo", "3"});
    // The notice goes to the player whose level changed, not to the one who set it.
    EXPECT_EQ(AnswerText(two, "staff level"), "Quad set your staff level to 3.");
    two.send("REQUESTEDITITEM");
    // REQUESTEDITITEM needs level 3 in the table above, so this works only if the new level holds
    // without a new login.
    EXPECT_FALSE(Answer(two, ">itemeditor").isEmpty());
}

TEST(StaffTools, TheMessageOfTheDayIsStoredAndShownAtLogin) {
    QTemporaryDir dir;
    {
        ServerProcess server(dir.path());
        ASSERT_TRUE(server.start(StaffOptions()));
        Client mod;
        ASSERT_GT(Join(mod, server.port(), "leveltwo", "Duo"), 0);
        mod.send("SETMOTD", {"Market day today"});
        EXPECT_FALSE(Answer(mod, "message of the day is now").isEmpty());
        // Killed, not terminated, so the server gets no chance to save on the way down: the
        // message must already be stored by the time the answer arrived.
        server.kill(); // stored before the answer
    }
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client player;
    ASSERT_GT(Join(player, server.port(), "anyone", "Anya"), 0);
    // Join consumes everything up to "ingame", so the test depends on this line arriving after
    // that message.
    EXPECT_EQ(AnswerText(player, "Message of the day"), "Message of the day: Market day today");
}

TEST(StaffTools, ARequestTheSendersStateForbidsIsRefusedWithANotice) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client mod;
    ASSERT_GT(Join(mod, server.port(), "leveltwo", "Duo"), 0);
    mod.send("WARPTO", {"2"});
    // Field 1 of "checkformap" is the map being sent, here the target map 2.
    ASSERT_EQ(mod.waitFor("checkformap", 10000).value(1), "2");
    // The map is not answered yet: the player is between maps.
    for (const char* request : {"WARPTO", "MAPRESPAWN", "REQUESTEDITMAP"}) {
        SCOPED_TRACE(request);
        // Only WARPTO takes a field; the other two requests are sent bare.
        mod.send(request,
                 QByteArray(request) == "WARPTO" ? QList<QByteArray>{"1"} : QList<QByteArray>{});
        EXPECT_EQ(AnswerText(mod, "map has loaded"), "Wait until the map has loaded.");
    }
    // AnswerMap answers "yes" and sends the time echo, after which the player is on a map again
    // and the next requests are handled.
    AnswerMap(mod);
    mod.send("WARPTO", {"1001"});
    EXPECT_EQ(AnswerText(mod, "exist"), "Map 1001 does not exist.");
    mod.send("WARPMETO", {"Nobody"});
    EXPECT_EQ(AnswerText(mod, "online"), "Nobody is not online.");
    mod.send("SETSPRITE", {"5000"});
    EXPECT_EQ(AnswerText(mod, "sprite"), "There is no sprite 5000.");
    // "north" is not a number, so the map field cannot be read.
    mod.send("WARPTO", {"north"});
    EXPECT_EQ(AnswerText(mod, "could not read"),
              "The server could not read that request: a field of it is malformed.");
}

TEST(StaffTools, TheServerSaysWhenItStopsAndHowManyPlayersItSaved) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    Client a, b;
    ASSERT_GT(Join(a, server.port(), "alice", "Aria"), 0);
    ASSERT_GT(Join(b, server.port(), "bob", "Brand"), 0);
    // Waits for the process to end, so everything it printed is readable below.
    server.terminate();
    // start only read lines up to "listening on", so the rest of stdout is still unread here.
    const QByteArray out = server.process().readAllStandardOutput();
    EXPECT_TRUE(out.contains("stopped; saved 2 players")) << out.constData();
}
