#pragma once
// The input rules' test bench: a small world, a hand-set clock and the requests sent.
#include "game/input.h"
#include "wire_text.h"
#include <string>
#include <vector>

namespace halvora::testing {

inline constexpr int Me = 1;

// A 16 x 12 map of plain floor with the local player standing at (x, y) on map 1.
struct World {
    ClientState state;
    ManualClock clock{100000};
    std::vector<std::string> sent;
    PlayContext ctx{state, clock, [this](const QByteArray& m) { sent.push_back(WireText(m)); }};

    World(int x = 5, int y = 5, int facing = DirDown) {
        state.AwaitingMap = false;
        state.LocalPlayer = Me;
        state.SetPlayerName(Me, std::string_view("me"));
        state.SetPlayerMap(Me, 1);
        state.SetPlayerX(Me, x);
        state.SetPlayerY(Me, y);
        state.SetPlayerDir(Me, facing);
        me().MaxSP = 20;
        me().SP = 20;
    }
    PlayerRecord& me() { return *state.player(Me); }
    TileRecord& tile(int x, int y) { return state.CurrentMap.tile(x, y); }
    void placePlayer(int slot, const char* name, int map, int x, int y) {
        state.SetPlayerName(slot, std::string_view(name));
        state.SetPlayerMap(slot, map);
        state.SetPlayerX(slot, x);
        state.SetPlayerY(slot, y);
    }
    void press(GameKey k) { TrackMovementKey(ctx, true, k); }
    void release(GameKey k) { TrackMovementKey(ctx, false, k); }
};

} // namespace halvora::testing
