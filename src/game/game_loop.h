#pragma once
// The game loop: a precise 50 ms timer runs one pass per tick. The pacing wait and the
// processing of pending events are the event loop itself, so nothing nests or spins.
#include "motion.h"
#include "renderer.h"
#include "screen_text.h"
#include "sheets.h"
#include <QImage>
#include <QObject>
#include <QTimer>
#include <cstdint>

namespace halvora {

class ClientState;
class Clock;
class Music;

inline constexpr int PassMs = 50;
inline constexpr int VitalsRequestMs = 1000;
inline constexpr int AnimPhaseMs = 250;
inline constexpr int FpsWindowMs = 1000;
// Between passes moving figures are drawn at the display's rate, at most this often a second.
inline constexpr int MaxPresentRate = 120;

// How the connection answers, as the play screen shows it.
struct LinkReadout {
    int roundTripMs = -1;  // smoothed; -1 before the first answer
    int worstMs = -1;      // of the last seconds
    int silentSeconds = 0; // the server has not answered for so long; 0: no warning
};

// What a pass needs from the rest of the program.
class GameLoopHost {
public:
    virtual ~GameLoopHost() = default;
    virtual bool isConnected() = 0;
    virtual void sendVitalsRequest() = 0; // "playershpmp"
    virtual void present(const QImage& backBuffer) = 0;
    virtual void refreshStamina() = 0; // the local player ran this pass
    virtual LinkReadout linkReadout() { return {}; }
};

// The keys whose held flags the pass clears once they are no longer physically down.
enum class HeldKey { Up, Down, Left, Right, Control, Shift };
class KeyState {
public:
    virtual ~KeyState() = default;
    virtual bool isDown(HeldKey key) const = 0;
};

// The input layer's share of a pass: start the local player's step and attack.
class PassInput {
public:
    virtual ~PassInput() = default;
    virtual void beginStepAndAttack() = 0;
};

class GameLoop : public QObject {
    Q_OBJECT
public:
    GameLoop(ClientState& state, const Clock& clock, GameLoopHost& host, QObject* parent = nullptr);

    void setSheets(const Sheets* sheets) { sheets_ = sheets; }
    void setKeyState(const KeyState* keys) { keys_ = keys; }
    void setInput(PassInput* input) { input_ = input; }
    void setMusic(Music* music) { music_ = music; }
    // The measured frame rate (and the round trip) in the play screen's corner.
    void setShowFps(bool show) { showFps_ = show; }
    bool showsFps() const { return showFps_; }
    // Smooth motion: while a figure moves, the play screen is drawn between passes too.
    void setSmoothMotion(bool on);
    bool smoothMotion() const { return smooth_; }
    // The display's refresh rate, which paces the drawing between passes.
    void setRefreshRate(double hz);

    // Loop entry: counters reset, the timer runs passes until GameActive is found false.
    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }

    // One pass of the loop, in the fixed order; tests call it directly.
    void runPass();

    // One drawing between passes (the in-between frame timer); tests call it directly.
    void presentBetween();

    std::int32_t MeasuredFps() const { return measuredFps_; }
    // Pictures presented in the last measuring window, passes and in-between frames together.
    std::int32_t PresentedFps() const { return presentedFps_; }
    // Pictures presented since the loop started.
    std::int64_t presentedFrames() const { return presented_; }
    bool drawsBetweenPasses() const { return between_.isActive(); }
    int AnimPhase() const { return animPhase_; }
    const QImage& backBuffer() const { return back_; }
    // What the last pass showed of the connection.
    const LinkReadout& shownLink() const { return shownLink_; }
    const ScreenFont& screenFont() const { return font_; }

signals:
    // The loop test found GameActive false: the game is over.
    void ended();

private:
    // The round trip and the server's silence as the last pass read them.
    void showLink(Frame& f) const;
    void tick();
    void releaseKeys();

    ClientState& state_;
    const Clock& clock_;
    GameLoopHost& host_;
    const Sheets* sheets_ = nullptr;
    const Sheets noSheets_; // draws black until sheets are given
    const KeyState* keys_ = nullptr;
    PassInput* input_ = nullptr;
    Music* music_ = nullptr;
    QTimer timer_;
    QTimer between_; // in-between frames while something glides
    Glides glides_;
    bool smooth_ = true;
    std::int32_t passStamp_ = 0;
    std::int32_t presentedCounted_ = 0;
    std::int32_t presentedFps_ = 0;
    std::int64_t presented_ = 0;
    QImage back_;
    ScreenFont font_;
    ShadowedTextCache text_{font_};

    bool showFps_ = false;
    LinkReadout shownLink_;
    std::int32_t measuredFps_ = 0;
    int animPhase_ = 0;
    std::int32_t animPhaseTick_ = 0;
    bool vitalsSent_ = false;
    std::int32_t vitalsStamp_ = 0;
    std::int32_t measuringStart_ = 0;
    std::int32_t passesCounted_ = 0;
};

} // namespace halvora
