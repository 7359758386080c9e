// One pass of the loop with a settable clock: the vitals request, the frame rate, the
// animation phase, the key-release check and the end of the game.
#include "data/client_state.h"
#include "data/clock.h"
#include "game/game_loop.h"
#include "test_sheets.h"
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <set>

namespace halvora {
namespace {

// Records each vitals request together with the clock time at which it was sent, and counts
// presented frames and stamina refreshes. The clock must be set before any pass runs, because
// sendVitalsRequest reads it.
struct FakeHost : GameLoopHost {
    bool connected = true;
    int vitalsRequests = 0;
    std::vector<std::int32_t> requestTimes;
    int presents = 0;
    int staminaRefreshes = 0;
    const Clock* clock = nullptr;
    bool isConnected() override { return connected; }
    void sendVitalsRequest() override {
        ++vitalsRequests;
        requestTimes.push_back(clock->now());
    }
    void present(const QImage&) override { ++presents; }
    void refreshStamina() override { ++staminaRefreshes; }
};

// Reports a key as held only while it is in down.
struct FakeKeys : KeyState {
    std::set<HeldKey> down;
    bool isDown(HeldKey k) const override { return down.count(k) > 0; }
};

struct FakeInput : PassInput {
    int calls = 0;
    void beginStepAndAttack() override { ++calls; }
};

class Loop : public ::testing::Test {
protected:
    Loop() {
        host.clock = &clock;
        loop.setSheets(&sheets);
        loop.setKeyState(&keys);
        loop.setInput(&input);
        state.GameActive = true;
    }
    // Passes every 50 ms, as the timer runs them.
    void RunPasses(int n) {
        for (int i = 0; i < n; ++i) {
            // Each pass runs at the current time, and then the clock moves on by one PassMs step.
            loop.runPass();
            clock.advance(PassMs);
        }
    }

    ClientState state;
    ManualClock clock{12345};
    FakeHost host;
    FakeKeys keys;
    FakeInput input;
    Sheets sheets = testing::TestSheets();
    // Declared last, so the state, clock and host it refers to are already constructed when it is
    // built.
    GameLoop loop{state, clock, host};
};

TEST_F(Loop, TheFirstPassAsksForVitalsAndLaterOnesMoreThanASecondApart) {
    // Calling start and then stop at once means the timer never fires, so only the manual passes
    // drive the loop.
    loop.start();
    loop.stop();
    RunPasses(60); // three seconds
    ASSERT_GE(host.requestTimes.size(), 2u);
    EXPECT_EQ(host.requestTimes[0], 12345);
    for (std::size_t i = 1; i < host.requestTimes.size(); ++i)
        EXPECT_GT(host.requestTimes[i] - host.requestTimes[i - 1], 1000);
    // Sixty passes run from 0 to 2950 ms, and each request needs more than 1000 ms since the one
    // before. A pass at 1000 ms is not enough, so requests fall at 0, 1050 and 2100 ms.
    EXPECT_EQ(host.vitalsRequests, 3); // at 0, 1050 and 2100 ms
}

// With the clock at 0 the first pass must still ask, so the first request cannot depend on time
// elapsed since tick 0.
TEST_F(Loop, TheFirstPassAsksEvenRightAfterTheClockStarts) {
    clock.set(0);
    loop.start();
    loop.stop();
    loop.runPass();
    EXPECT_EQ(host.vitalsRequests, 1);
}

// Fifty passes from INT32_MAX - 500 cross the wrap about 550 ms in. The requests must still fall
// at 0, 1050 and 2100 ms.
TEST_F(Loop, VitalsRequestsSurviveTheTickCounterWrapping) {
    clock.set(INT32_MAX - 500);
    loop.start();
    loop.stop();
    RunPasses(50);
    EXPECT_EQ(host.vitalsRequests, 3);
}

// The window opens at the first pass. A pass more than 1000 ms later closes it and reports the 21
// passes from 0 to 1000 ms. The next window closes at 2100 ms with 20 passes counted.
TEST_F(Loop, MeasuredFpsIsZeroInTheFirstSecondThenCountsPasses) {
    loop.start();
    loop.stop();
    RunPasses(20); // the 20th pass runs at 950 ms
    EXPECT_EQ(loop.MeasuredFps(), 0);
    RunPasses(1); // 1000 ms: not yet past the window
    EXPECT_EQ(loop.MeasuredFps(), 0);
    RunPasses(1); // 1050 ms closes the window; this pass is not counted
    EXPECT_EQ(loop.MeasuredFps(), 21);
    RunPasses(21);
    EXPECT_EQ(loop.MeasuredFps(), 20);
}

TEST_F(Loop, AnimationPhaseFlipsAfterMoreThan250Ms) {
    loop.start();
    loop.stop();
    // Read before any pass, so the first flip can be compared against it.
    const int first = loop.AnimPhase();
    std::vector<int> phases;
    for (int i = 0; i < 12; ++i) {
        loop.runPass();
        // Read right after each pass and before the clock moves, so phases[i] belongs to the pass
        // at i * 50 ms.
        phases.push_back(loop.AnimPhase());
        clock.advance(PassMs);
    }
    // 12345 is far from tick 0, so the first pass flips; then every sixth pass (300 ms).
    EXPECT_NE(phases[0], first);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(phases[static_cast<std::size_t>(i)], phases[0]) << i;
    EXPECT_NE(phases[6], phases[0]);
    EXPECT_EQ(phases[11], phases[6]);
}

// A single runPass, with no start, clears the flag of every key that KeyState no longer reports as
// down and keeps the flags of keys still down.
TEST_F(Loop, ReleasedKeysLoseTheirFlags) {
    state.UpHeld = true;
    state.ShiftHeld = true;
    state.ControlHeld = true;
    keys.down = {HeldKey::Up, HeldKey::Control};
    loop.runPass();
    EXPECT_TRUE(state.UpHeld);
    EXPECT_TRUE(state.ControlHeld);
    EXPECT_FALSE(state.ShiftHeld);
    keys.down.clear();
    loop.runPass();
    EXPECT_FALSE(state.UpHeld);
    EXPECT_FALSE(state.ControlHeld);
}

// Offsets start at 32. The local runner's offset ends at 24, and the walkers' offsets end at 28.
// NPC slot 3 is left alone because the current map lists no NPC there.
TEST_F(Loop, APassStartsTheLocalStepAndAdvancesEveryFigure) {
    state.LocalPlayer = 1;
    state.SetPlayerName(1, QStringLiteral("Me"));
    state.SetPlayerName(2, QStringLiteral("Other"));
    state.player(2)->Map = 9; // on another map: still advanced
    for (int i : {1, 2}) {
        state.player(i)->OffsetY = 32;
        state.player(i)->MoveMode = MoveWalking;
        state.player(i)->SP = 10;
    }
    state.player(1)->MaxSP = 50;
    state.player(1)->MoveMode = MoveRunning;
    state.CurrentMap.Npcs[2] = 4;
    state.MapNpcs[2] = {4, 1, 1, DirUp, 0, 32, MoveWalking, 0, 0};
    state.MapNpcs[3] = {4, 1, 1, DirUp, 0, 32, MoveWalking, 0, 0}; // map has no NPC 3
    loop.runPass();
    EXPECT_EQ(input.calls, 1);
    EXPECT_EQ(state.player(1)->OffsetY, 24);
    EXPECT_EQ(state.player(2)->OffsetY, 28);
    EXPECT_EQ(host.staminaRefreshes, 1);
    EXPECT_EQ(state.MapNpcs[2].OffsetY, 28);
    EXPECT_EQ(state.MapNpcs[3].OffsetY, 32);
    EXPECT_EQ(host.presents, 1);
}

// Runs on the real timer. Once isConnected turns false, the loop clears GameActive, presents one
// more frame, emits ended and stops running.
TEST_F(Loop, ALostConnectionDrawsOneMorePictureThenEndsTheLoop) {
    QSignalSpy ended(&loop, &GameLoop::ended);
    loop.start();
    host.connected = false;
    ASSERT_TRUE(ended.wait(1000));
    EXPECT_FALSE(state.GameActive);
    EXPECT_EQ(host.presents, 1);
    EXPECT_FALSE(loop.isRunning());
}

} // namespace
} // namespace halvora
