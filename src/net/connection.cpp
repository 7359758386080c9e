#include "connection.h"
#include "dispatcher.h"
#include <QTcpSocket>
#include <QTimer>

namespace halvora {

Connection::Connection(Dispatcher& dispatcher, QObject* parent)
    : QObject(parent), dispatcher_(dispatcher), socket_(new QTcpSocket(this)),
      timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(3000);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        close();
        finishAttempt(false);
    });
    connect(socket_, &QTcpSocket::connected, this, [this] {
        // A fresh connection starts with an empty receive buffer, whatever the last one left.
        dispatcher_.resetBuffer();
        finishAttempt(true);
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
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
}

Connection::~Connection() {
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
    if (IsConnectedToServer()) {
        done(true);
        return;
    }
    if (pending_) {
        timer_->stop();
        finishAttempt(false);
    }
    close();
    dispatcher_.resetBuffer();
    pending_ = std::move(done);
    timer_->start();
    socket_->connectToHost(host_, port_);
}

void Connection::finishAttempt(bool connected) {
    timer_->stop();
    auto done = std::move(pending_);
    pending_ = nullptr;
    if (done)
        done(connected);
}

bool Connection::IsConnectedToServer() const {
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void Connection::SendToServer(const QByteArray& framedMessage) {
    if (framedMessage.isEmpty() || !IsConnectedToServer())
        return;
    socket_->write(framedMessage);
    socket_->flush(); // out now, without waiting for the event loop
}

void Connection::close() {
    closing_ = true;
    socket_->abort();
    closing_ = false;
}

void Connection::onReadyRead() {
    if (!IsConnectedToServer())
        return;
    const QByteArray bytes = socket_->readAll();
    dispatcher_.feed(bytes);
}

} // namespace halvora
