#include "game_loop.h"
#include "data/client_state.h"
#include "data/clock.h"
#include "movement.h"
#include "sound/music.h"
#include <array>
#include <utility>

namespace halvora {

GameLoop::GameLoop(ClientState& state, const Clock& clock, GameLoopHost& host, QObject* parent)
    : QObject(parent), state_(state), clock_(clock), host_(host), back_(MakeBackBuffer()) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(PassMs);
    connect(&timer_, &QTimer::timeout, this, &GameLoop::tick);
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
    for (const auto& [key, flag] : flags)
        if (*flag && !keys_->isDown(key))
            *flag = false;
}

void GameLoop::runPass() {
    const std::int32_t frameStart = clock_.now();
    releaseKeys();
    if (!host_.isConnected())
        state_.GameActive = false; // this pass still draws; the loop ends at the next test

    Frame f{back_,      state_,     sheets_ ? *sheets_ : noSheets_, text_,
            frameStart, animPhase_, showFps_ ? measuredFps_ : -1};
    ComposeScene(f);
    // The first pass asks at once; later requests are more than a second apart.
    f.now = clock_.now();
    if (!vitalsSent_ || TicksSince(f.now, vitalsStamp_) > VitalsRequestMs) {
        host_.sendVitalsRequest();
        vitalsSent_ = true;
        vitalsStamp_ = f.now;
    }
    shownLink_ = host_.linkReadout();
    if (showFps_) {
        f.roundTripMs = shownLink_.roundTripMs;
        f.worstRoundTripMs = shownLink_.worstMs;
    }
    f.silentSeconds = shownLink_.silentSeconds;
    ComposeOverlay(f);
    host_.present(back_);

    if (input_)
        input_->beginStepAndAttack();
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (state_.IsPlayerSlotInUse(i) && AdvancePlayerStep(state_, i))
            host_.refreshStamina();
    for (int i = 1; i <= MapNpcCapacity; ++i)
        if (state_.CurrentMap.Npcs[static_cast<std::size_t>(i)] > 0)
            AdvanceNpcStep(state_, i);

    const std::int32_t now = clock_.now();
    if (TicksSince(now, animPhaseTick_) > AnimPhaseMs) {
        animPhase_ = animPhase_ == 0 ? 1 : 0;
        animPhaseTick_ = now;
    }
    // The pacing wait is the timer.
    if (TicksSince(now, measuringStart_) > FpsWindowMs) {
        measuredFps_ = passesCounted_;
        measuringStart_ = now;
        passesCounted_ = 0;
    } else {
        ++passesCounted_;
    }
    if (music_)
        music_->KeepMusicPlaying();
}

} // namespace halvora
