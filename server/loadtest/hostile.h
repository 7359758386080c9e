#pragma once
// The load test's misbehaving connections and the account names its clients use.
#include "data/constants.h"
#include "net/framing.h"
#include "net/message.h"
#include "net/message_builder.h"
#include <QByteArrayView>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <vector>

namespace halvora::loadtest {

// Account names are letters only.
inline QString AccountName(int index) {
    return QStringLiteral("bot") + QChar(u'a' + index / 26) + QChar(u'a' + index % 26);
}

// A connection that misbehaves in one of five ways, again and again: wrong passwords, a
// player that stops reading while asking for maps, a flood of requests, a peer that vanishes
// half way through a message, a flood of bare terminators. Each comes from one of a few
// addresses of its own.
struct Hostile {
    int index = 0;
    quint16 port = 0;
    std::unique_ptr<QTcpSocket> socket;
    FrameBuffer frames;
    std::vector<QByteArrayView> fields;
    QTimer timer;
    long connects = 0;
    bool stopped = false;

    int kind() const { return index % 5; }
    void send(const QByteArray& m) { socket->write(m); }

    bool pendingReconnect = false;
    void reconnectSoon(int ms) {
        if (pendingReconnect)
            return;
        pendingReconnect = true;
        QTimer::singleShot(ms, &timer, [this] {
            pendingReconnect = false;
            reconnect();
        });
    }

    void reconnect() {
        if (stopped)
            return;
        timer.stop();
        if (socket)
            socket.release()->deleteLater(); // may be inside its own signal
        socket = std::make_unique<QTcpSocket>();
        // Four addresses for each way of misbehaving.
        socket->bind(
            QHostAddress(QStringLiteral("127.0.2.%1").arg(1 + kind() * 4 + (index / 5) % 4)));
        QObject::connect(socket.get(), &QTcpSocket::connected, socket.get(), [this] { start(); });
        QObject::connect(socket.get(), &QTcpSocket::disconnected, socket.get(),
                         [this] { reconnectSoon(200); });
        QObject::connect(socket.get(), &QTcpSocket::errorOccurred, socket.get(),
                         [this](QAbstractSocket::SocketError) {
                             if (socket->state() != QAbstractSocket::ConnectedState)
                                 reconnectSoon(500);
                         });
        QObject::connect(socket.get(), &QTcpSocket::readyRead, socket.get(), [this] {
            if (kind() == 1 && inGame)
                return; // stops reading once in the game
            const QByteArray bytes = socket->readAll();
            frames.feed(bytes, [this](QByteArrayView m) { onMessage(m); });
        });
        inGame = false;
        frames = FrameBuffer();
        ++connects;
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    bool inGame = false;
    QByteArray account() const { return "hostile" + QByteArray::number(index); }

    void start() {
        switch (kind()) {
        case 0: // guesses a password, then comes back from a fresh connection
            send(MessageBuilder("login")
                     .text(AccountName(index))
                     .text(QByteArrayView("guess"))
                     .num(4)
                     .num(1)
                     .num(5)
                     .take());
            break;
        case 1: // a real player, until it stops reading
            send(MessageBuilder("newaccount")
                     .text(QByteArrayView(account()))
                     .text(QByteArrayView("secret1"))
                     .take());
            send(MessageBuilder("login")
                     .text(QByteArrayView(account()))
                     .text(QByteArrayView("secret1"))
                     .num(4)
                     .num(1)
                     .num(5)
                     .take());
            break;
        case 2: { // floods well past any budget
            QObject::connect(&timer, &QTimer::timeout, socket.get(), [this] {
                QByteArray many;
                for (int i = 0; i < 200; ++i)
                    many += MessageBuilder("getstats").take();
                send(many);
            });
            timer.start(50);
            break;
        }
        case 3: // half a message, then gone without a word
            send(QByteArray("login\0bot1\0sec"));
            QTimer::singleShot(300, socket.get(), [this] { socket->abort(); });
            break;
        default: // empty messages as fast as the connection takes them
            QObject::connect(&timer, &QTimer::timeout, socket.get(), [this] {
                static const QByteArray bare(64 * 1024, MessageTerminator); // shared, not copied
                if (socket->state() == QAbstractSocket::ConnectedState &&
                    socket->bytesToWrite() < 256 * 1024)
                    send(bare);
            });
            timer.start(5);
            break;
        }
    }

    void onMessage(QByteArrayView m) {
        SplitFields(m, fields);
        const QByteArray name = fields[0].toByteArray().toLower();
        if (name == "alertmsg") {
            const QByteArray text = fields.size() > 1 ? fields[1].toByteArray() : QByteArray();
            // A player goes on once its account is made or found; anything else ends the try
            // and it comes back from a fresh connection.
            if (kind() != 1 || !(text.contains("created") || text.contains("taken")))
                socket->abort();
        } else if (name == "allchars" && kind() == 1) {
            send(MessageBuilder("addchar")
                     .text(QStringLiteral("Foe%1").arg(index))
                     .num(0)
                     .num(0)
                     .num(1)
                     .take());
            send(MessageBuilder("usechar").num(1).take());
        } else if (name == "ingame" && kind() == 1) {
            inGame = true;
            // From now on it asks for maps it never reads.
            QObject::connect(&timer, &QTimer::timeout, socket.get(), [this] {
                send(MessageBuilder("requestnewmap").num(0).take());
                send(MessageBuilder("needmap").text(QByteArrayView("yes")).take());
            });
            timer.start(40);
        } else if (name == "checkformap" && kind() == 1 && !inGame) {
            send(MessageBuilder("needmap").text(QByteArrayView("yes")).take());
        }
    }
};

} // namespace halvora::loadtest
