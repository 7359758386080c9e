#pragma once
// The game's numbers in one place: vitals, the level curve, damage with its critical hits and
// blocks, regeneration, cool-downs and movement timing. Pure functions of a character and the
// world, so they are easy to read, test and tune.
#include "character.h"
#include "world.h"
#include <QString>

namespace halvora::server::rules {

// Movement: a walking step takes this long on the client, a running one half of it; worn
// moving-speed items divide both by MoveFactor.
inline constexpr qint64 WalkStepMs = 400;
inline constexpr qint64 RunStepMs = 200;
inline constexpr int RunMinSp = 5; // stamina needed to run a step
int MoveFactor(const Character& c, const World& w);

// The world's clock: NPCs act, items come back and vitals regenerate on its ticks.
inline constexpr qint64 WorldTickMs = 250;

// Melee and casting share one cool-down (the client's own is a second; a little slack for
// timer jitter).
inline constexpr qint64 ActionCooldownMs = 900;

// Levels.
inline constexpr int MaxLevel = 99;
inline constexpr int PointsPerLevel = 3;
inline constexpr int MaxStat = 255;
qint64 ExpForNextLevel(int level); // total experience at which `level` becomes level + 1
int ExpToNextLevel(const Character& c);

// Maxima of the vitals.
int MaxHp(const Character& c, const ClassRecord& cls);
int MaxMp(const Character& c, const ClassRecord& cls);
int MaxSp(const Character& c, const ClassRecord& cls);

// Regeneration every RegenMs: a share of each maximum, at least 1.
inline constexpr qint64 RegenMs = 2000;
int RegenHp(int max);
int RegenMp(int max);
int RegenSp(int max);

// Statistics with the bonuses of worn items, in the order strength, defense, speed, magic.
struct Stats {
    int str = 0, def = 0, speed = 0, magi = 0;
};
Stats EffectiveStats(const Character& c, const World& w);
// The strength of the worn weapon, and the sum of the strengths of the other worn pieces.
int WeaponPower(const Character& c, const World& w);
int ArmourPower(const Character& c, const World& w);

// Chances in percent, as the statistics panel shows them.
int CriticalChance(int speed);
int BlockChance(int def);

// One blow. `roll` and the two chance rolls are 0..99 and come from the caller's generator.
struct Blow {
    int damage = 0;
    bool critical = false;
    bool blocked = false;
};
Blow Strike(int attack, int defence, int critChance, int blockChance, int spreadRoll, int critRoll,
            int blockRoll);

// Player and NPC attack and defence values.
int PlayerAttack(const Character& c, const World& w);
int PlayerDefence(const Character& c, const World& w);
inline int NpcAttack(const NpcRecord& n) {
    return n.Str * 2;
}
inline int NpcDefence(const NpcRecord& n) {
    return n.Def;
}
// How long an NPC waits between blows, and between chasing steps.
qint64 NpcAttackMs(const NpcRecord& n);
qint64 NpcStepMs(const NpcRecord& n);
// How far an NPC that attacks on sight sees (its Range, at least 1).
int NpcSight(const NpcRecord& n);
inline constexpr qint64 NpcMinRespawnMs = 5000;

// Spells.
int ManaCost(const SpellRecord& s);
int SpellPower(const SpellRecord& s, int magi); // amount a vital spell adds or takes
inline constexpr int SpellRange = 5;            // tiles ahead a harmful spell reaches

// Equipment wear: a landed blow costs the weapon one point, a blow taken one point of one
// worn piece.
inline constexpr int WearPerUse = 1;
// Repair price in currency for the missing durability of an item.
int RepairPrice(const ItemRecord& it, int durability);

// Death: the share of the experience gathered towards the next level that is lost.
inline constexpr int DeathExpLossPercent = 10;
// A player-killer stays marked this long.
inline constexpr qint64 PlayerKillerMs = 10 * 60 * 1000;
// Items dropped on a map (not those of item tiles) vanish after this long.
inline constexpr qint64 DroppedItemMs = 3 * 60 * 1000;

} // namespace halvora::server::rules
