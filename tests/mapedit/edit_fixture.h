#pragma once
// The editing core opened on the current map of a player standing on map 7, with every map
// it sends kept.
#include "data/client_state.h"
#include "mapeditor/map_edit.h"
#include <QByteArray>
#include <QPoint>
#include <gtest/gtest.h>
#include <vector>

namespace halvora {

struct EditFixture : ::testing::Test {
    static constexpr int Me = 1;
    ClientState state;
    std::vector<QByteArray> sent;
    MapEditCore core{state, [this](const QByteArray& m) { sent.push_back(m); }};

    // Puts `map` in play on map 7 and opens the editor on it.
    void openOn(const MapRecord& map) {
        state.LocalPlayer = Me;
        state.SetPlayerMap(Me, 7);
        state.CurrentMap = map;
        core.open();
    }
    // The middle of tile (tx, ty) on the play screen.
    static QPoint px(int tx, int ty) { return {tx * 32 + 16, ty * 32 + 16}; }
};

} // namespace halvora
