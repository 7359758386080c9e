// One connection: reading in bounded turns, one queued way out, closing with a grace.
#include "session.h"
#include "data/constants.h"
#include "data/platform.h"
#include "latency.h"
#include "listener.h"
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace halvora::server {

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
    addressKey_ = AddressKey(address_);
    // Qt reads no further ahead than this; the rest waits in the kernel and slows the sender.
    socket_->setReadBufferSize(4 * ReadPerTurn);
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

QString AddressKey(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4).toString();
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return address.toString();
    Q_IPV6ADDR ip6 = address.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        ip6[i] = 0;
    return QHostAddress(ip6).toString() + QStringLiteral("/64");
}

void Session::onReadyRead() {
    if (readQueued_ || closing_)
        return; // a read is already waiting for the next turn
    readStartedNs = SteadyNanos();
    readStartedCpuNs = LatencyLog::ThreadCpuNanos();
    char buf[ReadPerTurn];
    const qint64 n = socket_->read(buf, sizeof buf);
    if (n <= 0)
        return;
    if (!heardAny_) {
        heardAny_ = true;
        // A TLS client on a plain port: closing at once tells it quickly and cleanly.
        if (buf[0] == TlsHandshakeByte)
            return closeSoon();
    }
    // Paid for where read, whatever the bytes form: terminators alone cost as much as requests.
    if (!bytes.take(readStartedNs / 1'000'000, static_cast<double>(n))) {
        qInfo("closing %s: it sent more than its byte budget", qPrintable(peer_));
        return closeSoon();
    }
    // The framing drops empty messages; they are handed on as such, to be counted as requests.
    const auto terminators = std::count(buf, buf + n, MessageTerminator);
    qsizetype delivered = 0;
    frames_.feed(QByteArrayView(buf, n), [this, &delivered](QByteArrayView message) {
        ++delivered;
        if (!closing_)
            onMessage_(*this, message);
    });
    for (qsizetype i = delivered; i < terminators && !closing_; ++i)
        onMessage_(*this, QByteArrayView());
    if (!closing_ && socket_->bytesAvailable() > 0) {
        readQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            readQueued_ = false;
            onReadyRead();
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
