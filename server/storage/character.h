#pragma once
// A character as the server keeps and stores it.
#include "data/constants.h"
#include "data/records.h"
#include <QString>
#include <array>
#include <cstdint>

namespace halvora::server {

struct Character {
    qint64 id = 0;
    qint64 accountId = 0;
    int slot = 0; // 1..3 on the account
    QString name;
    int classIndex = 0;
    int sex = 0; // 0 male, 1 female
    int sprite = 0;
    int level = 1;
    qint64 exp = 0;
    int str = 0, def = 0, speed = 0, magi = 0;
    int statPoints = 0;
    int hp = 0, mp = 0, sp = 0;
    int map = 1, x = 0, y = 0, dir = DirDown;
    std::array<InventorySlot, InventorySize + 1> inventory{}; // 1..50
    std::array<int, EquipmentSlotCount> worn{};               // inventory slot per equipment slot
    std::array<int, SpellListSize + 1> spells{};              // 1..20
    qint64 pkUntil = 0; // seconds since the epoch when the player-killer mark wears off; 0: none
    qint64 playedSeconds = 0; // time spent in the game, all visits together

    bool operator==(const Character&) const = default;
};

// What the character list shows of a slot.
struct CharacterSummary {
    QString name;
    int classIndex = 0;
    int level = 0;
};

// Compact text forms of the lists, as stored: "slot:item:value:durability ..." for the
// inventory (empty slots left out), "a b c ..." for worn slots and spells. Decoding ignores
// entries that are malformed or out of range.
QString EncodeInventory(const Character& c);
void DecodeInventory(const QString& text, Character& c);
QString EncodeNumbers(const int* values, int count);
void DecodeNumbers(const QString& text, int* values, int count, int lo, int hi);

} // namespace halvora::server
