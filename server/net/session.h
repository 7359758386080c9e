#pragma once
// One client connection: its socket, receive buffer and request budgets. The session never
// interprets a message; it hands each complete one to the server.
#include "net/framing.h"
#include "token_bucket.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <functional>

namespace halvora::server {

// Steady clock in nanoseconds, for timing requests.
qint64 SteadyNanos();

// The key an address is counted under: IPv4 addresses (also IPv4-mapped ones) as they are,
// IPv6 addresses by their /64 network, which one subscriber usually holds whole.
QString AddressKey(const QHostAddress& address);

class Session : public QObject {
    Q_OBJECT
public:
    using MessageHandler = std::function<void(Session&, QByteArrayView)>;
    Session(QTcpSocket* socket, MessageHandler onMessage, QObject* parent = nullptr);

    void send(const QByteArray& framed);
    // Writes what is queued to the kernel now. Never reports a closed socket synchronously.
    void flush();
    // The one way out: input and output stop now; on the next turn of the event loop `leaving`
    // lets the server take the player out of the world, queued output gets a short grace, then
    // the socket is aborted and `gone` follows. Safe to call from anywhere, also twice.
    void closeSoon();
    bool closing() const { return closing_; }
    QString peer() const { return peer_; }
    QHostAddress address() const { return address_; }
    // What limits by address count: the address, or its /64 network for IPv6.
    const QString& addressKey() const { return addressKey_; }

    // Whole-connection budget of requests; password checks have their own.
    TokenBucket requests{80, 50};
    // Bytes, counted as they are read whatever they form; a connection over it is closed.
    TokenBucket bytes{65536, 16384};
    TokenBucket passwordChecks{8, 1};
    int dropped = 0;              // requests refused by the budget in a row
    bool passwordPending = false; // one password check at a time
    qint64 accountId = 0;
    QString accountName;
    int accountAccess = 0;
    int slot = 0; // player slot while in the game
    // When the bytes being handled were taken from the socket (steady clock, nanoseconds).
    qint64 readStartedNs = 0;
    qint64 readStartedCpuNs = 0; // this thread's CPU time then

    qint64 openedMs = 0;    // server clock when the connection came
    qint64 lastHeardMs = 0; // server clock when the last request came
    bool heard = false;     // anything at all has come, even an empty message

    // The most read from the socket in one turn of the event loop: a sender of many bytes
    // waits for the next turn like everyone else.
    static constexpr qint64 ReadPerTurn = 16 * 1024;

    // The largest output a client may leave unread before it is dropped.
    static constexpr qint64 MaxPendingOutput = 512 * 1024;
    // How long queued output may take to leave once a session is closing.
    static constexpr int CloseGraceMs = 1500;

signals:
    void leaving(Session* self); // queued after closeSoon(): leave the world, keep the account
    void gone(Session* self);    // the socket is closed: forget the session

private:
    void onReadyRead();
    void finishSoon();
    QTcpSocket* socket_;
    FrameBuffer frames_;
    MessageHandler onMessage_;
    QString peer_;
    QHostAddress address_;
    QString addressKey_;
    bool readQueued_ = false; // the rest of the received bytes waits for the next turn
    bool closing_ = false;
    bool left_ = false;
    bool finished_ = false;
    bool heardAny_ = false;
};

} // namespace halvora::server
