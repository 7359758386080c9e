// Connections that hold a place without using it are let go: too many from one address, never
// logging in, falling silent in the game, or leaving their output unread.
#include "test_client.h"
#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>

using namespace halvora::test;

namespace {

class Reaping : public ::testing::Test {
protected:
    void SetUp() override {
        QFile ini(QDir(dir.path()).filePath("server.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Limits short enough to wait out, long enough for two password hashes on a loaded
        // machine (a client logging in, and the watcher silent meanwhile).
        ini.write(
            "spawn_npcs = 0\nlogin_seconds = 10\nsilence_seconds = 10\nmax_per_address = 4\n");
        ini.close();
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(watcher.connectTo(server.port()));
        ASSERT_GT(watcher.enterWorld("alice", "Aria"), 0);
        watcher.drain();
    }
    // Keeps the watcher talking like a real client until `done` holds or the time is up;
    // `done` sees every message the watcher received since it was last asked.
    bool keepTalkingUntil(const std::function<bool(const QList<Fields>&)>& done, int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            watcher.send("getstats");
            if (done(watcher.until("picrstats", 2000)))
                return true;
            QThread::msleep(100);
        }
        return done(watcher.until("picrstats", 100));
    }
    // True once the server has closed that socket (reading whatever came before).
    static bool Closed(QTcpSocket& s) {
        if (s.state() == QAbstractSocket::ConnectedState) {
            s.waitForReadyRead(10);
            s.readAll();
        }
        return s.state() != QAbstractSocket::ConnectedState;
    }
    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client watcher;
};

} // namespace

TEST_F(Reaping, AConnectionThatNeverLogsInIsClosed) {
    Client idle;
    ASSERT_TRUE(idle.connectTo(server.port()));
    EXPECT_TRUE(keepTalkingUntil([&](const QList<Fields>&) { return Closed(idle.socket()); }));
    EXPECT_TRUE(watcher.connected());
}

TEST_F(Reaping, ASilentPlayerLeavesAndItsAccountIsFreed) {
    Client quiet;
    ASSERT_TRUE(quiet.connectTo(server.port()));
    const int slot = quiet.enterWorld("bob", "Brand");
    ASSERT_GT(slot, 0);
    // `quiet` sends nothing more, as a client whose network went away.
    bool left = false;
    EXPECT_TRUE(keepTalkingUntil([&](const QList<Fields>& seen) {
        for (const Fields& f : seen)
            if (f[0] == "playerdata" && f.value(1).toInt() == slot && f.value(2).isEmpty())
                left = true;
        return left && Closed(quiet.socket());
    }));
    Client again;
    ASSERT_TRUE(again.connectTo(server.port()));
    EXPECT_EQ(again.login("bob", "secret1").value(0), "allchars");
}

TEST_F(Reaping, OneAddressGetsOnlyItsShare) {
    QTcpSocket extra[4];
    for (QTcpSocket& s : extra)
        s.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    for (QTcpSocket& s : extra)
        s.waitForConnected(3000);
    // The watcher holds one place: three more are accepted, the fourth is closed at once.
    int closed = 0;
    for (int i = 0; i < 50 && closed == 0; ++i)
        for (QTcpSocket& s : extra)
            closed += Closed(s) ? 1 : 0;
    EXPECT_EQ(closed, 1);
    // Another address is still welcome.
    QTcpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    other.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(other.waitForConnected(3000));
    QThread::msleep(300);
    EXPECT_FALSE(Closed(other));
}

TEST_F(Reaping, AClientThatDoesNotReadItsOutputIsDropped) {
    Client glutton;
    glutton.socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 8192);
    ASSERT_TRUE(glutton.connectTo(server.port()));
    const int slot = glutton.enterWorld("bob", "Brand");
    ASSERT_GT(slot, 0);
    // Asks for its map again and again and never reads a byte of it.
    bool left = false;
    QElapsedTimer t;
    t.start();
    while (!left && t.elapsed() < 90000) {
        for (int i = 0; i < 10; ++i) {
            glutton.socket().write(QByteArray("requestnewmap\0"
                                              "0\0\xED",
                                              17));
            glutton.socket().write(QByteArray("needmap\0yes\0\xED", 13));
        }
        glutton.socket().flush();
        for (const Fields& f : watcher.until("picrstats", 50))
            if (f[0] == "playerdata" && f.value(1).toInt() == slot && f.value(2).isEmpty())
                left = true;
        watcher.send("getstats");
        QThread::msleep(200);
    }
    EXPECT_TRUE(left);
}
