#pragma once
// The real server binary in a temporary data folder, and a small scripted client over TCP.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace halvora::test {

using Fields = QList<QByteArray>; // field 0 is the name

class ServerProcess {
public:
    explicit ServerProcess(QString dataDir) : dataDir_(std::move(dataDir)) {}
    ~ServerProcess() { kill(); }
    // Starts and waits for the "listening on" line; false if it does not come.
    bool start(const QStringList& extra = {});
    void terminate(); // SIGTERM and wait
    void kill();      // SIGKILL and wait
    quint16 port() const { return port_; }
    QProcess& process() { return proc_; }

private:
    QString dataDir_;
    QProcess proc_;
    quint16 port_ = 0;
};

class Client {
public:
    bool connectTo(quint16 port);
    void send(const QByteArray& name, const QList<QByteArray>& fields = {});
    void sendRaw(const QByteArray& bytes);
    // The first message of that name received; the messages before it are dropped. Empty
    // when none comes within the time.
    Fields waitFor(const QByteArray& name, int ms = 15000);
    // Every message until `name` arrives (inclusive).
    QList<Fields> until(const QByteArray& name, int ms = 15000);
    // True if no message of that name arrives within the time.
    bool none(const QByteArray& name, int ms = 300);
    void drain(int ms = 100);
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket& socket() { return socket_; }

    // Flows.
    QByteArray alertFor(const QByteArray& request, const QList<QByteArray>& fields);
    bool newAccount(const QByteArray& name, const QByteArray& password);
    Fields login(const QByteArray& name, const QByteArray& password); // "allchars" or "alertmsg"
    // Logs in, creates a character in slot 1 if the slot is free, enters the game.
    // Returns the player slot (0 on failure).
    int enterWorld(const QByteArray& account, const QByteArray& character, int classIndex = 0);

private:
    bool readSome(int ms);
    QTcpSocket socket_;
    QByteArray buffer_;
    std::deque<Fields> inbox_;
};

QString ServerBinary();

} // namespace halvora::test
