#include "session.h"
#include "data/platform.h"
#include "latency.h"
#include "listener.h"
#include <QTimer>
#include <chrono>

namespace halvora::server {

bool TokenBucket::take(qint64 nowMs, double cost) {
    if (last_ >= 0)
        tokens_ =
            std::min(capacity_, tokens_ + static_cast<double>(nowMs - last_) * rate_ / 1000.0);
    last_ = nowMs;
    if (tokens_ < cost)
        return false;
    tokens_ -= cost;
    return true;
}

Session::Session(QTcpSocket* socket, MessageHandler onMessage, QObject* parent)
    : QObject(parent), socket_(socket), onMessage_(std::move(onMessage)) {
    socket_->setParent(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A peer that vanishes without a word is found even while nothing is sent to it.
    socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Probed after a minute of quiet rather than the system's two hours, where it can be set.
    platform::SetKeepAliveTimings(socket_->socketDescriptor(), 60, 10, 3);
    // What a reader leaves unread waits in our own buffer, where the output cap can see it.
    socket_->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
    address_ = socket_->peerAddress();
    peer_ = QStringLiteral("%1:%2").arg(address_.toString()).arg(socket_->peerPort());
    connect(socket_, &QTcpSocket::readyRead, this, &Session::onReadyRead);
    // Qt may report a lost peer from inside write() or flush(); nothing is done there but
    // asking to close, so no caller ever sees its lists change under it.
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        closeSoon();
        if (left_)
            finishSoon();
    });
}

qint64 SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Session::onReadyRead() {
    readStartedNs = SteadyNanos();
    readStartedCpuNs = LatencyLog::ThreadCpuNanos();
    char buf[16384];
    while (!closing_ && socket_->bytesAvailable() > 0) {
        const qint64 n = socket_->read(buf, sizeof buf);
        if (n <= 0)
            break;
        if (!heardAny_) {
            heardAny_ = true;
            // A TLS client on a plain port: closing at once tells it quickly and cleanly.
            if (buf[0] == TlsHandshakeByte) {
                closeSoon();
                break;
            }
        }
        frames_.feed(QByteArrayView(buf, n), [this](QByteArrayView message) {
            if (!closing_)
                onMessage_(*this, message);
        });
    }
}

void Session::send(const QByteArray& framed) {
    if (closing_ || framed.isEmpty())
        return;
    socket_->write(framed);
    if (socket_->bytesToWrite() > MaxPendingOutput) // a client that does not read
        closeSoon();
}

void Session::flush() {
    if (socket_->bytesToWrite() > 0 && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->flush();
}

void Session::closeSoon() {
    if (closing_)
        return;
    closing_ = true;
    QTimer::singleShot(0, this, [this] {
        left_ = true;
        emit leaving(this);
        // What is queued may still leave, but a peer that does not read cannot hold us.
        socket_->disconnectFromHost();
        if (socket_->state() == QAbstractSocket::UnconnectedState)
            return finishSoon();
        QTimer::singleShot(CloseGraceMs, this, [this] {
            socket_->abort();
            finishSoon();
        });
    });
}

void Session::finishSoon() {
    if (finished_)
        return;
    finished_ = true;
    QTimer::singleShot(0, this, [this] { emit gone(this); });
}

} // namespace halvora::server
