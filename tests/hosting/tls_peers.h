#pragma once
// The far ends a secure-connection test needs on 127.0.0.1: a TLS server side that records
// what it decrypts, the sandbox server in this process, and a TCP proxy that records the raw
// bytes passing through it.
#include "game_server.h"
#include "listener.h"
#include "tls.h"
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace halvora::testing {

// Speaks TLS with a self-signed certificate made in a folder of its own.
class TlsPeer {
public:
    TlsPeer() {
        QString error;
        auto c = server::ServerTlsConfiguration(dir_.path(), {}, {}, &error);
        if (!c)
            return;
        certificate_ = c->localCertificate();
        listener_.setTls(*c);
        listener_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener_, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = listener_.nextPendingConnection()) {
                ++handshakes_;
                socket_ = s;
                QObject::connect(s, &QTcpSocket::readyRead,
                                 [this, s] { received_ += s->readAll(); });
            }
        });
    }
    quint16 port() const { return listener_.serverPort(); }
    const QSslCertificate& certificate() const { return certificate_; }
    const QByteArray& received() const { return received_; }
    int handshakes() const { return handshakes_; } // finished ones

private:
    QTemporaryDir dir_;
    server::Listener listener_;
    QSslCertificate certificate_;
    QPointer<QTcpSocket> socket_;
    QByteArray received_;
    int handshakes_ = 0;
};

// A sandbox server in this process, plain or with TLS.
struct InProcessServer {
    QTemporaryDir data;
    std::unique_ptr<server::GameServer> server;
    QString error;

    explicit InProcessServer(bool tls) {
        QFile ini(QDir(data.path()).filePath(QStringLiteral("server.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("spawn_npcs = 0\n");
        ini.close();
        server::ServerOptions o;
        o.port = 0;
        o.dataDir = data.path();
        o.tls = tls;
        server = std::make_unique<server::GameServer>(o);
        if (!server->start(&error))
            server.reset();
    }
    quint16 port() const { return server ? server->port() : 0; }
};

// Passes bytes both ways between its clients and 127.0.0.1:target, keeping a copy of what
// the clients send.
class RecordingProxy {
public:
    explicit RecordingProxy(quint16 target) : target_(target) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* in = server_.nextPendingConnection()) {
                auto* out = new QTcpSocket(in);
                QObject::connect(in, &QTcpSocket::readyRead, [this, in, out] {
                    const QByteArray b = in->readAll();
                    upstream_ += b;
                    out->write(b);
                });
                QObject::connect(out, &QTcpSocket::readyRead,
                                 [in, out] { in->write(out->readAll()); });
                QObject::connect(out, &QTcpSocket::disconnected, in,
                                 &QTcpSocket::disconnectFromHost);
                QObject::connect(in, &QTcpSocket::disconnected, out,
                                 &QTcpSocket::disconnectFromHost);
                out->connectToHost(QHostAddress::LocalHost, target_);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    const QByteArray& upstream() const { return upstream_; } // every byte clients sent

private:
    QTcpServer server_;
    quint16 target_;
    QByteArray upstream_;
};

} // namespace halvora::testing
