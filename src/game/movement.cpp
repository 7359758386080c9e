#include "movement.h"
#include "data/client_state.h"

namespace halvora {
namespace {

// Moves an offset towards 0 by `by` pixels without passing it.
std::int16_t Towards0(std::int16_t v, int by) {
    if (v > 0)
        return static_cast<std::int16_t>(v > by ? v - by : 0);
    if (v < 0)
        return static_cast<std::int16_t>(-v > by ? v + by : 0);
    return 0;
}

// One slide of `by` pixels; true when the figure has arrived. Both axes move towards 0, which
// for a proper step is exactly the step's direction; an offset left over from odd data or a
// changed step factor cannot overshoot and keep the figure sliding forever.
bool Slide(std::int16_t& offsetX, std::int16_t& offsetY, int by) {
    offsetX = Towards0(offsetX, by);
    offsetY = Towards0(offsetY, by);
    return offsetX == 0 && offsetY == 0;
}

} // namespace

bool AdvancePlayerStep(ClientState& state, int index) {
    PlayerRecord* p = state.player(index);
    if (!p)
        return false;
    const int s = state.PlayerMoveStep(index);
    const bool local = index == state.LocalPlayer;

    if (p->SP < RunLeaveSP && p->MoveMode == MoveRunning)
        p->MoveMode = MoveWalking;

    // Every started step finishes: a walk without stamina still walks, and so does a mode
    // this client does not know.
    if (p->MoveMode != MoveStanding && p->MoveMode != MoveRunning) {
        if (Slide(p->OffsetX, p->OffsetY, WalkPixels * s))
            p->MoveMode = MoveStanding;
    }

    const bool wasRunning = p->MoveMode == MoveRunning;
    if (wasRunning) {
        if (p->MaxSP >= RunMinMaxSP && p->SP > 0) {
            if (Slide(p->OffsetX, p->OffsetY, RunPixels * s)) {
                p->MoveMode = MoveStanding;
                if (local && p->SP > 0)
                    state.SetPlayerSP(index, state.GetPlayerSP(index) - RunCostSP);
            }
        } else if (Slide(p->OffsetX, p->OffsetY, WalkPixels * s)) {
            // Too little stamina to run: the step ends at the walking rate, uncharged.
            p->MoveMode = MoveStanding;
        }
    }
    return local && wasRunning;
}

void AdvanceNpcStep(ClientState& state, int slot) {
    MapNpcSlot* n = state.MapNpcs.at(slot);
    if (!n || n->MoveMode == MoveStanding)
        return;
    // NPCs only walk; a running mode from the server walks too rather than stalling.
    if (Slide(n->OffsetX, n->OffsetY, WalkPixels))
        n->MoveMode = MoveStanding;
}

} // namespace halvora
