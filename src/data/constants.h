#pragma once
// Table bounds, geometry and the code tables with their captions.
#include <array>
#include <cstdint>
#include <string_view>

namespace halvora {

inline constexpr int PlayerCapacity = 70;
inline constexpr int ItemCapacity = 1000;
inline constexpr int NpcCapacity = 1000;
inline constexpr int ShopCapacity = 255;
inline constexpr int SpellCapacity = 500;
inline constexpr int InventorySize = 50;
inline constexpr int SpellListSize = 20;
inline constexpr int EquipmentSlotCount = 10;
inline constexpr int MapItemCapacity = 20;
inline constexpr int MapNpcCapacity = 5;
inline constexpr int TradeLineCount = 8;
inline constexpr int NpcDropCount = 5;
inline constexpr int MapColumns = 16;
inline constexpr int MapRows = 12;
inline constexpr int MapTileCount = MapColumns * MapRows;
inline constexpr int TilePixels = 32;
inline constexpr int ScreenWidth = MapColumns * TilePixels; // 512
inline constexpr int ScreenHeight = MapRows * TilePixels;   // 384
inline constexpr int NameLength = 20;
inline constexpr int SayLength = 100;

inline constexpr char FieldSeparator = '\0';
inline constexpr char MessageTerminator = '\xED'; // code 237

// The program's own version, sent with "login".
inline constexpr int VersionMajor = 4;
inline constexpr int VersionMinor = 1;
inline constexpr int VersionRevision = 5;

// Access level of a player: 0 is an ordinary player, 1..4 are staff ranks with growing rights.
inline constexpr int AccessPlayer = 0;
inline constexpr int HighestAccessLevel = 4;

enum Direction : std::uint8_t { DirUp = 0, DirDown = 1, DirLeft = 2, DirRight = 3 };

enum MoveMode : std::uint8_t { MoveStanding = 0, MoveWalking = 1, MoveRunning = 2 };

enum TileAttribute : std::uint8_t {
    TileNone = 0,
    TileBlocked = 1,
    TileWarp = 2,
    TileItem = 3,
    TileNpcAvoid = 4,
    TileKey = 5,
    TileKeyOpen = 6,
    TileHeal = 7,
    TileKill = 8,
};

enum ItemKind : std::uint8_t {
    ItemNone = 0,
    ItemWeapon = 1,
    ItemArmor = 2,
    ItemHelmet = 3,
    ItemShield = 4,
    ItemPotionAddHP = 5,
    ItemPotionAddMP = 6,
    ItemPotionAddSP = 7,
    ItemPotionSubHP = 8,
    ItemPotionSubMP = 9,
    ItemPotionSubSP = 10,
    ItemKey = 11,
    ItemCurrency = 12,
    ItemSpell = 13,
    ItemBoots = 14,
    ItemGloves = 15,
    ItemLegs = 16,
    ItemWristband = 17,
    ItemRing = 18,
    ItemNecklace = 19,
};

inline constexpr bool IsEquipmentKind(int kind) {
    return (kind >= ItemWeapon && kind <= ItemShield) ||
           (kind >= ItemBoots && kind <= ItemNecklace);
}
inline constexpr bool IsPotionKind(int kind) {
    return kind >= ItemPotionAddHP && kind <= ItemPotionSubSP;
}

enum BonusStat : std::int16_t {
    BonusNone = 0,
    BonusStrength = 1,
    BonusDefense = 2,
    BonusSpeed = 3,
    BonusMagic = 4,
    BonusMovingSpeed = 5, // any value of 5 or more counts as moving speed
};

enum NpcBehavior : std::uint8_t {
    NpcAttackOnSight = 0,
    NpcAttackWhenAttacked = 1,
    NpcFriendly = 2,
    NpcShopKeeper = 3,
    NpcGuard = 4,
};

enum SpellKind : std::uint8_t {
    SpellAddHP = 0,
    SpellAddMP = 1,
    SpellAddSP = 2,
    SpellSubHP = 3,
    SpellSubMP = 4,
    SpellSubSP = 5,
    SpellGiveItem = 6,
};

enum MapMoral : std::uint8_t { MoralNone = 0, MoralSafeZone = 1, MoralArena = 2, MoralWar = 3 };

// Equipment slots in the order the worn-equipment message lists them.
enum EquipmentSlot : int {
    EquipArmor = 0,
    EquipWeapon,
    EquipHelmet,
    EquipShield,
    EquipBoots,
    EquipGloves,
    EquipLegs,
    EquipWristband,
    EquipRing,
    EquipNecklace,
};

// Captions, in the order the editors and lists show them.
inline constexpr std::array<std::string_view, 4> MoralCaptions = {"None", "Safe Zone", "Arena",
                                                                  "War"};
inline constexpr std::array<std::string_view, 9> TileAttributeCaptions = {
    "None", "Blocked", "Warp", "Item", "Npc Avoid", "Key", "Key Open", "Heal", "Death (Kill)"};
inline constexpr std::array<std::string_view, 20> ItemKindCaptions = {
    "None",          "Weapon",        "Armor",         "Helmet",        "Shield",
    "Potion Add HP", "Potion Add MP", "Potion Add SP", "Potion Sub HP", "Potion Sub MP",
    "Potion Sub SP", "Key",           "Currency",      "Spell",         "Boots",
    "Gloves",        "Legs",          "Wristband",     "Ring",          "Necklace"};
inline constexpr std::array<std::string_view, 6> BonusStatCaptions = {
    "None", "Strength", "Defense", "Speed", "Magic", "Moving Speed"};
inline constexpr std::array<std::string_view, 5> NpcBehaviorCaptions = {
    "Attack on sight", "Attack when attacked", "Friendly", "Shop keeper", "Guard"};
inline constexpr std::array<std::string_view, 7> SpellKindCaptions = {
    "Add HP", "Add MP", "Add SP", "Sub HP", "Sub MP", "Sub SP", "Give Item"};
inline constexpr std::array<std::string_view, 10> EquipmentSlotCaptions = {
    "Armor",  "Weapon", "Helmet",    "Shield", "Boots",
    "Gloves", "Legs",   "Wristband", "Ring",   "Necklace"};

// Tile step of a direction; other codes do not move.
struct DirectionStep {
    int dx;
    int dy;
};
inline constexpr DirectionStep StepOf(int dir) {
    switch (dir) {
    case DirUp:
        return {0, -1};
    case DirDown:
        return {0, 1};
    case DirLeft:
        return {-1, 0};
    case DirRight:
        return {1, 0};
    default:
        return {0, 0};
    }
}
// Pixel offset a figure starts a step from: one tile back against the direction of the move,
// so the slide ends on the new tile (up starts at OffsetY +32).
inline constexpr DirectionStep StartOffsetOf(int dir) {
    const DirectionStep s = StepOf(dir);
    return {-s.dx * TilePixels, -s.dy * TilePixels};
}

} // namespace halvora
