/*
 * Registers no people, creature or item sprites and composes no music: every function here does
 * nothing.
 */
#include "catalogue.h"
#include "music.h"
namespace art {





void AddPeopleSprites(Drawers&) {}
void AddCreatureSprites(Drawers&) {}
void AddGearItems(Drawers&) {}
void AddOtherItems(Drawers&) {}
std::vector<std::vector<std::uint8_t>> ComposeMusic() { return {}; }
}
