/*
 * Times the stats request's round trip and watches for silence: sent is called for outgoing
 * messages and arrived for incoming names. The send ticks of outstanding stats requests are
 * queued, and each stats answer is paired with the oldest one. answers_ keeps recent round trips
 * for smoothedMs and worstMs, and lastArrival_ feeds silentSeconds.
 */
#include "link_monitor.h"
#include "data/clock.h"
#include "panel_handlers.h"
#include "requests.h"
#include <algorithm>

namespace halvora {

bool LinkMonitor::IsTimedRequest(QByteArrayView framed) {
    // Built once; only a message equal byte for byte to the framed stats request is timed.
    static const QByteArray request = req::GetStats();
    return framed == QByteArrayView(request);
}

bool LinkMonitor::IsTimedAnswer(QByteArrayView name) {
    return name.compare(QByteArrayView(StatsAnswerName.data(), qsizetype(StatsAnswerName.size())),
                        Qt::CaseInsensitive) == 0;
}

void LinkMonitor::reset(std::int32_t now) {
    sentTicks_.clear();
    answers_.clear();
    lastArrival_ = now;
}

void LinkMonitor::sent(QByteArrayView framed, std::int32_t now) {
    if (!IsTimedRequest(framed))
        return;
    if (sentTicks_.empty())
        lastArrival_ = now; // silence is counted while something is awaited
    // Past MaxOutstanding the oldest send is dropped, so a later answer pairs with a newer send.
    if (sentTicks_.size() >= MaxOutstanding)
        sentTicks_.pop_front();
    sentTicks_.push_back(now);
}

void LinkMonitor::arrived(QByteArrayView name, std::int32_t now) {
    // Any incoming message ends the silence, timed or not.
    lastArrival_ = now;
    if (!IsTimedAnswer(name) || sentTicks_.empty())
        return;
    // Answers pair with sends first in, first out, and a negative difference is clamped to 0.
    const std::int32_t ms = std::max<std::int32_t>(0, TicksSince(now, sentTicks_.front()));
    sentTicks_.pop_front();
    answers_.push_back({now, ms});
    // Keep the last SmoothedAnswers, and older ones only while they may still be the worst.
    while (answers_.size() > static_cast<std::size_t>(SmoothedAnswers) &&
           TicksSince(now, answers_.front().at) > WorstWindowMs)
        answers_.pop_front();
}

int LinkMonitor::smoothedMs() const {
    if (answers_.empty())
        return -1;
    const std::size_t n = std::min<std::size_t>(answers_.size(), SmoothedAnswers);
    std::int64_t sum = 0;
    for (auto it = answers_.end() - static_cast<std::ptrdiff_t>(n); it != answers_.end(); ++it)
        sum += it->ms;
    // Rounded mean of the last n: 10, 11 and 12 give (33 + 1) / 3 = 11.
    return static_cast<int>((sum + static_cast<std::int64_t>(n) / 2) /
                            static_cast<std::int64_t>(n));
}

int LinkMonitor::worstMs(std::int32_t now) const {
    int worst = -1;
    for (const Answer& a : answers_)
        if (TicksSince(now, a.at) <= WorstWindowMs)
            worst = std::max(worst, static_cast<int>(a.ms));
    return worst;
}

int LinkMonitor::silentSeconds(std::int32_t now) const {
    if (sentTicks_.empty())
        return 0;
    const std::int32_t quiet = TicksSince(now, lastArrival_);
    // Whole seconds, and only once the quiet reaches SilenceMs: 7400 ms of quiet counts as 7.
    return quiet >= SilenceMs ? quiet / 1000 : 0;
}

} // namespace halvora
