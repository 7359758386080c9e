/*
 * Wraps one socket that connects either plainly or over TLS, reports the end of each attempt
 * through one pending callback, and passes received bytes to the dispatcher. ConnectToServer
 * stores the callback in pending_ and starts the timer. finishAttempt is the only place that stops
 * the timer and calls the callback, and it is reached from the timeout, a plain connect, the end
 * of encryption or a failure. closing_ is raised around each abort the class makes, so its own
 * closes do not emit disconnected. With TLS on, certificate errors are judged against the
 * fingerprint known for host:port, and a failure after TCP is up is kept in tlsFailure_.
 */
#include "connection.h"
#include "data/platform.h"
#include "dispatcher.h"
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace halvora {

namespace {
constexpr int KeepAliveIdleSeconds = 5;
constexpr int KeepAliveIntervalSeconds = 2;
constexpr int KeepAliveProbes = 3;
} // namespace

Connection::Connection(Dispatcher& dispatcher, QObject* parent)
    : QObject(parent), dispatcher_(dispatcher), socket_(new QSslSocket(this)),
      timer_(new QTimer(this)) {
    // A single-shot limit of 3000 ms on each attempt, which setConnectTimeout can change.
    timer_->setSingleShot(true);
    timer_->setInterval(3000);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        // A timeout with TCP up but encryption unfinished means the server took the connection and
        // never answered the handshake.
        if (secure_ && tcpUp_)
            tlsFailure_ = {TlsFailure::Kind::NotTls,
                           serverKey(),
                           {},
                           {},
                           QStringLiteral("no answer to the handshake")};
        close();
        finishAttempt(false);
    });
    connect(socket_, &QTcpSocket::connected, this, [this] {
        tcpUp_ = true;
        // In TLS mode the attempt ends on encrypted, not on the TCP connect.
        if (secure_)
            return; // ready once encrypted
        // A fresh connection starts with an empty receive buffer, whatever the last one left.
        dispatcher_.resetBuffer();
        finishAttempt(true);
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // During a TLS attempt with TCP up, a remote close or network error is classed as NotTls;
        // any other error is classed as Other.
        if (pending_ && secure_ && tcpUp_)
            return failSecurely(
                {e == QAbstractSocket::RemoteHostClosedError || e == QAbstractSocket::NetworkError
                     ? TlsFailure::Kind::NotTls
                     : TlsFailure::Kind::Other,
                 serverKey(),
                 {},
                 {},
                 socket_->errorString()});
        // Errors after the attempt has ended, or while still connected, do not end anything here;
        // a lost connection shows up through disconnected.
        if (pending_ && socket_->state() != QAbstractSocket::ConnectedState) {
            close();
            finishAttempt(false);
        }
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        if (!closing_)
            emit disconnected();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &Connection::onReadyRead);

    auto* ssl = static_cast<QSslSocket*>(socket_);
    connect(ssl, &QSslSocket::encrypted, this, [this] {
        dispatcher_.resetBuffer();
        finishAttempt(true);
    });
    connect(ssl, &QSslSocket::sslErrors, this, [this, ssl](const QList<QSslError>& errors) {
        // With no lookup set, an empty fingerprint is passed to JudgeCertificate.
        const QString known = knownFingerprint_ ? knownFingerprint_(serverKey()) : QString();
        TlsFailure verdict = JudgeCertificate(serverKey(), ssl->peerCertificate(), errors, known);
        if (verdict.kind == TlsFailure::Kind::None)
            ssl->ignoreSslErrors(); // the very certificate trusted before
        else
            failSecurely(std::move(verdict));
    });
}

void Connection::setSecure(bool on) {
    secure_ = on;
}

QString Connection::serverKey() const {
    return QStringLiteral("%1:%2").arg(host_).arg(port_);
}

void Connection::failSecurely(TlsFailure failure) {
    // Once the attempt has ended, later failures neither replace tlsFailure_ nor call anything.
    if (!pending_)
        return;
    tlsFailure_ = std::move(failure);
    close();
    finishAttempt(false);
}

Connection::~Connection() {
    // closing_ is set so the final abort emits no disconnected.
    closing_ = true;
    socket_->abort();
}

void Connection::setServer(const QString& host, quint16 port) {
    host_ = host;
    port_ = port;
}

void Connection::setConnectTimeout(int ms) {
    timer_->setInterval(ms);
}

void Connection::ConnectToServer(std::function<void(bool)> done) {
    // An existing connection answers true at once and starts no new attempt.
    if (IsConnectedToServer()) {
        done(true);
        return;
    }
    // An attempt still running is answered false before its callback is replaced.
    if (pending_) {
        timer_->stop();
        finishAttempt(false);
    }
    close();
    // The receive buffer is emptied so no bytes of the last connection mix with the new one.
    dispatcher_.resetBuffer();
    pending_ = std::move(done);
    tlsFailure_ = {};
    tcpUp_ = false;
    timer_->start();
    if (secure_) {
        auto* ssl = static_cast<QSslSocket*>(socket_);
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setProtocol(QSsl::TlsV1_2OrLater);
        ssl->setSslConfiguration(c);
        ssl->connectToHostEncrypted(host_, port_);
        return;
    }
    socket_->connectToHost(host_, port_);
}

void Connection::finishAttempt(bool connected) {
    timer_->stop();
    // The callback is taken out and pending_ cleared before the call, so a callback that calls
    // ConnectToServer stores its new callback without this one overwriting it, and no callback
    // runs twice.
    auto done = std::move(pending_);
    pending_ = nullptr;
    if (done)
        done(connected);
}

bool Connection::IsConnectedToServer() const {
    // In TLS mode a TCP connection alone does not count until it is encrypted.
    return socket_->state() == QAbstractSocket::ConnectedState &&
           (!secure_ || static_cast<const QSslSocket*>(socket_)->isEncrypted());
}

void Connection::SendToServer(const QByteArray& framedMessage) {
    // An empty message, or one sent while not connected, is dropped without reaching the observer.
    if (framedMessage.isEmpty() || !IsConnectedToServer())
        return;
    socket_->write(framedMessage);
    socket_->flush(); // out now, without waiting for the event loop
    if (sendObserver_)
        sendObserver_(framedMessage);
}

bool Connection::enableKeepAlive() {
    if (!IsConnectedToServer())
        return false;
    // Returns false when not connected; otherwise it returns what the platform call reports.
    socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Probes after 5 s of quiet, every 2 s, 3 unanswered ones and the connection is gone.
    return platform::SetKeepAliveTimings(socket_->socketDescriptor(), KeepAliveIdleSeconds,
                                         KeepAliveIntervalSeconds, KeepAliveProbes);
}

void Connection::close() {
    closing_ = true;
    socket_->abort();
    closing_ = false;
}

void Connection::onReadyRead() {
    // Bytes are taken only while IsConnectedToServer holds, which in TLS mode means after
    // encryption has finished.
    if (!IsConnectedToServer())
        return;
    const QByteArray bytes = socket_->readAll();
    dispatcher_.feed(bytes);
}

} // namespace halvora
