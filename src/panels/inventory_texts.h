#pragma once
// The texts of the inventory panel and the repair list, made from the client state alone.
#include "data/client_state.h"
#include <QString>

namespace halvora {

// The item in the local player's inventory slot 1..50; nullptr for an empty slot (item number
// outside 1..1000) or a slot outside the inventory.
const ItemRecord* SlotItem(const ClientState& state, int slot);
// The slot's amount (currency).
std::int32_t SlotAmount(const ClientState& state, int slot);
// Whether any of the local player's ten worn fields names the slot.
bool IsSlotWorn(const ClientState& state, int slot);

// Row text of lstInv for slot 1..50.
QString InventoryRowText(const ClientState& state, int slot);
// The description (IName) of slot 1..50; empty for an empty slot.
QString DescribeText(const ClientState& state, int slot);
// Hover text of a grid cell: the name, its bonus and (for currency) the amount.
QString ItemToolTip(const ClientState& state, int slot);
// Row of the repair list: "3: Sword" or "Unused Slot".
QString RepairRowText(const ClientState& state, int slot);

} // namespace halvora
