#include "session.h"
#include "latency.h"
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
    peer_ = QStringLiteral("%1:%2").arg(socket_->peerAddress().toString()).arg(socket_->peerPort());
    connect(socket_, &QTcpSocket::readyRead, this, &Session::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        closing_ = true;
        if (!closedSignalled_) {
            closedSignalled_ = true;
            emit closed(this);
        }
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
    if (socket_->bytesToWrite() > 0)
        socket_->flush();
}

void Session::closeSoon() {
    if (closing_)
        return;
    closing_ = true;
    // Closing from inside a handler would change the lists the caller is walking.
    QTimer::singleShot(0, this, [this] {
        socket_->flush();
        socket_->disconnectFromHost();
        if (socket_->state() == QAbstractSocket::UnconnectedState && !closedSignalled_) {
            closedSignalled_ = true;
            emit closed(this);
        }
    });
}

} // namespace halvora::server
