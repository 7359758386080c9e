/*
 * Drives Connection against a QTcpServer on the local host: connecting through a callback, sending
 * raw bytes, and receiving messages that the Dispatcher hands by name to handlers. It also covers
 * refused and unanswered connections, sends dropped while disconnected, and a receive buffer
 * emptied on reconnect. Fixture registers an "alertmsg" handler that records the message's first
 * field after the name. Listener gathers the sockets of accepted clients. Everything happens
 * asynchronously, so every check spins the event loop through WaitFor.
 */
#include "net/connection.h"
#include "net/dispatcher.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <vector>

using namespace halvora;

namespace {

// Runs the event loop until the condition holds or the time is up.
template <typename F> bool WaitFor(F cond, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checks the condition once more after the loop, so a state reached during the last pass still
    // counts.
    return cond();
}

struct Fixture : testing::Test {
    Dispatcher dispatcher;
    // Declared after dispatcher, so the dispatcher already exists when the connection is built
    // from it.
    Connection connection{dispatcher};
    std::vector<std::string> handled;
    Fixture() {
        dispatcher.registerHandler("alertmsg", [this](const MessageReader& r) {
            handled.push_back(r.text(1).toStdString());
        });
    }
    // Returns an empty optional when the callback has not come within five seconds, so comparing
    // it with true or false then fails.
    std::optional<bool> connect() {
        std::optional<bool> result;
        connection.ConnectToServer([&](bool ok) { result = ok; });
        WaitFor([&] { return result.has_value(); });
        return result;
    }
};

struct Listener {
    QTcpServer server;
    std::vector<QTcpSocket*> peers;
    Listener() {
        // Port 0 lets the system pick a free port.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several pending sockets, so the loop drains
            // them all.
            while (auto* s = server.nextPendingConnection())
                peers.push_back(s);
        });
    }
    quint16 port() const { return server.serverPort(); }
};

TEST_F(Fixture, ConnectsSendsAndReceives) {
    Listener l;
    connection.setServer("127.0.0.1", l.port());
    EXPECT_FALSE(connection.IsConnectedToServer());
    EXPECT_EQ(connect(), true);
    EXPECT_TRUE(connection.IsConnectedToServer());
    ASSERT_TRUE(WaitFor([&] { return l.peers.size() == 1; }));

    // The length must be given explicitly because the literal holds a NUL; 12 is "getclasses"
    // (10), the NUL and 0xED.
    connection.SendToServer(QByteArray("getclasses\0\xED", 12));
    QByteArray got;
    ASSERT_TRUE(WaitFor([&] {
        got += l.peers[0]->readAll();
        return got.size() >= 12;
    }));
    EXPECT_EQ(got, QByteArray("getclasses\0\xED", 12));

    // Bytes are Latin-1, one per character; a message may arrive in pieces.
    l.peers[0]->write(QByteArray("alertmsg\0caf\xE9", 13));
    l.peers[0]->flush();
    WaitFor([&] { return dispatcher.pending() == 13; }, 1000);
    l.peers[0]->write(QByteArray("\0\xED", 2));
    ASSERT_TRUE(WaitFor([&] { return handled.size() == 1; }));
    // 0xE9 is é in Latin-1, so the recorded text reads "café".
    EXPECT_EQ(QString::fromStdString(handled[0]), QString::fromUtf8("café"));

    // A live connection is reused.
    EXPECT_EQ(connect(), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(l.peers.size(), 1u);
}

TEST_F(Fixture, RefusedReportsFalseWithoutWaitingForTheLimit) {
    quint16 port;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    } // closed: nothing listens there now
    connection.setServer("127.0.0.1", port);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(connect(), false);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(connection.IsConnectedToServer());
}

TEST_F(Fixture, ListenerThatNeverAnswersGivesUpAfterTheLimit) {
    // A listener with a full accept queue drops further connection requests, so the attempt
    // neither succeeds nor is refused.
    QTcpServer server;
    // A backlog of 0, with accepting paused, lets the four fillers below fill the accept queue.
    server.setListenBacklogSize(0);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    server.pauseAccepting();
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
    }
    // A condition that never holds makes this a plain 200 ms pause while the fillers queue up.
    WaitFor([] { return false; }, 200);

    connection.setServer("127.0.0.1", server.serverPort());
    connection.setConnectTimeout(300);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(connect(), false);
    // The lower bound of 290 rather than 300 leaves room for timer granularity.
    EXPECT_GE(t.elapsed(), 290);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(connection.IsConnectedToServer());
}

TEST_F(Fixture, SendWhileDisconnectedIsDroppedSilently) {
    connection.SendToServer(QByteArray("attack\0\xED", 8)); // never connected
    EXPECT_FALSE(connection.IsConnectedToServer());

    // A live connection the server stops sending on: the client sees the end and drops it,
    // while the peer still reads what reaches it.
    Listener l;
    connection.setServer("127.0.0.1", l.port());
    ASSERT_EQ(connect(), true);
    ASSERT_TRUE(WaitFor([&] { return l.peers.size() == 1; }));
    QTcpSocket& peer = *l.peers[0];
    QByteArray got;
    QObject::connect(&peer, &QTcpSocket::readyRead, [&] { got += peer.readAll(); });
    bool dropped = false;
    QObject::connect(&connection, &Connection::disconnected, [&] { dropped = true; });
    // Closing only the peer's sending side gives the client end-of-stream while the peer can still
    // read.
    ASSERT_EQ(::shutdown(static_cast<int>(peer.socketDescriptor()), SHUT_WR), 0);
    ASSERT_TRUE(WaitFor([&] { return dropped; }));
    EXPECT_FALSE(connection.IsConnectedToServer());

    connection.SendToServer(QByteArray("attack\0\xED", 8));
    // The client's side is closed: the peer reads the end of the stream and nothing before it.
    ASSERT_TRUE(WaitFor([&] { return peer.state() != QAbstractSocket::ConnectedState; }));
    got += peer.readAll();
    EXPECT_TRUE(got.isEmpty()) << got.toStdString();

    // Nor does the dropped request travel on the next connection.
    ASSERT_EQ(connect(), true);
    ASSERT_TRUE(WaitFor([&] { return l.peers.size() == 2; }));
    connection.SendToServer(QByteArray("getstats\0\xED", 10));
    QByteArray next;
    ASSERT_TRUE(WaitFor([&] {
        next += l.peers[1]->readAll();
        return next.size() >= 10;
    }));
    EXPECT_EQ(next, QByteArray("getstats\0\xED", 10));
}

TEST_F(Fixture, ANewConnectionStartsWithAnEmptyReceiveBuffer) {
    Listener l;
    connection.setServer("127.0.0.1", l.port());
    ASSERT_EQ(connect(), true);
    ASSERT_TRUE(WaitFor([&] { return l.peers.size() == 1; }));
    // 13 bytes, "alertmsg", NUL and "half", with no ending, so they stay pending in the
    // dispatcher.
    l.peers[0]->write(QByteArray("alertmsg\0half", 13));
    l.peers[0]->flush();
    ASSERT_TRUE(WaitFor([&] { return dispatcher.pending() == 13; }));

    bool dropped = false;
    QObject::connect(&connection, &Connection::disconnected, [&] { dropped = true; });
    l.peers[0]->abort();
    ASSERT_TRUE(WaitFor([&] { return !connection.IsConnectedToServer(); }));
    EXPECT_TRUE(dropped);

    ASSERT_EQ(connect(), true);
    // Right after reconnecting, the half message from the aborted connection is gone.
    EXPECT_EQ(dispatcher.pending(), 0);
    ASSERT_TRUE(WaitFor([&] { return l.peers.size() == 2; }));
    // 16 bytes: "alertmsg" (8), NUL, "fresh" (5), NUL and 0xED. This message is handled alone,
    // with nothing from the old connection before it.
    l.peers[1]->write(QByteArray("alertmsg\0fresh\0\xED", 16));
    ASSERT_TRUE(WaitFor([&] { return handled.size() == 1; }));
    EXPECT_EQ(handled[0], "fresh");
}

} // namespace
