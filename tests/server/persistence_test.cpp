// What is stored survives a clean stop and a kill -9.
#include "test_client.h"
#include <QDir>
#include <QFile>
#include <QThread>

using namespace halvora::test;

namespace {

// Uses the character of slot 1 and returns its own "playerdata" after the map.
Fields Rejoin(Client& c, quint16 port, const QByteArray& account, QByteArray* map = nullptr) {
    // Any failed step returns empty Fields, so the callers' size checks fail instead of reading
    // stale data.
    if (!c.connectTo(port) || c.login(account, "secret1").value(0) != "allchars")
        return {};
    c.send("usechar", {"1"});
    // The second field of "loginok" is this character's slot, used below to pick its own
    // "playerdata" out of everyone's.
    const Fields ok = c.waitFor("loginok");
    const Fields check = c.waitFor("checkformap");
    // The second field of "checkformap" is the map number the character is on.
    if (map)
        *map = check.value(1);
    // Declining the map offer lets the server go on to "ingame" without sending map data.
    c.send("needmap", {"no"});
    for (const Fields& f : c.until("ingame"))
        if (f[0] == "playerdata" && f.value(1) == ok.value(1))
            return f;
    return {};
}

void Walk(Client& c, const QList<QByteArray>& dirs) {
    for (const auto& d : dirs) {
        c.send("playermove", {d, "1"});
        QThread::msleep(420);
    }
}

} // namespace

TEST(Persistence, AStopSavesWhereEveryoneStands) {
    QTemporaryDir dir;
    {
        ServerProcess server(dir.path());
        ASSERT_TRUE(server.start());
        Client c;
        ASSERT_TRUE(c.connectTo(server.port()));
        ASSERT_GT(c.enterWorld("alice", "Aria"), 0);
        Walk(c, {"3", "3"}); // (10,7) -> (12,7)
        EXPECT_TRUE(c.none("playerxy", 100));
        server.terminate(); // saves everyone
        EXPECT_EQ(server.process().exitCode(), 0);
    }
    // A new server on the same data folder sees only what the first one stored.
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    Client c;
    const Fields me = Rejoin(c, server.port(), "alice");
    // In "playerdata", field 2 is the name, field 4 the map, and fields 5 and 6 the x and y.
    ASSERT_EQ(me.size(), 10);
    EXPECT_EQ(me[2], "Aria");
    EXPECT_EQ(me[5], "12");
    EXPECT_EQ(me[6], "7");
}

TEST(Persistence, KillNineKeepsAccountsCharactersAndMapChanges) {
    QTemporaryDir dir;
    {
        // The settings are written before the server starts: no NPCs to get in the way, and a
        // periodic save every second.
        QFile ini(QDir(dir.path()).filePath("server.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("spawn_npcs = 0\nsave_seconds = 1\n");
    }
    {
        ServerProcess server(dir.path());
        ASSERT_TRUE(server.start());
        Client c;
        ASSERT_TRUE(c.connectTo(server.port()));
        ASSERT_GT(c.enterWorld("alice", "Aria"), 0);
        Walk(c, {"1", "1", "1", "2", "2", "2", "1"}); // down the road to the south edge
        // Stepping off the south edge with a map request moves the character to map 2.
        c.send("requestnewmap", {"1"});
        ASSERT_EQ(c.waitFor("checkformap").value(1), "2");
        QThread::msleep(4000); // map changes are saved with the periodic batch
        // The kill skips the clean shutdown, so only what the periodic save wrote can survive.
        server.kill();
    }
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    Client c;
    QByteArray map;
    const Fields me = Rejoin(c, server.port(), "alice", &map);
    EXPECT_EQ(map, "2");
    ASSERT_EQ(me.size(), 10);
    // Map 2 at (7,0) is where leaving map 1 by the south edge put the character.
    EXPECT_EQ(me[4], "2");
    EXPECT_EQ(me[5], "7");
    EXPECT_EQ(me[6], "0");
}

TEST(Persistence, ThePeriodicSaveBoundsWhatAKillNineLoses) {
    QTemporaryDir dir;
    {
        QFile ini(QDir(dir.path()).filePath("server.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("spawn_npcs = 0\nsave_seconds = 1\n");
    }
    {
        ServerProcess server(dir.path());
        ASSERT_TRUE(server.start());
        Client c;
        ASSERT_TRUE(c.connectTo(server.port()));
        ASSERT_GT(c.enterWorld("alice", "Aria"), 0);
        Walk(c, {"3"});        // (10,7) -> (11,7), no map change
        QThread::msleep(4000); // a periodic save later, with room for a loaded machine
        server.kill();
    }
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    Client c;
    const Fields me = Rejoin(c, server.port(), "alice");
    ASSERT_EQ(me.size(), 10);
    // An x of 11 shows the single step was stored by a periodic save before the kill.
    EXPECT_EQ(me[5], "11");
}
