/*
 * Drives the play screen from two Qt timers. timer_ fires every PassMs and runs one pass: it
 * clears released keys, draws and presents the scene, requests vitals, advances each player's and
 * NPC's step and counts frames. While smooth motion is on and something moved, between_ draws
 * extra frames at the display's rate. In those frames Glides places figures partway between their
 * positions before and after the pass. runPass stores passStamp_ and both sets of positions;
 * presentBetween applies a fraction of the glide, draws, then restores the true positions. tick
 * stops both timers and emits ended once GameActive is false.
 */
#include "game_loop.h"
#include "data/client_state.h"
#include "data/clock.h"
#include "movement.h"
#include "sound/music.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace halvora {

GameLoop::GameLoop(ClientState& state, const Clock& clock, GameLoopHost& host, QObject* parent)
    : QObject(parent), state_(state), clock_(clock), host_(host), back_(MakeBackBuffer()) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(PassMs);
    connect(&timer_, &QTimer::timeout, this, &GameLoop::tick);
    between_.setTimerType(Qt::PreciseTimer);
    setRefreshRate(60);
    connect(&between_, &QTimer::timeout, this, &GameLoop::presentBetween);
}

void GameLoop::setSmoothMotion(bool on) {
    smooth_ = on;
    if (!on)
        between_.stop();
}

void GameLoop::setRefreshRate(double hz) {
    // A rate of 1 Hz or less, such as 0 from a screen that reports none, falls back to 60; above
    // 120 is clamped. For example, 144 Hz → 120 → ceil(8.33) = 9 ms, and 60 Hz → ceil(16.67) = 17
    // ms.
    const double rate = hz > 1 ? std::min(hz, double(MaxPresentRate)) : 60.0;
    between_.setInterval(static_cast<int>(std::ceil(1000.0 / rate)));
}

void GameLoop::start() {
    measuringStart_ = clock_.now();
    passesCounted_ = 0;
    vitalsSent_ = false;
    vitalsStamp_ = 0;
    timer_.start();
}

void GameLoop::stop() {
    timer_.stop();
    between_.stop();
}

void GameLoop::tick() {
    if (!state_.GameActive) {
        stop();
        emit ended();
        return;
    }
    runPass();
}

void GameLoop::releaseKeys() {
    if (!keys_)
        return;
    const std::array<std::pair<HeldKey, bool*>, 6> flags = {
        {{HeldKey::Up, &state_.UpHeld},
         {HeldKey::Down, &state_.DownHeld},
         {HeldKey::Left, &state_.LeftHeld},
         {HeldKey::Right, &state_.RightHeld},
         {HeldKey::Control, &state_.ControlHeld},
         {HeldKey::Shift, &state_.ShiftHeld}}};
    // Flags are only ever cleared here, never set; without a KeyState nothing changes.
    for (const auto& [key, flag] : flags)
        if (*flag && !keys_->isDown(key))
            *flag = false;
}

void GameLoop::runPass() {
    const std::int32_t frameStart = clock_.now();
    releaseKeys();
    if (!host_.isConnected())
        state_.GameActive = false; // this pass still draws; the loop ends at the next test

    // With smooth motion the corner counts every presented picture, passes and in-between frames
    // together; otherwise only passes. -1 hides the figure.
    const int fps = smooth_ ? presentedFps_ : measuredFps_;
    Frame f{back_,
            state_,
            sheets_ ? *sheets_ : noSheets_,
            text_,
            frameStart,
            animPhase_,
            showFps_ ? fps : -1};
    ComposeScene(f);
    // The first pass asks at once; later requests are more than a second apart.
    f.now = clock_.now();
    if (!vitalsSent_ || TicksSince(f.now, vitalsStamp_) > VitalsRequestMs) {
        host_.sendVitalsRequest();
        vitalsSent_ = true;
        vitalsStamp_ = f.now;
    }
    shownLink_ = host_.linkReadout();
    showLink(f);
    ComposeOverlay(f);
    host_.present(back_);
    ++presented_;
    ++presentedCounted_;

    // The positions before this pass's steps; takeAfter below pairs them with the positions after,
    // and presentBetween glides between the two.
    if (smooth_)
        glides_.takeBefore(state_);
    if (input_)
        input_->beginStepAndAttack();
    // Player slots run from 1 to PlayerCapacity inclusive; only a step of the local player's kind
    // makes the host refresh stamina.
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (state_.IsPlayerSlotInUse(i) && AdvancePlayerStep(state_, i))
            host_.refreshStamina();
    for (int i = 1; i <= MapNpcCapacity; ++i)
        if (state_.CurrentMap.Npcs[static_cast<std::size_t>(i)] > 0)
            AdvanceNpcStep(state_, i);

    const std::int32_t now = clock_.now();
    // The next pass draws where the figures are now; until then they glide there.
    passStamp_ = frameStart;
    // In-between frames run only while something moved this pass and the game is still active.
    // Calling start on a running QTimer restarts its interval from this pass.
    if (smooth_ && glides_.takeAfter(state_) && state_.GameActive)
        between_.start(); // restarted, so the in-between frames keep step with the passes
    else
        between_.stop();
    // Flips between 0 and 1 once more than 250 ms have passed, which with 50 ms passes is about
    // every sixth pass.
    if (TicksSince(now, animPhaseTick_) > AnimPhaseMs) {
        animPhase_ = animPhase_ == 0 ? 1 : 0;
        animPhaseTick_ = now;
    }
    // The pacing wait is the timer.
    if (TicksSince(now, measuringStart_) > FpsWindowMs) {
        // The figures shown are the counts of the window that just closed; the closing pass itself
        // is not added to passesCounted_.
        measuredFps_ = passesCounted_;
        presentedFps_ = presentedCounted_;
        measuringStart_ = now;
        passesCounted_ = 0;
        presentedCounted_ = 0;
    } else {
        ++passesCounted_;
    }
    if (music_)
        music_->KeepMusicPlaying();
}

void GameLoop::showLink(Frame& f) const {
    if (showFps_) {
        f.roundTripMs = shownLink_.roundTripMs;
        f.worstRoundTripMs = shownLink_.worstMs;
    }
    f.silentSeconds = shownLink_.silentSeconds;
}

void GameLoop::presentBetween() {
    const std::int32_t now = clock_.now();
    const std::int32_t since = TicksSince(now, passStamp_);
    // since is measured from the last pass. Outside [0, PassMs) the next pass is due, so no
    // partial glide is drawn.
    if (!smooth_ || !glides_.moving() || !state_.GameActive || since < 0 || since >= PassMs)
        return; // the next pass is due and draws the figures where they are
    // For example, 25 ms after a pass gives 0.5, drawing figures halfway; false means nothing was
    // applied, so nothing is drawn.
    if (!glides_.apply(state_, double(since) / PassMs))
        return;
    Frame f{back_, state_,     sheets_ ? *sheets_ : noSheets_, text_,
            now,   animPhase_, showFps_ ? presentedFps_ : -1};
    ComposeScene(f);
    showLink(f); // as the last pass read it, so the corner and the banner never flicker
    ComposeOverlay(f);
    // Restored before presenting, so the next pass and every other reader of state_ see the true
    // positions.
    glides_.restore(state_);
    host_.present(back_);
    ++presented_;
    ++presentedCounted_;
}

} // namespace halvora
