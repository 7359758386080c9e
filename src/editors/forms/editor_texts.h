/*
 * Holds every caption and message string the editors show, as constants in one namespace. Several
 * strings are templates: CannotTravel takes the field caption, MustBeNumber takes caption, low and
 * high bounds, and DropChanceOf takes the drop's line number. Some strings carry their own spaces
 * because text is appended to them or placed around them.
 */
#pragma once
// The editors' captions and messages, each written once.
#include <array>
#include <string_view>

namespace halvora::edtext {

inline constexpr const char* ItemEditorCaption = "Item Editor";
inline constexpr const char* NpcEditorCaption = "Npc Editor";
inline constexpr const char* SpellEditorCaption = "Spell Editor";
inline constexpr const char* ShopEditorCaption = "Shop Editor";
inline constexpr const char* Ok = "Ok";
inline constexpr const char* Cancel = "Cancel";
inline constexpr const char* Name = "Name";
inline constexpr const char* IndexFilter = "Filter";
inline constexpr const char* IndexFilterHint = "number or name";

// Item editor.
inline constexpr const char* Pic = "Pic";
inline constexpr const char* ItemType = "Type";
inline constexpr const char* EquipmentData = "Equipment Data";
inline constexpr const char* Durability = "Durability";
inline constexpr const char* Strength = "Strength";
// Shown next to the item editor's chkDUR box.
inline constexpr const char* Invulnerable = "Invulnrable (Infinite Durability)";
inline constexpr const char* BonusData = "Bonus Data";
inline constexpr const char* BonusStat = "Bonus Stat";
inline constexpr const char* BonusAmount = "Bonus Amount";
inline constexpr const char* VitalsData = "Vitals Data";
inline constexpr const char* VitalMod = "Vital Mod";
inline constexpr const char* SpellData = "Spell Data";
inline constexpr const char* Num = "Num";
// Item editor text about changes to the bonus stat.
inline constexpr const char* BonusNote =
    "Note: For a successful change of the \"Bonus Stat\" the client must be restarted after the "
    "item with the bonus is edited. A server restart is recommended after all changes in the "
    "\"Bonus Stat\".";
// What the amount shows once "Moving Speed" is chosen.
inline constexpr const char* MovingSpeedAmount = "0";

// NPC editor.
inline constexpr const char* Sprite = "Sprite";
inline constexpr const char* Behavior = "Behavior";
inline constexpr const char* Range = "Range";
inline constexpr const char* Say = "Say";
inline constexpr const char* SpawnRate = "Spawn Rate (in seconds)";
inline constexpr const char* DropChance = "Drop Item Chance 1 out of";
inline constexpr const char* DropItem = "Item";
inline constexpr const char* Value = "Value";
inline constexpr const char* Drops = "Drops";
inline constexpr const char* DropChanceOf = "The chance of drop %1";
inline constexpr const char* Stats = "Statistics";
// Pairs a stat's scroll-bar and value-label object names with its caption.
struct NpcStatCaption {
    const char* bar;
    const char* label;
    const char* caption;
};
// The order matches the stats array in npc_form.cpp: entries 4 and 5, Start HP and Exp Given, use
// the wider points range, and the rest use the byte range.
inline constexpr std::array<NpcStatCaption, 6> NpcStatCaptions = {{
    {"scrlSTR", "lblSTR", "STR"},
    {"scrlDEF", "lblDEF", "DEF"},
    {"scrlSPEED", "lblSPEED", "SPD"},
    {"scrlMAGI", "lblMAGI", "MAGI"},
    {"scrlHP", "lblStartHP", "Start HP"},
    {"scrlExp", "lblExpGiven", "Exp Given"},
}};

// Spell editor.
inline constexpr const char* AllClasses = "All Classes";
inline constexpr const char* ClassRequired = "Class";
inline constexpr const char* Level = "Level";
inline constexpr const char* GiveItem = "Give Item";
// "Give Item " and the item's name.
inline constexpr const char* GiveItemPrefix = "Give Item ";

// Shop editor.
inline constexpr const char* JoinSay = "Join Say";
inline constexpr const char* LeaveSay = "Leave Say";
inline constexpr const char* FixesItems = "Fixes Items";
inline constexpr const char* TradeLines = "Trade lines";
inline constexpr const char* ItemGive = "Item Give";
inline constexpr const char* ItemGet = "Item Get";
// The trailing space lets the text that names the thing being updated follow.
inline constexpr const char* Update = "Update ";
inline constexpr const char* NoItem = "None";
inline constexpr const char* EmptyTradeSlot = "Empty Trade Slot";
// Spaced on both sides so it sits between the given and the received item.
inline constexpr const char* TradeFor = " for ";
inline constexpr const char* TradeValueStart = "1";

// Refusals: the editor stays open with the value as typed.
inline constexpr const char* MustBeNumber = "%1 must be a number from %2 to %3.";
// Filled by CheckText with the field's caption.
inline constexpr const char* CannotTravel =
    "%1 holds a character that cannot be sent to the server.";
inline constexpr const char* ChooseItemType = "Choose the item's type.";
inline constexpr const char* ChooseBehavior = "Choose the NPC's behaviour.";
inline constexpr const char* ChooseClass = "Choose the class the spell is for.";
inline constexpr const char* ChooseSpellType = "Choose the spell's type.";

} // namespace halvora::edtext
