// The listening socket: plain or TLS connections, handshakes counted.
#include "listener.h"
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace halvora::server {

void Listener::incomingConnection(qintptr descriptor) {
    if (!tls_)
        return QTcpServer::incomingConnection(descriptor);
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor) || handshakes_ >= maxHandshakes_) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++handshakes_;
    socket->setSslConfiguration(*tls_);
    // Every way out of the handshake passes here once.
    auto settled = std::make_shared<bool>(false);
    auto settle = [this, settled] {
        if (std::exchange(*settled, true))
            return false;
        --handshakes_;
        return true;
    };
    auto drop = [socket, settle] {
        settle();
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    };
    auto* limit = new QTimer(socket);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, socket, drop);
    limit->start(HandshakeMs);

    connect(socket, &QSslSocket::readyRead, socket, [this, socket, settle, settled] {
        if (*settled) { // refused: what it still sends is thrown away, so the close is clean
            socket->readAll();
            return;
        }
        if (socket->mode() != QSslSocket::UnencryptedMode)
            return;
        char first = 0;
        if (socket->peek(&first, 1) != 1)
            return;
        if (first == TlsHandshakeByte) {
            socket->startServerEncryption();
            return;
        }
        // A client of the plain protocol: one message it can show, then the door closes.
        // Nothing it sent is read.
        settle();
        socket->readAll(); // unread input would turn the close into a reset that loses the reply
        socket->write(plainRefusal_);
        socket->disconnectFromHost();
    });
    connect(socket, &QSslSocket::encrypted, socket, [this, socket, settle, limit] {
        if (!settle())
            return;
        limit->deleteLater();
        socket->disconnect(this);
        socket->disconnect(socket);
        addPendingConnection(socket);
        // Requests that came with the end of the handshake are not left waiting for more.
        if (socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(socket, &QSslSocket::readyRead, Qt::QueuedConnection);
    });
    connect(socket, &QSslSocket::sslErrors, socket, drop);
    connect(socket, &QSslSocket::errorOccurred, socket,
            [socket, drop](QAbstractSocket::SocketError) {
                if (!socket->isEncrypted())
                    drop();
            });
    connect(socket, &QSslSocket::disconnected, socket, drop);
}

} // namespace halvora::server
