// Movement pacing as a table: honest clients with late-then-early steps are never refused,
// fast ones and bursts after standing gain at most a step or two.
#include "move_pacer.h"
#include "rules.h"
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using halvora::server::MovePacer;
namespace rules = halvora::server::rules;

namespace {

constexpr qint64 WalkMs = rules::WalkStepMs;
constexpr qint64 RunMs = rules::RunStepMs;
constexpr qint64 ThirtySeconds = 30'000;

// Steps sent every `every` ms for `span` ms, each arriving up to `late` ms late (never before
// the one sent earlier: one connection keeps their order).
std::vector<qint64> Arrivals(qint64 every, qint64 span, const std::vector<qint64>& late) {
    std::vector<qint64> out;
    qint64 last = 0;
    for (std::size_t k = 0; static_cast<qint64>(k) * every <= span; ++k) {
        last = std::max(last, static_cast<qint64>(k) * every + late[k % late.size()]);
        out.push_back(last);
    }
    return out;
}

std::vector<qint64> RandomLateness(qint64 lo, qint64 hi) {
    std::mt19937 gen(28); // fixed: the same sequence every run
    std::uniform_int_distribution<qint64> d(lo, hi);
    std::vector<qint64> v(997);
    for (qint64& x : v)
        x = d(gen);
    return v;
}

// The same moment repeated: a burst.
std::vector<qint64> Burst(qint64 at, int steps) {
    return std::vector<qint64>(static_cast<std::size_t>(steps), at);
}

int Allowed(qint64 duration, const std::vector<qint64>& times, qint64 standUntil = 0) {
    MovePacer pacer;
    if (standUntil > 0) // an earlier step, then standing still
        pacer.allow(0, duration);
    int n = 0;
    for (qint64 t : times)
        n += pacer.allow(standUntil + t, duration) ? 1 : 0;
    return n;
}

struct Case {
    std::string what;
    qint64 duration;
    std::vector<qint64> times;
    int atLeast, atMost; // steps allowed
    qint64 standUntil = 0;
};

// An honest client over the same span, sending at exactly the pace.
int Honest(qint64 duration, qint64 span) {
    return static_cast<int>(span / duration) + 1;
}

} // namespace

TEST(MovePacing, HonestClientsAreNeverRefusedAndFastOnesGainLittle) {
    const std::vector<qint64> lateThenEarly = {300, 0};
    const std::vector<Case> cases = {
        {"walking at the pace", WalkMs, Arrivals(WalkMs, ThirtySeconds, {0}),
         Honest(WalkMs, ThirtySeconds), Honest(WalkMs, ThirtySeconds)},
        {"running at the pace", RunMs, Arrivals(RunMs, ThirtySeconds, {0}),
         Honest(RunMs, ThirtySeconds), Honest(RunMs, ThirtySeconds)},
        {"walking, 300 ms late then on time", WalkMs,
         Arrivals(WalkMs, ThirtySeconds, lateThenEarly), Honest(WalkMs, ThirtySeconds),
         Honest(WalkMs, ThirtySeconds)},
        {"running, 300 ms late then on time", RunMs, Arrivals(RunMs, ThirtySeconds, lateThenEarly),
         Honest(RunMs, ThirtySeconds), Honest(RunMs, ThirtySeconds)},
        {"running, up to 300 ms late at random", RunMs,
         Arrivals(RunMs, ThirtySeconds, RandomLateness(0, 300)), Honest(RunMs, ThirtySeconds),
         Honest(RunMs, ThirtySeconds)},
        {"walking, timers up to 40 ms early at random", WalkMs,
         Arrivals(WalkMs, ThirtySeconds, RandomLateness(-40, 0)), Honest(WalkMs, ThirtySeconds),
         Honest(WalkMs, ThirtySeconds)},
        {"a moving-speed item (steps take half as long)", WalkMs / 2,
         Arrivals(WalkMs / 2, ThirtySeconds, lateThenEarly), Honest(WalkMs / 2, ThirtySeconds),
         Honest(WalkMs / 2, ThirtySeconds)},
        {"walking 10% too fast for 30 s", WalkMs, Arrivals(WalkMs * 9 / 10, ThirtySeconds, {0}), 0,
         Honest(WalkMs, ThirtySeconds) + 2},
        {"running 10% too fast for 30 s", RunMs, Arrivals(RunMs * 9 / 10, ThirtySeconds, {0}), 0,
         Honest(RunMs, ThirtySeconds) + 2},
        {"walking, a burst after standing", WalkMs, Burst(0, 10), 1, 2, 10'000},
        {"running, a burst after standing", RunMs, Burst(0, 10), 1, 2, 10'000},
        {"a burst after standing with a moving-speed item", WalkMs / 2, Burst(0, 10), 1, 2, 10'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int allowed = Allowed(c.duration, c.times, c.standUntil);
        EXPECT_GE(allowed, c.atLeast);
        EXPECT_LE(allowed, c.atMost);
    }
}
