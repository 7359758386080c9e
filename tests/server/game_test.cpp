// Movement, chat and the world against the real server binary.
#include "test_client.h"
#include <QDir>
#include <QFile>
#include <QThread>

using namespace halvora::test;

namespace {

// Fixture giving each test a fresh temporary directory, a server started in it, and two players
// already in the world on that server.
class Game : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings file is written before the server starts, so it is present when the server
        // begins; spawn_npcs is set to 0.
        QFile ini(QDir(dir.path()).filePath("server.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("spawn_npcs = 0\nstaff_register = boss\n");
        ini.close();
        // The --staff flag gives account boss level 4, which OnlyStaffSetTheTime relies on when
        // boss sets the time.
        ASSERT_TRUE(server.start({"--staff", "boss=4"}));
        ASSERT_TRUE(a.connectTo(server.port()));
        ASSERT_TRUE(b.connectTo(server.port()));
        // enterWorld returns the player's slot, above zero on success; the slots are kept to match
        // against the slot fields of later messages.
        slotA = a.enterWorld("alice", "Aria");
        slotB = b.enterWorld("bob", "Brand");
        ASSERT_GT(slotA, 0);
        ASSERT_GT(slotB, 0);
        // Draining drops everything sent while entering, so each test's waitFor only sees what its
        // own requests cause.
        a.drain();
        b.drain();
    }
    // dir is declared before server, so it is built first and dir.path() is valid when server is
    // constructed.
    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client a, b;
    int slotA = 0, slotB = 0;
};

} // namespace

TEST_F(Game, PlayersSeeEachOtherMoveAndAreStoppedByWalls) {
    // Alice stands on the start tile (10,7), an open tile of the square; Bob, who came
    // second, next to it.
    a.send("playermove", {"1", "1"}); // down
    // Bob gets the move as seven fields: field 1 is the mover's slot, and fields 4 and 5 echo the
    // direction and mode Alice sent.
    const Fields move = b.waitFor("playermove");
    ASSERT_EQ(move.size(), 7);
    EXPECT_EQ(move[1].toInt(), slotA);
    EXPECT_EQ(move[4], "1");
    EXPECT_EQ(move[5], "1");
    // Down again to (10,9); the signpost stands to its right at (11,9).
    QThread::msleep(450);
    a.send("playermove", {"1", "1"});
    ASSERT_FALSE(b.waitFor("playermove").isEmpty());
    QThread::msleep(450);
    a.send("playermove", {"3", "1"}); // into the signpost
    // A refused step sends playerxy back only to the mover, with the unchanged position (10,9);
    // Bob sees no move.
    const Fields xy = a.waitFor("playerxy");
    ASSERT_EQ(xy.size(), 3);
    EXPECT_EQ(xy[1], "10");
    EXPECT_EQ(xy[2], "9");
    EXPECT_TRUE(b.none("playermove"));
}

TEST_F(Game, NoFightingInTown) {
    // Bob stands at (9,6), up and left of Alice: she steps up beside him and swings left.
    a.send("playermove", {"0", "1"});
    // Waiting until Bob sees the step ensures Alice has moved before she turns and attacks.
    ASSERT_FALSE(b.waitFor("playermove").isEmpty());
    a.send("playerdir", {"2"});
    a.send("attack");
    EXPECT_EQ(a.waitFor("playermsg").value(1), "This is a safe place: no fighting here.");
    // No playerhp reaching Bob means the swing did no damage.
    EXPECT_TRUE(b.none("playerhp"));
}

TEST_F(Game, StepsFasterThanRunningAreRefused) {
    int refused = 0;
    // Twelve running steps are sent back to back; each refused step brings one playerxy, counted
    // until two seconds pass with none, and at least half must be refused.
    const QList<QByteArray> dirs = {"3", "2"}; // right and back, again and again
    for (int i = 0; i < 12; ++i)
        a.send("playermove", {dirs[i % 2], "2"});
    while (!a.waitFor("playerxy", 2000).isEmpty())
        ++refused;
    EXPECT_GE(refused, 6);
}

TEST_F(Game, ChatReachesTheRightPeople) {
    a.send("saymsg", {"hello there"});
    Fields said = b.waitFor("saymsg");
    ASSERT_EQ(said.size(), 3);
    EXPECT_EQ(said[1], "Aria: hello there");
    a.send("playermsg", {"Brand", "psst"});
    EXPECT_EQ(b.waitFor("playermsg").value(1), "Aria tells you: psst");
    EXPECT_EQ(a.waitFor("playermsg").value(1), "You tell Brand: psst");
    a.send("playermsg", {"Nobody", "hi"});
    EXPECT_EQ(a.waitFor("playermsg").value(1), "Nobody is not online.");
    // A global message from a player without staff level reaches nobody.
    a.send("globalmsg", {"not staff"});
    EXPECT_TRUE(b.none("globalmsg"));
    a.send("WHOSONLINE");
    EXPECT_TRUE(a.waitFor("playermsg").value(1).contains("Brand"));
    // The name is given with a leading space and in lower case, yet Brand is still found.
    a.send("playerinforequest", {" brand"});
    EXPECT_TRUE(
        a.waitFor("playermsg").value(1).startsWith("Brand is a level 1 Warrior, in Halvora."));
}

TEST_F(Game, PartiesFormAndEnd) {
    a.send("PARTY", {"Brand"});
    EXPECT_TRUE(b.waitFor("playermsg").value(1).contains("invites you"));
    b.send("JOINPARTY");
    // partymember carries the slot of the other member, and "0" once the party ends.
    EXPECT_EQ(b.waitFor("partymember").value(1).toInt(), slotA);
    EXPECT_EQ(a.waitFor("partymember").value(1).toInt(), slotB);
    a.send("LEAVEPARTY");
    EXPECT_EQ(b.waitFor("partymember").value(1), "0");
    EXPECT_EQ(a.waitFor("partymember").value(1), "0");
}

TEST_F(Game, PartyInvitesSpendTheChatBudget) {
    for (int i = 0; i < 12; ++i)
        a.send("PARTY", {"Brand"});
    a.send("getstats");
    int invites = 0;
    // "never" matches no message, so until gathers everything that arrives for the full three
    // seconds.
    for (const Fields& f : b.until("never", 3000))
        invites += f[0] == "playermsg" && f.value(1).contains("invites you") ? 1 : 0;
    EXPECT_GE(invites, 1);
    EXPECT_LE(invites, 8); // five at once and one a second after
    bool told = false;
    // getstats was sent after the invites, so its answer marks the point by which any "talking too
    // fast" notice has arrived.
    for (const Fields& f : a.until("picrstats"))
        told = told || f.value(1) == "You are talking too fast.";
    EXPECT_TRUE(told);
}

TEST_F(Game, VitalsStatsAndSearchAreAnswered) {
    a.send("playershpmp");
    EXPECT_EQ(a.waitFor("playerhp").size(), 3);
    EXPECT_EQ(a.waitFor("playermp").size(), 3);
    EXPECT_EQ(a.waitFor("playersp").size(), 3);
    a.send("getstats");
    const Fields stats = a.waitFor("picrstats");
    ASSERT_EQ(stats.size(), 9);
    EXPECT_EQ(stats[1], "1");
    a.send("search", {"8", "7"});
    EXPECT_EQ(a.waitFor("playermsg").value(1), "You see nothing special there.");
    // (16,0) lies off the map, so the server sends nothing back within 200 ms.
    a.send("search", {"16", "0"}); // off the map: dropped
    EXPECT_TRUE(a.none("playermsg", 200));
}

TEST_F(Game, OnlyStaffSetTheTime) {
    a.send("GmTime", {"0"}); // the echo after the map
    a.send("GmTime", {"1"}); // an ordinary player cannot make night
    // Alice's request for night is ignored, so the only time message she gets is the echo of 0,
    // and Bob gets none.
    EXPECT_EQ(a.waitFor("time").value(1), "0");
    EXPECT_TRUE(b.none("time"));
    Client boss;
    ASSERT_TRUE(boss.connectTo(server.port()));
    ASSERT_GT(boss.enterWorld("boss", "Boss"), 0);
    boss.send("GmTime", {"0"}); // echo
    boss.send("GmTime", {"1"});
    // Boss joins at staff level 4, and its time of 1 reaches both other players.
    EXPECT_EQ(a.waitFor("time").value(1), "1");
    EXPECT_EQ(b.waitFor("time").value(1), "1");
}

TEST_F(Game, LeavingHidesThePlayer) {
    b.socket().disconnectFromHost();
    // Bob's disconnect reaches Alice as a ten-field playerdata with his slot, an empty name and
    // field 4 set to "0".
    const Fields gone = a.waitFor("playerdata");
    ASSERT_EQ(gone.size(), 10);
    EXPECT_EQ(gone[1].toInt(), slotB);
    EXPECT_EQ(gone[2], "");
    EXPECT_EQ(gone[4], "0");
}
