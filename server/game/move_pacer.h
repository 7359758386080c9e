#pragma once
// Pacing of a player's steps: fair to a client whose steps arrive late and then catch up, strict
// with one that walks faster than allowed.
#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace halvora::server {

// Each step has a due time. A step is allowed once its due time has come (or is at most Early
// away), and moves the due time on by its own duration, counted from the later of the old due
// time and Lateness before now. So the due time may lag real time by Lateness: steps held up
// by the network or a late timer (up to Lateness) catch up without a refusal, but time spent
// standing is not saved up. Over any stretch a client gains at most (Lateness + Early) / duration
// steps on one keeping the pace exactly: none walking (400 ms), one running (200 ms), whether it
// bursts after standing or walks too fast for as long as it likes.
class MovePacer {
public:
    static constexpr qint64 Lateness = 300; // ms a step may come late and still catch up
    static constexpr qint64 Early = 50;     // ms a step may come early (timers firing early)

    // True, and the step counted, when a step lasting `durationMs` may be taken at `nowMs`.
    bool allow(qint64 nowMs, qint64 durationMs) {
        if (due_ - nowMs > Early)
            return false;
        due_ = std::max(due_, nowMs - Lateness) + durationMs;
        return true;
    }

private:
    qint64 due_ = std::numeric_limits<qint64>::min() / 2;
};

} // namespace halvora::server
