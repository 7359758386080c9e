// Password work cannot be used to stall the world or to learn which accounts exist: budgets
// by address survive reconnecting, and unknown names cost as much as known ones.
#include "test_client.h"
#include <QThread>
#include <algorithm>
#include <vector>

using namespace halvora::test;

namespace {

class Passwords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(honest.connectTo(server.port()));
        ASSERT_GT(honest.enterWorld("alice", "Aria"), 0);
        honest.drain();
    }
    // A fresh connection from `from` that asks once; the alert it gets.
    QByteArray askOnce(const char* from, const QByteArray& request, const QByteArray& name) {
        Client c;
        if (!c.socket().bind(QHostAddress(QString::fromLatin1(from))) ||
            !c.connectTo(server.port()))
            return "<no connection>";
        if (request == "login")
            return c.alertFor("login", {name, "wrongpass", "4", "1", "5"});
        return c.alertFor(request, {name, "secret1"});
    }
    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client honest;
};

qint64 Median(std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

TEST_F(Passwords, AStormOfWrongPasswordsIsHeldByAddressWhilePlayersAreServed) {
    QElapsedTimer t;
    t.start();
    int wrong = 0, refused = 0;
    for (int i = 0; i < 40; ++i) {
        const QByteArray said = askOnce("127.0.0.3", "login", "alice");
        wrong += said.contains("Wrong account name") ? 1 : 0;
        refused += said.contains("Too many") || said.contains("busy") ? 1 : 0;
        if (i % 4 == 0) { // the honest player keeps playing throughout
            honest.send("getstats");
            EXPECT_EQ(honest.waitFor("picrstats").size(), 9);
        }
    }
    const qint64 seconds = t.elapsed() / 1000 + 1;
    EXPECT_EQ(wrong + refused, 40);
    EXPECT_LE(wrong, 20 + seconds + 1); // the address's budget: 20 at once, one a second after
    // On a machine so loaded that the tries took longer than the budget refills, none is due.
    if (seconds < 15) {
        EXPECT_GT(refused, 0);
    }
    // Another address still logs in.
    Client other;
    ASSERT_TRUE(other.socket().bind(QHostAddress(QStringLiteral("127.0.0.4"))));
    ASSERT_TRUE(other.connectTo(server.port()));
    ASSERT_TRUE(other.newAccount("bob", "secret1"));
    EXPECT_EQ(other.login("bob", "secret1").value(0), "allchars");
}

TEST_F(Passwords, AccountCreationHasABudgetByAddress) {
    QElapsedTimer t;
    t.start();
    int created = 0, refused = 0;
    for (int i = 0; i < 14; ++i) {
        const QByteArray said =
            askOnce("127.0.0.5", "newaccount", "maker" + QByteArray(1, char('a' + i)));
        created += said.contains("created") ? 1 : 0;
        refused += said.contains("Too many") ? 1 : 0;
    }
    const qint64 seconds = t.elapsed() / 1000 + 1;
    EXPECT_EQ(created + refused, 14);
    EXPECT_GE(created, 10);
    EXPECT_LE(created, 10 + seconds / 5 + 1); // 10 at once, one every five seconds after
    if (seconds < 4) {
        EXPECT_GT(refused, 0);
    }
    EXPECT_TRUE(askOnce("127.0.0.6", "newaccount", "elsewhere").contains("created"));
}

TEST_F(Passwords, UnknownNamesTakeAsLongAsKnownOnes) {
    // Medians of several tries each, interleaved, so a busy moment hits both alike.
    std::vector<qint64> known, unknown;
    for (int i = 0; i < 7; ++i)
        for (const char* name : {"alice", "nobody"}) {
            Client c;
            ASSERT_TRUE(c.socket().bind(QHostAddress(QStringLiteral("127.0.0.7"))));
            ASSERT_TRUE(c.connectTo(server.port()));
            QElapsedTimer t;
            t.start();
            const QByteArray said = c.alertFor("login", {name, "wrongpass", "4", "1", "5"});
            const qint64 us = t.nsecsElapsed() / 1000;
            ASSERT_TRUE(said.contains("Wrong account name")) << said.constData();
            (QByteArrayView(name) == "alice" ? known : unknown).push_back(us);
        }
    const qint64 k = Median(known), u = Median(unknown);
    // A real check costs tens of milliseconds; answering an unknown name at once shows plainly.
    EXPECT_LT(std::abs(k - u), std::max<qint64>(10'000, k / 2))
        << "known " << k << " us, unknown " << u << " us";
    EXPECT_GT(u, k / 2);
}
