/*
 * Builds the real GameWindow and GameLoop around a ClientState and a ManualClock. It records every
 * request PlayInput sends as text, through WireText. The loop reads held keys from the window.
 * Each pass runs one loop pass and then moves the clock by PassMs, so tests control time exactly.
 * Host is a stub that reports a live connection and drops every frame and request. moves picks the
 * movement requests out of all that was sent.
 */
#pragma once
// The input layer in the real game window and loop, with the requests it sends.
#include "game/game_loop.h"
#include "game/game_window.h"
#include "game/play_input.h"
#include "game/play_screen.h"
#include "play/wire_text.h"
#include <string>
#include <vector>

namespace halvora::window_tests {

using Sent = std::vector<std::string>;
constexpr int Me = 2;

struct Host : GameLoopHost {
    bool isConnected() override { return true; }
    void sendVitalsRequest() override {}
    void present(const QImage&) override {}
    void refreshStamina() override {}
};

struct Game {
    ClientState state;
    ManualClock clock{50000};
    Host host;
    GameWindow window;
    // Members start up in the order they are declared. The loop and input take state, clock, host
    // and window by reference, so those must stay declared above them.
    GameLoop loop{state, clock, host};
    Sent sent;
    PlayInput input{state, clock, [this](const QByteArray& m) { sent.push_back(WireText(m)); },
                    window, loop};

    explicit Game(GameWindowOptions o = {}) : window(std::move(o)) {
        // Without this the loop has no key state to read held arrows from.
        loop.setKeyState(&window);
        state.AwaitingMap = false;
        state.GameActive = true;
        state.LocalPlayer = Me;
        state.SetPlayerName(Me, std::string_view("me"));
        state.SetPlayerMap(Me, 1);
        state.SetPlayerX(Me, 5);
        state.SetPlayerY(Me, 5);
        me().MaxSP = 20;
        me().SP = 20;
    }
    PlayerRecord& me() { return *state.player(Me); }
    QWidget* keys() { return &window.screen(); }
    void pass() {
        loop.runPass();
        // The clock moves after the pass, so each pass sees a time PassMs later than the one
        // before.
        clock.advance(PassMs);
    }
    // Passes until the local player stands again.
    int finishStep() {
        int passes = 0;
        do {
            pass();
            ++passes;
        } while (me().MoveMode != MoveStanding && passes < 100);
        return passes;
    }
    Sent moves() const {
        Sent out;
        // rfind from position 0 is a prefix test: only requests starting with playermove are kept.
        for (const auto& s : sent)
            if (s.rfind("playermove", 0) == 0)
                out.push_back(s);
        return out;
    }
};

} // namespace halvora::window_tests
