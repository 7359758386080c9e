#pragma once
// The background tunes as standard MIDI files (type 1): town, field, forest, dungeon, battle.
#include <cstdint>
#include <vector>

namespace art {

std::vector<std::vector<std::uint8_t>> ComposeMusic();

} // namespace art
