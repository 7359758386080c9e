/*
 * Declares plain value records for players, items, NPCs, shops, spells, classes and maps, plus
 * per-map slots for items, NPCs and doors. Fields use fixed-width integers and fixed-capacity
 * text; for MapRecord and TileRecord these are the exact widths the map file walker reads and
 * writes. Several arrays carry an unused slot 0 so entries are addressed from 1. Every struct
 * compares all its members with a defaulted ==.
 */
#pragma once
// The records the client mirrors from the server, plus its own animation fields.
#include "constants.h"
#include "fixed_text.h"
#include <array>
#include <cstdint>

namespace halvora {

struct InventorySlot {
    std::int16_t ItemNum = 0;
    std::int32_t Value = 0;
    std::int16_t Durability = 0;
    bool operator==(const InventorySlot&) const = default;
};

struct PlayerRecord {
    Name20 Name;
    std::int32_t Sprite = 0;
    std::uint8_t Access = 0;
    std::uint8_t PlayerKiller = 0;
    double HP = 0;
    double MP = 0;
    double SP = 0;
    std::array<std::int32_t, 4> Stats{};
    std::uint8_t WornArmor = 0;
    std::uint8_t WornWeapon = 0;
    std::uint8_t WornHelmet = 0;
    std::int32_t WornShield = 0; // the one 32-bit worn slot
    std::uint8_t WornBoots = 0;
    std::uint8_t WornGloves = 0;
    std::uint8_t WornLegs = 0;
    std::uint8_t WornWristband = 0;
    std::uint8_t WornRing = 0;
    std::uint8_t WornNecklace = 0;
    std::array<InventorySlot, InventorySize + 1> Inventory{}; // 1..50; 0 unused
    std::array<std::int16_t, SpellListSize + 1> Spells{};     // 1..20; 0 unused
    std::int16_t Map = 0;
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    std::uint8_t Dir = 0;
    std::int32_t PartyPartner = 0;
    double MaxHP = 0;
    double MaxMP = 0;
    double MaxSP = 0;
    // Client-only animation state.
    std::int16_t OffsetX = 0;
    // These fields live only in this client, yet operator== still compares them. Two records with
    // the same server data but different animation state are therefore unequal.
    std::int16_t OffsetY = 0;
    std::uint8_t MoveMode = 0;
    std::uint8_t Attacking = 0;
    std::int32_t AttackStartTick = 0;
    std::int32_t PickUpTick = 0;
    std::int16_t SpellCastPending = 0;

    // Worn slot by equipment slot (storage order: armor, weapon, helmet, shield, ...).
    int worn(EquipmentSlot s) const;
    void setWorn(EquipmentSlot s, int inventorySlot);
    // Name is compared byte by byte over all 20 characters, padding included. So " Bob" and "Bob"
    // differ here even though both trim to "Bob".
    bool operator==(const PlayerRecord&) const = default;
};

struct ItemRecord {
    Name20 Name;
    std::int16_t Pic = 0;
    std::uint8_t Kind = 0;
    std::int16_t Arg1 = 0;
    std::int16_t Arg2 = 0;
    std::int16_t Arg3 = 0;
    std::int16_t Unbreakable = 0;
    std::int16_t BonusStat = 0;
    std::int16_t BonusAmount = 0;
    bool operator==(const ItemRecord&) const = default;
};

struct NpcDrop {
    std::int16_t Chance = 0;
    std::int16_t ItemNum = 0;
    std::int16_t Value = 0;
    bool operator==(const NpcDrop&) const = default;
};

struct NpcRecord {
    Name20 Name;
    // Say100 holds up to 100 Latin-1 characters; longer text is cut when assigned.
    Say100 AttackSay;
    std::int16_t Sprite = 0;
    std::int32_t SpawnSecs = 0;
    std::uint8_t Behavior = 0;
    std::uint8_t Range = 0;
    std::array<NpcDrop, NpcDropCount + 1> Drops{}; // 1..5; 0 unused
    std::uint8_t Str = 0;
    std::uint8_t Def = 0;
    std::uint8_t Speed = 0;
    std::uint8_t Magi = 0;
    std::int16_t StartHP = 0;
    std::int16_t ExpGiven = 0;
    bool operator==(const NpcRecord&) const = default;
};

struct TradeOffer {
    std::int32_t GiveItem = 0;
    std::int32_t GiveValue = 0;
    std::int32_t GetItem = 0;
    std::int32_t GetValue = 0;
    // Empty when either side lacks an item number of at least 1: Give 4 with Get 0 is empty. Zero
    // values alone never make an offer empty.
    bool isEmpty() const { return GiveItem < 1 || GetItem < 1; }
    bool operator==(const TradeOffer&) const = default;
};

struct ShopRecord {
    Name20 Name;
    Say100 JoinSay;
    Say100 LeaveSay;
    std::uint8_t FixesItems = 0;
    std::array<TradeOffer, TradeLineCount + 1> Trades{}; // 1..8; 0 unused
    bool operator==(const ShopRecord&) const = default;
};

struct SpellRecord {
    Name20 Name;
    std::uint8_t ClassReq = 0;
    std::uint8_t LevelReq = 0;
    std::uint8_t Kind = 0;
    std::int16_t Arg1 = 0;
    std::int16_t Arg2 = 0;
    std::int16_t Arg3 = 0;
    bool operator==(const SpellRecord&) const = default;
};

struct ClassRecord {
    Name20 Name;
    std::int16_t MaleSprite = 0;
    std::int16_t FemaleSprite = 0;
    std::uint8_t Str = 0;
    std::uint8_t Def = 0;
    std::uint8_t Speed = 0;
    std::uint8_t Magi = 0;
    std::int32_t HP = 0;
    std::int32_t MP = 0;
    std::int32_t SP = 0;
    bool operator==(const ClassRecord&) const = default;
};

// The widths add up to 15 bytes, the size of each tile in the map file. The map walker's Reader
// takes references of exactly these types, so changing one stops decoding from compiling.
struct TileRecord {
    std::int16_t Ground = 0;
    std::int16_t Mask = 0;
    std::int16_t Anim = 0;
    std::int16_t Fringe = 0;
    std::uint8_t Attribute = 0;
    std::int16_t Arg1 = 0;
    std::int16_t Arg2 = 0;
    std::int16_t Arg3 = 0;
    bool operator==(const TileRecord&) const = default;
};

// The map file's byte order comes from the walker's call order, not from this declaration order,
// even though the two match.
struct MapRecord {
    Name20 Name;
    std::int32_t Revision = 0;
    std::uint8_t Moral = 0;
    std::int16_t Up = 0;
    std::int16_t Down = 0;
    std::int16_t Left = 0;
    std::int16_t Right = 0;
    std::uint8_t Music = 0;
    std::int16_t BootMap = 0;
    std::uint8_t BootX = 0;
    std::uint8_t BootY = 0;
    std::uint8_t Shop = 0;
    std::uint8_t Inside = 0;
    std::array<TileRecord, MapTileCount> Tiles{};        // x varies fastest
    std::array<std::int16_t, MapNpcCapacity + 1> Npcs{}; // 1..5; 0 unused
    std::int32_t Trailer = 0;

    // tile() indexes without testing, so callers check x and y here first.
    static constexpr bool InBounds(int x, int y) {
        return x >= 0 && x < MapColumns && y >= 0 && y < MapRows;
    }
    // Row-major index: the tile at x = 3, y = 2 is Tiles[2 * MapColumns + 3].
    TileRecord& tile(int x, int y) { return Tiles[static_cast<std::size_t>(y * MapColumns + x)]; }
    const TileRecord& tile(int x, int y) const {
        return Tiles[static_cast<std::size_t>(y * MapColumns + x)];
    }
    bool operator==(const MapRecord&) const = default;
};

// Has an InventorySlot's three fields plus the tile position as single bytes, so X and Y range
// from 0 to 255.
struct MapItemSlot {
    std::int16_t ItemNum = 0;
    std::int32_t Value = 0;
    std::int16_t Durability = 0;
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    bool operator==(const MapItemSlot&) const = default;
};

// Uses the same direction, offset, move and attack fields as PlayerRecord's client-only state,
// with the same names and widths.
struct MapNpcSlot {
    std::int16_t NpcNum = 0;
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    std::uint8_t Dir = 0;
    std::int16_t OffsetX = 0;
    std::int16_t OffsetY = 0;
    std::uint8_t MoveMode = 0;
    std::uint8_t Attacking = 0;
    std::int32_t AttackStartTick = 0;
    bool operator==(const MapNpcSlot&) const = default;
};

struct TileDoorState {
    std::uint8_t DoorOpen = 0;
    bool operator==(const TileDoorState&) const = default;
};

} // namespace halvora
