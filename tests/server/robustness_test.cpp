// Hostile and broken input: the server keeps serving everyone else, and the sender too.
#include "test_client.h"
#include <QThread>

using namespace halvora::test;

namespace {

class Robustness : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(good.connectTo(server.port()));
        ASSERT_GT(good.enterWorld("alice", "Aria"), 0);
        good.drain();
    }
    bool stillServes(Client& c) {
        c.send("getstats");
        return c.waitFor("picrstats").size() == 9;
    }
    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client good;
};

} // namespace

TEST_F(Robustness, MalformedRequestsAreDroppedWhole) {
    Client bad;
    ASSERT_TRUE(bad.connectTo(server.port()));
    ASSERT_GT(bad.enterWorld("mallory", "Mallo"), 0);
    bad.drain();
    const QList<QList<QByteArray>> requests = {
        {"playermove"},                     // no fields
        {"playermove", "9", "1"},           // no such direction
        {"playermove", "1x", "1"},          // not a number
        {"playermove", "&H1", "1"},         // not decimal
        {"playermove", "99999999999", "1"}, // far too large
        {"search", "-1", "0"},
        {"usechar", "1"},                 // already in the game
        {"saymsg", QByteArray(500, 'a')}, // too long
        {"saymsg", QByteArray("a\x01b")}, // control character
        {"needmap", "yes"},               // no map was offered
        {"playermsg", "Aria"},            // no text
        {"PARTY"},
        {"useitem", "51"},
    };
    for (const auto& r : requests)
        bad.send(r[0], r.mid(1));
    EXPECT_TRUE(bad.none("playerxy", 300));
    EXPECT_TRUE(good.none("saymsg", 10));
    EXPECT_TRUE(good.none("playermove", 10));
    EXPECT_TRUE(stillServes(bad));
    EXPECT_TRUE(stillServes(good));
}

TEST_F(Robustness, GarbageAndOverlongMessagesHarmNobody) {
    Client bad;
    ASSERT_TRUE(bad.connectTo(server.port()));
    // Within the connection's byte budget (64 KiB at once): past it the sender is closed.
    QByteArray junk;
    for (int i = 0; i < 20000; ++i)
        junk.append(
            static_cast<char>((i * 7919) % 251)); // every byte value, no terminator for long
    bad.sendRaw(junk);
    bad.sendRaw(QByteArray(40000, 'x') + '\xED'); // longer than any message may be
    bad.sendRaw(QByteArray("\xED\xED\0\xED", 4));
    bad.sendRaw(QByteArray("login\0\0\0\0\0\0\xED", 12));
    EXPECT_TRUE(stillServes(good));
    EXPECT_TRUE(bad.connected());
    QThread::msleep(1700); // the junk spent this connection's request budget; it refills
    bad.send("newaccount", {"Zed", "secret1"});
    EXPECT_TRUE(bad.waitFor("alertmsg").value(1).contains("created"));
}

TEST_F(Robustness, AFloodIsThrottledAndOthersAreServed) {
    Client flood;
    ASSERT_TRUE(flood.connectTo(server.port()));
    ASSERT_GT(flood.enterWorld("flood", "Flood"), 0);
    flood.drain();
    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += QByteArray("getstats\0\xED", 10);
    flood.sendRaw(many);
    EXPECT_TRUE(stillServes(good));
    int answered = 0;
    // Answers stop once the budget is spent; a pause that long means they have stopped (on a
    // loaded machine a shorter one may only be the server waiting for a core).
    while (!flood.waitFor("picrstats", 2000).isEmpty())
        ++answered;
    EXPECT_GT(answered, 20);
    EXPECT_LT(answered, 500);
}

TEST_F(Robustness, TwentyStatsRequestsASecondAreFine) {
    int answered = 0;
    for (int i = 0; i < 40; ++i) { // two seconds of a real client's stats timer
        good.send("getstats");
        if (i % 20 == 0)
            good.send("playershpmp");
        // A generous wait: a loaded machine can hold the answer back well past a second.
        answered += good.waitFor("picrstats", 10000).isEmpty() ? 0 : 1;
        QThread::msleep(45);
    }
    EXPECT_EQ(answered, 40);
    EXPECT_TRUE(good.none("playermsg", 50)); // no "slow down"
}
