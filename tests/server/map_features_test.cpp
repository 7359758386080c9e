// Warps, edges, the key door, items on the ground and NPCs, starting from placed characters.
#include "database.h"
#include "test_client.h"
#include "world.h"
#include <QDir>
#include <QFile>
#include <QThread>

using namespace halvora;
using namespace halvora::test;

namespace {

class MapFeatures : public ::testing::Test {
protected:
    void start(const QByteArray& settings = "spawn_npcs = 0\n") {
        QFile ini(QDir(dir.path()).filePath("server.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(c.connectTo(server.port()));
    }
    // Creates the character, moves it in the database, and enters the game with it.
    // Returns the messages of the map transfer up to "ingame".
    QList<Fields> enterAt(int map, int x, int y, int facing = 0, int keySlot = 0) {
        EXPECT_TRUE(c.newAccount("alice", "secret1"));
        EXPECT_EQ(c.login("alice", "secret1").value(0), "allchars");
        c.send("addchar", {"Aria", "0", "0", "1"});
        EXPECT_FALSE(c.waitFor("allchars").isEmpty());
        {
            server::Database db;
            EXPECT_TRUE(db.open(QDir(dir.path()).filePath("halvora.db"), nullptr));
            auto account = db.findAccount("alice");
            auto ch = db.loadCharacter(account->id, 1);
            ch->map = map;
            ch->x = x;
            ch->y = y;
            ch->dir = facing;
            if (keySlot)
                ch->inventory[static_cast<std::size_t>(keySlot)] = {4, 1, 0}; // the Iron Key
            EXPECT_TRUE(db.saveCharacters({&*ch}));
        }
        c.send("usechar", {"1"});
        EXPECT_EQ(c.waitFor("checkformap").value(1), QByteArray::number(map));
        c.send("needmap", {"yes"});
        return c.until("ingame");
    }
    Fields step(const QByteArray& dir) {
        QThread::msleep(420);
        c.send("playermove", {dir, "1"});
        return c.waitFor("checkformap", 5000);
    }
    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client c;
};

} // namespace

TEST_F(MapFeatures, AWarpTileLeadsIntoTheInnAndBack) {
    start();
    enterAt(1, 4, 5); // below the inn's door
    const Fields check = step("0");
    EXPECT_EQ(check.value(1), "6");
    c.send("needmap", {"yes"});
    const QList<Fields> got = c.until("mapdone");
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.front().value(0), "mapdata");
    EXPECT_EQ(got.front().value(2), "The Sleepy Boar");
    // From the inn's floor (7,10) the door below leads back out.
    EXPECT_EQ(step("1").value(1), "1");
}

TEST_F(MapFeatures, EdgesLeadToNeighboursOnlyFromTheEdge) {
    start();
    enterAt(1, 7, 10);
    c.send("requestnewmap", {"1"}); // not on the edge yet: the same map comes back
    EXPECT_EQ(c.waitFor("checkformap").value(1), "1");
    c.send("needmap", {"no"});
    ASSERT_FALSE(c.waitFor("mapdone").isEmpty());
    QThread::msleep(420);
    c.send("playermove", {"1", "1"}); // onto the south edge (7,11)
    QThread::msleep(420);             // crossing the edge is a step of its own
    c.send("requestnewmap", {"1"});
    EXPECT_EQ(c.waitFor("checkformap").value(1), "2");
    c.send("needmap", {"no"});
    ASSERT_FALSE(c.waitFor("mapdone").isEmpty());
    QThread::msleep(420);
    c.send("requestnewmap", {"0"}); // and back up from the fields' top row
    EXPECT_EQ(c.waitFor("checkformap").value(1), "1");
}

TEST_F(MapFeatures, ArrivingFromAnEdgeOnAWarpTileWarpsOn) {
    // The fields' top road tile (7,0) becomes a warp into the inn.
    const QString world = QDir(dir.path()).filePath("world");
    ASSERT_TRUE(QDir().mkpath(world));
    ASSERT_TRUE(server::InstallBuiltinWorld(world, nullptr));
    QFile f(QDir(world).filePath("maps/02-fields.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    text.replace("legend:\n", "legend:\nW = ground dirt, warp 6 7 10\n");
    text.replace("layout:\nTTTTTTT::", "layout:\nTTTTTTTW:");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    start();
    enterAt(1, 7, 11); // on the town's south edge, above (7,0) of the fields
    QThread::msleep(420);
    c.send("requestnewmap", {"1"});
    EXPECT_EQ(c.waitFor("checkformap").value(1), "6"); // the inn, not the fields
    c.send("needmap", {"no"});
    ASSERT_FALSE(c.waitFor("mapdone").isEmpty());
    QThread::msleep(420);
    c.send("playermove", {"1", "1"}); // the inn's door (7,11) leads out again
    EXPECT_EQ(c.waitFor("checkformap").value(1), "1");
}

TEST_F(MapFeatures, TheIronKeyOpensTheCaveDoor) {
    start();
    enterAt(5, 10, 5, 0, 7);
    QThread::msleep(420);
    c.send("playermove", {"0", "1"}); // the closed door
    EXPECT_EQ(c.waitFor("playerxy").value(2), "5");
    c.send("USEITEM", {"7"});
    const Fields key = c.waitFor("mapkey");
    EXPECT_EQ(key.mid(1), (Fields{"10", "4", "1"}));
    EXPECT_EQ(c.waitFor("playerinvupdate").mid(1),
              (Fields{"7", "0", "0", "0"})); // the key is used up
    QThread::msleep(420);
    c.send("playermove", {"0", "1"});
    QThread::msleep(420);
    c.send("playermove", {"0", "1"}); // into the chamber
    EXPECT_TRUE(c.none("playerxy", 300));
}

TEST_F(MapFeatures, ItemsArePickedUpOnce) {
    start();
    const QList<Fields> entered = enterAt(2, 3, 9); // gold lies on the fields at (3,9)
    Fields items;
    for (const Fields& f : entered)
        if (f[0] == "mapitemdata")
            items = f;
    ASSERT_EQ(items.size(), 101);
    EXPECT_TRUE(items.join(',').contains("1,10,0,3,9")) << items.join(',').toStdString();
    c.send("mapgetitem");
    EXPECT_EQ(c.waitFor("playerinvupdate").mid(1), (Fields{"1", "1", "50", "0"})); // 40 + 10 coins
    const Fields gone = c.waitFor("spawnitem");
    EXPECT_EQ(gone.mid(2), (Fields{"0", "0", "0", "0", "0"}));
    c.send("mapgetitem");
    EXPECT_EQ(c.waitFor("playermsg").value(1), "There is nothing here to pick up.");
}

TEST_F(MapFeatures, NpcsSpawnAndWander) {
    start("spawn_npcs = 1\n");
    const QList<Fields> entered = enterAt(2, 7, 5); // the fields: chickens, a rat and a boar
    Fields npcs;
    for (const Fields& f : entered)
        if (f[0] == "mapnpcdata")
            npcs = f;
    ASSERT_EQ(npcs.size(), 21);
    EXPECT_EQ(npcs[1], "2");
    EXPECT_EQ(npcs[13], "10");
    const Fields moved = c.waitFor("npcmove", 8000);
    ASSERT_EQ(moved.size(), 6);
    EXPECT_EQ(moved[5], "1");
}

TEST_F(MapFeatures, ChatIsRateLimited) {
    start();
    enterAt(1, 7, 7);
    for (int i = 0; i < 8; ++i)
        c.send("saymsg", {"spam"});
    int said = 0;
    while (!c.waitFor("saymsg", 2000).isEmpty())
        ++said;
    EXPECT_EQ(said, 5);
    EXPECT_EQ(c.waitFor("playermsg").value(1), "You are talking too fast.");
}

TEST_F(MapFeatures, ARefusedStepOntoAWarpSendsTheMapAgain) {
    start();
    enterAt(1, 4, 6); // two below the inn's door
    QThread::msleep(420);
    c.send("playermove", {"0", "1"});
    c.send("playermove", {"0", "1"}); // onto the door at once: too soon
    const Fields check = c.waitFor("checkformap");
    EXPECT_EQ(check.value(1), "1"); // the client waits for a map: it gets its own again
    c.send("needmap", {"no"});
    EXPECT_FALSE(c.waitFor("mapdone").isEmpty());
}

TEST_F(MapFeatures, EdgeCrossingsArePacedLikeWalking) {
    start();
    enterAt(1, 7, 11); // on the town's south edge
    QElapsedTimer t;
    t.start();
    int crossings = 0;
    QByteArray map = "1";
    for (int i = 0; i < 12; ++i) { // bouncing between two maps as fast as answers come
        c.send("requestnewmap", {map == "1" ? "1" : "0"});
        const QByteArray to = c.waitFor("checkformap").value(1);
        ASSERT_FALSE(to.isEmpty());
        crossings += to != map ? 1 : 0;
        map = to;
        c.send("needmap", {"no"});
        ASSERT_FALSE(c.waitFor("mapdone").isEmpty());
    }
    // Walking pace: one crossing a step's time, and one and a half steps of slack.
    EXPECT_LE(crossings, (t.elapsed() + 600) / 400);
}

TEST_F(MapFeatures, StepsFasterThanWalkingAreRefusedOverTime) {
    start();
    enterAt(1, 7, 7); // in the town square: right and back are open
    QThread::msleep(600);
    QElapsedTimer t;
    t.start();
    const int sent = 14;
    for (int i = 0; i < sent; ++i) { // 25% faster than a walking step takes
        c.send("playermove", {i % 2 ? "2" : "3", "1"});
        QThread::msleep(320);
    }
    c.send("getstats");
    int refused = 0;
    for (const Fields& f : c.until("picrstats"))
        refused += f[0] == "playerxy" ? 1 : 0;
    EXPECT_LE(sent - refused, (t.elapsed() + 600) / 400);
}

TEST_F(MapFeatures, ARefusedMapRequestConcernsOnlyItsOwnMap) {
    start();
    enterAt(6, 7, 10); // in the inn
    Client town;       // on the start map outside
    ASSERT_TRUE(town.connectTo(server.port()));
    ASSERT_GT(town.enterWorld("bob", "Brand"), 0);
    town.drain();
    c.drain();
    for (int i = 0; i < 3; ++i) {
        c.send("requestnewmap", {"2"}); // not on an edge: the same map again
        EXPECT_EQ(c.waitFor("checkformap").value(1), "6");
        c.send("needmap", {"no"});
        ASSERT_FALSE(c.waitFor("mapdone").isEmpty());
    }
    EXPECT_TRUE(town.none("playerdata", 500));
}
