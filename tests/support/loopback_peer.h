#pragma once
// The server's end of a test on 127.0.0.1: it accepts the client and records every byte it
// sends. Test folders build their own send and wait rules on top.
#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace halvora {

class LoopbackPeer {
public:
    LoopbackPeer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                socket_ = s;
                ++connections_;
                QObject::connect(s, &QTcpSocket::readyRead,
                                 [this, s] { received_ += s->readAll(); });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    const QByteArray& received() const { return received_; }
    void clear() { received_.clear(); }
    int connections() const { return connections_; }
    bool connected() const {
        return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
    }
    // Closes the latest client's connection, as a server that goes away does.
    void drop() {
        if (socket_)
            socket_->disconnectFromHost();
    }
    // New connections are refused from now on.
    void stopListening() { server_.close(); }
    // Writes the bytes to the latest client; false when no client has connected yet.
    bool write(const QByteArray& bytes) {
        if (!socket_)
            return false;
        socket_->write(bytes);
        socket_->flush();
        return true;
    }

private:
    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QByteArray received_;
    int connections_ = 0;
};

} // namespace halvora
