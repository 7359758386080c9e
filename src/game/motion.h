#pragma once
// Smooth motion: the passes move figures a few pixels at a time, 20 times a second; between
// two passes the play screen may be drawn again with every moving figure part of the way from
// where the last pass drew it to where the next pass will draw it, never past that.
#include "data/constants.h"
#include <QPoint>
#include <array>
#include <optional>
#include <vector>

namespace halvora {

class ClientState;

// Where a figure is drawn: its map (or NPC number), its tile and its pixel offset.
struct FigurePlace {
    int map = 0;
    int x = 0;
    int y = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool operator==(const FigurePlace&) const = default;
};

// The offset to draw a figure with at `fraction` (0..1) of the time from the pass that took it
// from `before` to `after` to the next pass, which will draw it at `after`. Nothing when it
// does not glide: it stood still, jumped (a warp, another map, more than a tile), or has been
// moved since by a message (`now` differs from `after`).
std::optional<QPoint> GlideOffset(const FigurePlace& before, const FigurePlace& after,
                                  const FigurePlace& now, double fraction);

class Glides {
public:
    // Where the pass drew every figure, before it moves them.
    void takeBefore(const ClientState& state);
    // Where the next pass will draw them; true when any of them glides.
    bool takeAfter(const ClientState& state);
    bool moving() const { return moving_; }

    // Puts every gliding figure at `fraction` of its way; restore() puts them back as they were.
    // False when none glides any more (a message moved them, or a new map came).
    bool apply(ClientState& state, double fraction);
    void restore(ClientState& state);

private:
    struct Saved {
        bool npc = false;
        int index = 0;
        int offsetX = 0;
        int offsetY = 0;
    };
    static constexpr int Players = PlayerCapacity + 1; // slots from 1
    static constexpr int Npcs = MapNpcCapacity + 1;
    std::array<FigurePlace, Players> playersBefore_{};
    std::array<FigurePlace, Players> playersAfter_{};
    std::array<FigurePlace, Npcs> npcsBefore_{};
    std::array<FigurePlace, Npcs> npcsAfter_{};
    int localMap_ = 0;
    bool moving_ = false;
    std::vector<Saved> saved_;
};

} // namespace halvora
