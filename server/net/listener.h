#pragma once
// The listening socket. Plain, it hands over connections as they come. With TLS, a connection
// is handed over only once its handshake has finished; one that starts with anything but a
// TLS handshake is told in the plain protocol that the server wants TLS, then closed, and one
// that has not finished within HandshakeMs is dropped.
#include <QByteArray>
#include <QSslConfiguration>
#include <QTcpServer>
#include <optional>

namespace halvora::server {

class Listener : public QTcpServer {
    Q_OBJECT
public:
    explicit Listener(QObject* parent = nullptr) : QTcpServer(parent) {}

    // From now on every connection speaks TLS with this configuration.
    void setTls(QSslConfiguration configuration) { tls_ = std::move(configuration); }
    bool tls() const { return tls_.has_value(); }
    // The framed message a plain client gets before a TLS server closes on it.
    void setPlainRefusal(QByteArray framed) { plainRefusal_ = std::move(framed); }
    // Handshakes in flight at once; more are refused at once.
    void setMaxHandshakes(int n) { maxHandshakes_ = n; }
    int handshakes() const { return handshakes_; }

    static constexpr int HandshakeMs = 5000;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::optional<QSslConfiguration> tls_;
    QByteArray plainRefusal_;
    int maxHandshakes_ = 128;
    int handshakes_ = 0;
};

// The first byte of a TLS handshake record; the plain protocol never starts with it.
inline constexpr char TlsHandshakeByte = 0x16;

} // namespace halvora::server
