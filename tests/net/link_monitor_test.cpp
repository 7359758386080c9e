// The round trip of the statistics requests and the server's silence: first with set ticks,
// then over real loopback against a peer that answers after a known delay.
#include "data/clock.h"
#include "net/connection.h"
#include "net/dispatcher.h"
#include "net/link_monitor.h"
#include "net/requests.h"
#include "support/loopback_peer.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

using namespace halvora;

namespace {

// Requests passed to sent() that equal these bytes are the ones timed. Their answers are messages
// named Answer.
const QByteArray Stats = req::GetStats();
constexpr QByteArrayView Answer = "picrstats";

// Answers pair with requests first in, first out. 1100 − 1000 = 100 and 1190 − 1050 = 140, so the
// mean is 120 and the worst is 140. The PlayersHpMp request is not counted, which leaves 2
// outstanding.
TEST(LinkMonitor, AnswersAreTimedInOrderAgainstTheirRequests) {
    LinkMonitor m;
    m.reset(1000);
    m.sent(Stats, 1000);
    m.sent(Stats, 1050);
    m.sent(req::PlayersHpMp(), 1060); // not timed
    EXPECT_EQ(m.outstanding(), 2u);
    m.arrived(Answer, 1100);      // the first request: 100 ms
    m.arrived("PICRSTATS", 1190); // any case; the second: 140 ms
    EXPECT_EQ(m.outstanding(), 0u);
    EXPECT_EQ(m.smoothedMs(), 120);
    EXPECT_EQ(m.worstMs(1190), 140);
}

// -1 stands for no sample yet. The answer at 700 has no request left to pair with, so the mean
// stays 650 − 600 = 50.
TEST(LinkMonitor, AnAnswerWithNothingOutstandingIsIgnored) {
    LinkMonitor m;
    m.reset(0);
    m.arrived(Answer, 500);
    EXPECT_EQ(m.smoothedMs(), -1);
    EXPECT_EQ(m.worstMs(500), -1);
    m.sent(Stats, 600);
    m.arrived(Answer, 650);
    m.arrived(Answer, 700); // again nothing outstanding
    EXPECT_EQ(m.smoothedMs(), 50);
}

// The 900 ms answer is recorded at t = 900. The window includes its far edge: at 900 +
// WorstWindowMs the answer still counts, and one tick later only the 30 ms answers remain.
TEST(LinkMonitor, SmoothedIsTheMeanOfTheLastTwentyAndWorstCoversTenSeconds) {
    LinkMonitor m;
    m.reset(0);
    std::int32_t t = 0;
    // One slow answer, then twenty quick ones.
    m.sent(Stats, t);
    t += 900;
    m.arrived(Answer, t);
    for (int i = 0; i < LinkMonitor::SmoothedAnswers; ++i) {
        m.sent(Stats, t);
        t += 30;
        m.arrived(Answer, t);
    }
    EXPECT_EQ(m.smoothedMs(), 30); // the slow one is no longer among the last twenty
    EXPECT_EQ(m.worstMs(t), 900);  // but it is still the worst of the last ten seconds
    EXPECT_EQ(m.worstMs(900 + LinkMonitor::WorstWindowMs), 900);
    EXPECT_EQ(m.worstMs(901 + LinkMonitor::WorstWindowMs), 30);
}

// From max − 20, twenty ticks reach max, one more wraps to min, and nineteen more reach min + 19:
// 40 in all.
TEST(LinkMonitor, TicksAcrossTheCounterWrap) {
    LinkMonitor m;
    const std::int32_t before = std::numeric_limits<std::int32_t>::max() - 20;
    m.reset(before);
    m.sent(Stats, before);
    m.arrived(Answer, std::numeric_limits<std::int32_t>::min() + 19); // 40 ms later
    EXPECT_EQ(m.smoothedMs(), 40);
}

// Whether a timed request waits, how long after the last message the query comes, and the whole
// seconds expected.
struct SilenceCase {
    const char* what;
    bool requestOutstanding;
    std::int32_t quietMs;
    int seconds;
};

class Silence : public ::testing::TestWithParam<SilenceCase> {};

// Only whole seconds count, once at least 5000 ms have passed: 7500 ms gives 7 and 4999 ms gives
// 0. Without a timed request waiting, even a minute gives 0.
TEST_P(Silence, CountsWholeSecondsOnceFiveHavePassedWithRequestsOutstanding) {
    const SilenceCase& c = GetParam();
    LinkMonitor m;
    m.reset(0);
    m.arrived("playerdata", 100);
    if (c.requestOutstanding)
        m.sent(Stats, 100);
    EXPECT_EQ(m.silentSeconds(100 + c.quietMs), c.seconds) << c.what;
}

INSTANTIATE_TEST_SUITE_P(LinkMonitor, Silence,
                         ::testing::Values(SilenceCase{"nothing asked", false, 60000, 0},
                                           SilenceCase{"4.999 s", true, 4999, 0},
                                           SilenceCase{"5 s", true, 5000, 5},
                                           SilenceCase{"7.5 s", true, 7500, 7},
                                           SilenceCase{"a minute", true, 60000, 60}),
                         [](const auto& info) {
                             // The case starting with 'n' is named NothingAsked, and the others
                             // Quiet plus their milliseconds, such as Quiet4999.
                             return std::string(info.param.what).substr(0, 1) == "n"
                                        ? std::string("NothingAsked")
                                        : "Quiet" + std::to_string(info.param.quietMs);
                         });

// A message of any kind restarts the quiet time but answers no request: 11000 − 6000 gives 5.
TEST(LinkMonitor, AnyMessageEndsTheSilence) {
    LinkMonitor m;
    m.reset(0);
    m.sent(Stats, 0);
    EXPECT_EQ(m.silentSeconds(6000), 6);
    m.arrived("saymsg", 6000);
    EXPECT_EQ(m.silentSeconds(6000), 0);
    EXPECT_EQ(m.outstanding(), 1u); // still awaited
    EXPECT_EQ(m.silentSeconds(11000), 5);
}

// One request every 50 ms with no answers. The queue stops growing at MaxOutstanding.
TEST(LinkMonitor, ANeverAnsweringServerHoldsABoundedQueue) {
    LinkMonitor m;
    m.reset(0);
    for (int i = 0; i < 100000; ++i)
        m.sent(Stats, i * 50);
    EXPECT_EQ(m.outstanding(), LinkMonitor::MaxOutstanding);
}

// Over loopback -------------------------------------------------------------------------------

template <typename F> bool WaitFor(F cond, int ms = 20000) {
    // Loopback sockets and timers advance only while Qt processes events, so the wait runs the
    // event loop for up to 5 ms at a time. The final check counts a condition that becomes true
    // right at the deadline.
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return cond();
}

// A server that answers every "getstats" after `delayMs` (none when negative), and sends
// `unasked` answers of its own before any request.
struct DelayedStatsPeer {
    LoopbackPeer peer;
    int delayMs = 0;
    // Offset in the peer's received bytes just past the last request found, so that each request
    // is answered once.
    qsizetype seen = 0;
    QTimer poll;
    explicit DelayedStatsPeer(int delay) : delayMs(delay) {
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            while (true) {
                // The loop answers every request that arrived since the previous poll, not just
                // the first.
                const qsizetype at = peer.received().indexOf(Stats, seen);
                if (at < 0)
                    return;
                seen = at + Stats.size();
                if (delayMs >= 0)
                    QTimer::singleShot(delayMs, Qt::PreciseTimer, [this] {
                        // A framed answer: the name, one field "1", and the terminator.
                        peer.write(QByteArray("picrstats") + '\0' + '1' + '\0' + '\xED');
                    });
            }
        });
        poll.start();
    }
};

struct LoopbackCase {
    const char* name;
    int delayMs; // negative: the peer only sends an answer nobody asked for
};

class RoundTripOverLoopback : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(RoundTripOverLoopback, MeasuresTheDelayThePeerAdds) {
    const LoopbackCase& c = GetParam();
    DelayedStatsPeer server(c.delayMs);
    SteadyClock clock;
    LinkMonitor monitor;
    Dispatcher dispatcher;
    Connection connection(dispatcher);
    // Both hooks read the same clock, so send and arrival ticks are comparable.
    connection.setSendObserver([&](const QByteArray& m) { monitor.sent(m, clock.now()); });
    dispatcher.setArrivalHook([&](QByteArrayView name) { monitor.arrived(name, clock.now()); });
    connection.setServer(QStringLiteral("127.0.0.1"), server.peer.port());
    std::optional<bool> up;
    connection.ConnectToServer([&](bool ok) { up = ok; });
    ASSERT_TRUE(WaitFor([&] { return up.has_value(); }));
    ASSERT_TRUE(*up);
    // Counting starts from the tick at which the connection was reported up.
    monitor.reset(clock.now());

    if (c.delayMs < 0) {
        // The peer writes an answer nobody asked for, then a "saymsg". The handler for "saymsg"
        // runs only after the answer ahead of it in the stream has gone through the arrival hook.
        // The test then expects no sample and nothing outstanding.
        bool after = false; // a message behind the answer shows the answer was read
        dispatcher.registerHandler("saymsg", [&](const MessageReader&) { after = true; });
        // Written only once the peer has its connection, so the bytes have a socket to go to.
        ASSERT_TRUE(WaitFor([&] { return server.peer.connections() == 1; }));
        server.peer.write(QByteArray("picrstats") + '\0' + '\xED');
        server.peer.write(QByteArray("saymsg") + '\0' + "hi" + '\0' + '\xED');
        ASSERT_TRUE(WaitFor([&] { return after; }));
        EXPECT_EQ(monitor.smoothedMs(), -1);
        EXPECT_EQ(monitor.outstanding(), 0u);
        return;
    }
    // The client's pace: a request every 50 ms, as the game window asks.
    QTimer ask;
    ask.setTimerType(Qt::PreciseTimer);
    ask.setInterval(50);
    int sent = 0;
    QObject::connect(&ask, &QTimer::timeout, [&] {
        // Sends SmoothedAnswers + 5 requests, so the mean covers only the last SmoothedAnswers
        // answers and the first five fall out of it.
        if (sent < LinkMonitor::SmoothedAnswers + 5) {
            connection.SendToServer(Stats);
            ++sent;
        }
    });
    ask.start();
    ASSERT_TRUE(WaitFor(
        [&] { return sent == LinkMonitor::SmoothedAnswers + 5 && monitor.outstanding() == 0; }));
    const int mean = monitor.smoothedMs();
    std::cout << "[ figure ] delay " << c.delayMs << " ms: mean " << mean << " ms, worst "
              << monitor.worstMs(clock.now()) << " ms\n";
    // Never less than the delay; the upper bound only has to survive a loaded machine.
    EXPECT_GE(mean, c.delayMs);
    EXPECT_LE(mean, c.delayMs + 250);
    // All answers fall within the worst window, so the worst cannot be below their mean.
    EXPECT_GE(monitor.worstMs(clock.now()), mean);
}

INSTANTIATE_TEST_SUITE_P(LinkMonitor, RoundTripOverLoopback,
                         ::testing::Values(LoopbackCase{"NoDelay", 0},
                                           LoopbackCase{"Delay100", 100},
                                           LoopbackCase{"Delay300", 300},
                                           LoopbackCase{"NothingOutstanding", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
