#pragma once
// An in-process server on 127.0.0.1 that records what arrives and can answer.
#include "support/loopback_peer.h"
#include <QByteArray>
#include <QtTest/QTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <ostream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace halvora::testing {

class Peer : public LoopbackPeer {
public:
    // Sends bytes to the client: '|' stands for the separator, each message ends with '#'
    // standing for the terminator.
    void send(QByteArray wire) {
        wire.replace('|', '\0').replace('#', '\xED');
        write(wire);
    }
    // Waits until the bytes received end with `tail` or the time is up.
    bool waitForTail(const QByteArray& tail, int ms = 3000) {
        return QTest::qWaitFor([&] { return received().endsWith(tail); }, ms);
    }
};

// A port on 127.0.0.1 that never completes a connection: its accept queue is full, so the
// kernel drops further handshakes and a client waits until it gives up.
class SilentServer {
public:
    SilentServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 0);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        for (int i = 0; i < 3; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(s, F_SETFL, O_NONBLOCK);
            ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers_.push_back(s);
        }
        QTest::qWait(50);
    }
    ~SilentServer() {
        for (int s : fillers_)
            ::close(s);
        ::close(listener_);
    }
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};

// A request as it travels: '|' for the separator, the terminator added.
inline QByteArray Wire(QByteArray fields) {
    fields.replace('|', '\0');
    return fields + '\xED';
}

inline bool WaitUntil(const std::function<bool()>& cond, int ms = 3000) {
    return QTest::qWaitFor(cond, ms);
}

} // namespace halvora::testing
