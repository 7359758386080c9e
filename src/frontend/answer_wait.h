#pragma once
// A menu request waits for the server's answer with the status window up. A server that took
// the connection but never answers would leave the player there with no word: after a time
// limit, or as soon as the connection drops unanswered, the wait gives up.
#include <QObject>
#include <QTimer>
#include <functional>

namespace halvora {

class Connection;

class AnswerWait : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 15000;

    // `onGiveUp` runs once per wait: with true when the time ran out, false when the connection
    // dropped first.
    AnswerWait(Connection& connection, std::function<void(bool timedOut)> onGiveUp,
               QObject* parent = nullptr);

    void setTimeout(int ms) { timer_.setInterval(ms); }
    int timeoutMs() const { return timer_.interval(); }
    // A request started: the clock runs from now.
    void start();
    // The answer came (or the request ended another way).
    void stop() { timer_.stop(); }
    bool waiting() const { return timer_.isActive(); }

private:
    void giveUp(bool timedOut);

    QTimer timer_;
    std::function<void(bool)> giveUp_;
};

} // namespace halvora
