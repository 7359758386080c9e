/*
 * Each request runs a single-shot timer: its timeout gives up with true, a drop while the timer
 * runs gives up with false, and stop() silences both.
 */
#include "answer_wait.h"
#include "net/connection.h"

namespace halvora {

AnswerWait::AnswerWait(Connection& connection, std::function<void(bool)> onGiveUp, QObject* parent)
    : QObject(parent), giveUp_(std::move(onGiveUp)) {
    timer_.setSingleShot(true);
    timer_.setInterval(DefaultTimeoutMs);
    connect(&timer_, &QTimer::timeout, this, [this] { giveUp(true); });
    connect(&connection, &Connection::disconnected, this, [this] {
        if (waiting())
            giveUp(false);
    });
}

void AnswerWait::start() {
    timer_.start();
}

void AnswerWait::giveUp(bool timedOut) {
    // Stopping first makes waiting() false for the callback.
    timer_.stop();
    if (giveUp_)
        giveUp_(timedOut);
}

} // namespace halvora
