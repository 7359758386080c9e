// A session's way out: a client that stops reading or vanishes leaves the world at once, holds
// its account until its socket is gone, and never leaves a second copy of its character.
#include "test_client.h"
#include <QThread>
#include <memory>

using namespace halvora::test;

namespace {

class Presence : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(watcher.connectTo(server.port()));
        ASSERT_GT(watcher.enterWorld("alice", "Aria"), 0);
        watcher.drain();
    }
    // The "whosonline" line the watcher is told.
    QByteArray whoIsOnline() {
        watcher.send("whosonline");
        for (int i = 0; i < 20; ++i) {
            const Fields f = watcher.waitFor("playermsg");
            if (f.value(1).contains("online"))
                return f.value(1);
        }
        return {};
    }
    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client watcher;
};

// An empty name for that slot: the player has left every client's view.
bool SeesLeaving(Client& c, int slot, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        const Fields f = c.waitFor("playerdata", static_cast<int>(ms - t.elapsed()));
        if (f.value(1).toInt() == slot && f.value(2).isEmpty())
            return true;
    }
    return false;
}

} // namespace

TEST_F(Presence, AClosingSessionLeavesAtOnceAndItsCharacterComesBackOnce) {
    Client first;
    ASSERT_TRUE(first.connectTo(server.port()));
    const int slot = first.enterWorld("bob", "Brand");
    ASSERT_GT(slot, 0);
    // From here on `first` never reads: it floods past its budget and is let go.
    QByteArray flood;
    for (int i = 0; i < 3000; ++i)
        flood += QByteArray("getstats\0\xED", 10);
    first.sendRaw(flood);
    EXPECT_TRUE(SeesLeaving(watcher, slot, 20000));

    // The account is held until the first socket is gone, then the character enters once.
    Client second;
    ASSERT_TRUE(second.connectTo(server.port()));
    Fields chars;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        chars = second.login("bob", "secret1");
        if (chars.value(0) == "allchars")
            break;
        EXPECT_TRUE(chars.value(1).contains("already logged in")) << chars.value(1).constData();
        QThread::msleep(500);
    }
    ASSERT_EQ(chars.value(0), "allchars");
    EXPECT_EQ(chars.value(1), "Brand");
    second.send("usechar", {"1"});
    ASSERT_FALSE(second.waitFor("loginok").isEmpty());
    second.waitFor("checkformap");
    second.send("needmap", {"no"});
    ASSERT_FALSE(second.waitFor("ingame").isEmpty());
    EXPECT_EQ(whoIsOnline(), "There is 1 other player online: Brand.");
    // The first connection was cut by the server, not left half open.
    first.socket().waitForDisconnected(10000);
    EXPECT_FALSE(first.connected());
}

TEST_F(Presence, ASecondLoginIsRefusedWhileTheFirstIsInTheWorld) {
    Client first, second;
    ASSERT_TRUE(first.connectTo(server.port()));
    ASSERT_GT(first.enterWorld("bob", "Brand"), 0);
    ASSERT_TRUE(second.connectTo(server.port()));
    EXPECT_TRUE(second.login("bob", "secret1").value(1).contains("already logged in"));
    second.send("usechar", {"1"}); // not logged in: ignored
    EXPECT_TRUE(second.none("loginok", 300));
    EXPECT_EQ(whoIsOnline(), "There is 1 other player online: Brand.");
}

TEST_F(Presence, PeersResettingDuringBroadcastsAndAStopHarmNothing) {
    std::vector<std::unique_ptr<Client>> crowd;
    for (int i = 0; i < 6; ++i) {
        auto c = std::make_unique<Client>();
        ASSERT_TRUE(c->connectTo(server.port()));
        ASSERT_GT(c->enterWorld("crowd" + QByteArray(1, char('a' + i)),
                                "Crowd" + QByteArray(1, char('a' + i))),
                  0);
        crowd.push_back(std::move(c));
    }
    // Every broadcast goes to sockets that reset half way: unread data makes the close a reset.
    for (int round = 0; round < 3; ++round) {
        watcher.send("saymsg", {"hello"});
        crowd[static_cast<std::size_t>(round)]->socket().abort();
    }
    watcher.send("getstats");
    EXPECT_EQ(watcher.waitFor("picrstats").size(), 9);
    // The rest reset while the server stops.
    for (int i = 0; i < 5; ++i)
        watcher.send("saymsg", {"bye"});
    server.process().terminate();
    for (std::size_t i = 3; i < crowd.size(); ++i)
        crowd[i]->socket().abort();
    ASSERT_TRUE(server.process().waitForFinished(15000));
    EXPECT_EQ(server.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.process().exitCode(), 0);
}
