#pragma once
// The one TCP connection to the game server.
#include "tls_trust.h"
#include <QObject>
#include <QString>
#include <functional>

class QTcpSocket;
class QTimer;

namespace halvora {

class Dispatcher;

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(Dispatcher& dispatcher, QObject* parent = nullptr);
    ~Connection() override;

    // Host and port, set once at start-up.
    void setServer(const QString& host, quint16 port);
    // How long ConnectToServer waits for the server (default 3000 ms).
    void setConnectTimeout(int ms);
    // Reuses a live connection (done(true) at once). Otherwise closes any previous one, empties
    // the receive buffer and connects; done runs later from the event loop with true when
    // connected, or false when refused or not connected within the limit. A new call abandons
    // a pending attempt, whose done then gets false.
    void ConnectToServer(std::function<void(bool connected)> done);
    bool IsConnectedToServer() const;
    // One framed message; dropped silently when not connected (or empty).
    void SendToServer(const QByteArray& framedMessage);
    void close();

    // TLS: with it on, an attempt succeeds only once the handshake has finished, and nothing
    // is sent before. A certificate no authority vouches for must match the fingerprint that
    // `knownFingerprint` gives for "host:port" (empty: never trusted here).
    void setSecure(bool on);
    bool secure() const { return secure_; }
    void setKnownFingerprint(std::function<QString(const QString& server)> lookup) {
        knownFingerprint_ = std::move(lookup);
    }
    QString serverKey() const;
    // Why the last secure attempt failed; Kind::None when it did not fail over TLS.
    const TlsFailure& tlsFailure() const { return tlsFailure_; }
    // Where connections go, for messages that name it.
    const QString& host() const { return host_; }
    quint16 port() const { return port_; }
    // Told every message that went out (the round-trip timing).
    void setSendObserver(std::function<void(const QByteArray& framed)> observer) {
        sendObserver_ = std::move(observer);
    }
    // Lets the system probe a quiet connection so a dead peer is noticed; false when it cannot.
    bool enableKeepAlive();

signals:
    // The server or the network dropped an established connection (not emitted for close()).
    void disconnected();

private:
    void finishAttempt(bool connected);
    void onReadyRead();

    Dispatcher& dispatcher_;
    QTcpSocket* socket_;
    QTimer* timer_;
    QString host_;
    quint16 port_ = 0;
    std::function<void(bool)> pending_;
    bool closing_ = false;
    bool secure_ = false;
    bool tcpUp_ = false; // the attempt got past TCP: a failure now is one of TLS
    std::function<QString(const QString&)> knownFingerprint_;
    TlsFailure tlsFailure_;
    void failSecurely(TlsFailure failure);
    std::function<void(const QByteArray&)> sendObserver_;
};

} // namespace halvora
