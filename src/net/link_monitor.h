#pragma once
// How well the connection answers: the round trip of each statistics request ("getstats",
// answered in order by "picrstats") and how long the server has been silent while requests
// wait for answers. Ticks come from the program's clock, so tests can set the time; nothing
// here sends or reads anything.
#include <QByteArrayView>
#include <cstdint>
#include <deque>

namespace halvora {

class LinkMonitor {
public:
    // The smoothed round trip is the mean of this many answers.
    static constexpr int SmoothedAnswers = 20;
    // The worst round trip is taken over this window.
    static constexpr std::int32_t WorstWindowMs = 10000;
    // Silence this long with requests outstanding is worth telling the player.
    static constexpr std::int32_t SilenceMs = 5000;
    // A server this far behind is not timed any better by remembering more requests.
    static constexpr std::size_t MaxOutstanding = 1024;

    // True for the framed bytes of the request whose answers are timed.
    static bool IsTimedRequest(QByteArrayView framed);
    // True for the name of a message that answers one.
    static bool IsTimedAnswer(QByteArrayView name);

    // A new connection: nothing outstanding, no round trips, silence counted from `now`.
    void reset(std::int32_t now);
    // Any request went out at `now`: a timed one is queued.
    void sent(QByteArrayView framed, std::int32_t now);
    // Any message arrived at `now`: silence ends, and a timed answer takes the oldest request.
    // An answer with nothing outstanding is ignored.
    void arrived(QByteArrayView name, std::int32_t now);

    // Mean of the last SmoothedAnswers round trips in ms; -1 before the first answer.
    int smoothedMs() const;
    // The longest round trip answered in the last WorstWindowMs; -1 when none.
    int worstMs(std::int32_t now) const;
    // Whole seconds without any message while requests are outstanding, once that has lasted
    // SilenceMs; 0 otherwise.
    int silentSeconds(std::int32_t now) const;
    std::size_t outstanding() const { return sentTicks_.size(); }

private:
    struct Answer {
        std::int32_t at;
        std::int32_t ms;
    };
    std::deque<std::int32_t> sentTicks_;
    std::deque<Answer> answers_; // newest last; kept while in the worst window or the last 20
    std::int32_t lastArrival_ = 0;
};

} // namespace halvora
