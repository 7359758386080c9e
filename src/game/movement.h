#pragma once
// The per-pass slide of a step: a figure's pixel offset shrinks towards 0, then it stands.
#include <cstdint>

namespace halvora {

class ClientState;

inline constexpr int WalkPixels = 4; // per pass, times the player's step factor
inline constexpr int RunPixels = 8;
inline constexpr int RunMinMaxSP = 15; // running needs at least this much maximum stamina
inline constexpr int RunLeaveSP = 5;   // below this a run turns into a walk
inline constexpr int RunCostSP = 2;    // charged to the local player per tile run

// Advances player `index` by one pass. Returns true when the local player was running, so
// the stamina display must be refreshed.
bool AdvancePlayerStep(ClientState& state, int index);
// Advances NPC slot 1..5 by one pass.
void AdvanceNpcStep(ClientState& state, int slot);

} // namespace halvora
