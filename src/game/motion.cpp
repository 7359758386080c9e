/*
 * Lets figures glide between the positions of two successive state snapshots. takeBefore and
 * takeAfter record each player's and NPC's tile and pixel offset around an update of the client
 * state. takeAfter reports whether any figure moved by at most one tile while the local map stayed
 * the same. apply then writes offsets interpolated by a fraction into the live state, for figures
 * still where takeAfter saw them, and saves their real offsets. restore must follow to put those
 * back before anything reads the real offsets again.
 */
#include "motion.h"
#include "data/client_state.h"
#include <algorithm>
#include <cstdlib>

namespace halvora {
namespace {

FigurePlace PlayerPlace(const ClientState& state, int i) {
    const PlayerRecord* p = state.player(i);
    if (!p || !state.IsPlayerSlotInUse(i))
        return {};
    return {p->Map, p->X, p->Y, p->OffsetX, p->OffsetY};
}

// The NPC number fills the map field, so a slot whose NPC number changes never glides, since
// GlideOffset needs equal map fields.
FigurePlace NpcPlace(const ClientState& state, int slot) {
    const MapNpcSlot* n = state.MapNpcs.at(slot);
    if (!n)
        return {};
    return {n->NpcNum, n->X, n->Y, n->OffsetX, n->OffsetY};
}

int LocalMap(const ClientState& state) {
    const PlayerRecord* me = state.localPlayer();
    return me ? me->Map : 0;
}

} // namespace

std::optional<QPoint> GlideOffset(const FigurePlace& before, const FigurePlace& after,
                                  const FigurePlace& now, double fraction) {
    // Any change since takeAfter (now differing from after) or a map change cancels the glide.
    if (now != after || before.map != after.map)
        return std::nullopt;
    const int dx = (after.x - before.x) * TilePixels + after.offsetX - before.offsetX;
    const int dy = (after.y - before.y) * TilePixels + after.offsetY - before.offsetY;
    // No movement, or more than one tile in pixels on either axis, leaves the figure drawn where
    // it is.
    if ((dx == 0 && dy == 0) || std::abs(dx) > TilePixels || std::abs(dy) > TilePixels)
        return std::nullopt;
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Truncated towards the start, so a figure is never drawn past where the next pass puts it.
    const int gone = static_cast<int>(dx * f);
    const int goneY = static_cast<int>(dy * f);
    // The result runs from before's place at fraction 0 to after's offset at 1. Worked: offsetX 8
    // before, 0 after, same tile: dx = -8; at 0.5, gone = -4 and the offset is 0 + 8 - 4 = 4.
    return QPoint(after.offsetX - dx + gone, after.offsetY - dy + goneY);
}

void Glides::takeBefore(const ClientState& state) {
    // Slot 0 of players and NPCs is never recorded or glided.
    for (int i = 1; i < Players; ++i)
        playersBefore_[static_cast<std::size_t>(i)] = PlayerPlace(state, i);
    for (int i = 1; i < Npcs; ++i)
        npcsBefore_[static_cast<std::size_t>(i)] = NpcPlace(state, i);
    localMap_ = LocalMap(state);
}

bool Glides::takeAfter(const ClientState& state) {
    moving_ = false;
    const auto glides = [](const FigurePlace& b, const FigurePlace& a) {
        return GlideOffset(b, a, a, 0).has_value();
    };
    for (int i = 1; i < Players; ++i) {
        const auto k = static_cast<std::size_t>(i);
        playersAfter_[k] = PlayerPlace(state, i);
        moving_ = moving_ || glides(playersBefore_[k], playersAfter_[k]);
    }
    for (int i = 1; i < Npcs; ++i) {
        const auto k = static_cast<std::size_t>(i);
        npcsAfter_[k] = NpcPlace(state, i);
        moving_ = moving_ || glides(npcsBefore_[k], npcsAfter_[k]);
    }
    // A change of the local map between the snapshots turns all gliding off.
    moving_ = moving_ && LocalMap(state) == localMap_;
    return moving_;
}

bool Glides::apply(ClientState& state, double fraction) {
    saved_.clear();
    if (!moving_ || LocalMap(state) != localMap_)
        return false; // a new map is drawn as it is
    for (int i = 1; i < Players; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto at =
            GlideOffset(playersBefore_[k], playersAfter_[k], PlayerPlace(state, i), fraction);
        PlayerRecord* p = state.player(i);
        if (!at || !p)
            continue;
        // saved_ is cleared at the start of every apply, so restore has to run before the next
        // apply to put these offsets back.
        saved_.push_back({false, i, p->OffsetX, p->OffsetY});
        p->OffsetX = static_cast<std::int16_t>(at->x());
        p->OffsetY = static_cast<std::int16_t>(at->y());
    }
    for (int i = 1; i < Npcs; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto at = GlideOffset(npcsBefore_[k], npcsAfter_[k], NpcPlace(state, i), fraction);
        MapNpcSlot* n = state.MapNpcs.at(i);
        if (!at || !n)
            continue;
        saved_.push_back({true, i, n->OffsetX, n->OffsetY});
        n->OffsetX = static_cast<std::int16_t>(at->x());
        n->OffsetY = static_cast<std::int16_t>(at->y());
    }
    return !saved_.empty();
}

void Glides::restore(ClientState& state) {
    for (const Saved& s : saved_) {
        if (s.npc) {
            if (MapNpcSlot* n = state.MapNpcs.at(s.index)) {
                n->OffsetX = static_cast<std::int16_t>(s.offsetX);
                n->OffsetY = static_cast<std::int16_t>(s.offsetY);
            }
        } else if (PlayerRecord* p = state.player(s.index)) {
            p->OffsetX = static_cast<std::int16_t>(s.offsetX);
            p->OffsetY = static_cast<std::int16_t>(s.offsetY);
        }
    }
    saved_.clear();
}

} // namespace halvora
