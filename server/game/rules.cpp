// The game's numbers: vitals, damage, experience, stats.
#include "rules.h"
#include <algorithm>

namespace halvora::server::rules {

namespace {

// Calls f(item definition, equipment slot) for every worn piece that names an item.
template <typename F> void ForEachWorn(const Character& c, const World& w, F f) {
    for (int e = 0; e < EquipmentSlotCount; ++e) {
        const int inv = c.worn[static_cast<std::size_t>(e)];
        // Inventory indices outside 1..InventorySize are skipped, so a slot holding 0 wears
        // nothing and inventory slot 0 is never read.
        if (inv < 1 || inv > InventorySize)
            continue;
        // Worn pieces whose ItemNum the world does not resolve are passed over silently.
        if (const ItemRecord* it = w.item(c.inventory[static_cast<std::size_t>(inv)].ItemNum))
            f(*it, e);
    }
}

} // namespace

int MoveFactor(const Character& c, const World& w) {
    int count = 0;
    ForEachWorn(c, w, [&](const ItemRecord& it, int) {
        // Each worn item whose BonusStat is BonusMovingSpeed or above adds 2. After the clamp,
        // none gives 1, one gives 2, and two or more give 4.
        if (it.BonusStat >= BonusMovingSpeed)
            count += 2;
    });
    return std::clamp(count, 1, 4);
}

qint64 ExpForNextLevel(int level) {
    // Quadratic curve: level 1 needs 25 and level 4 needs 400.
    return 25LL * level * level;
}

int ExpToNextLevel(const Character& c) {
    if (c.level >= MaxLevel)
        return 0;
    // Floored at 0, so experience beyond the threshold never yields a negative remainder.
    return static_cast<int>(std::max<qint64>(0, ExpForNextLevel(c.level) - c.exp));
}

int MaxHp(const Character& c, const ClassRecord& cls) {
    // Only stat points above the class base count. For example, HP 50, level 4 and def 12 against
    // a base of 10 give 50+30+4 = 84.
    return cls.HP + (c.level - 1) * 10 + std::max(0, c.def - cls.Def) * 2;
}
int MaxMp(const Character& c, const ClassRecord& cls) {
    return cls.MP + (c.level - 1) * 5 + std::max(0, c.magi - cls.Magi) * 2;
}
int MaxSp(const Character& c, const ClassRecord& cls) {
    return cls.SP + (c.level - 1) * 5 + std::max(0, c.speed - cls.Speed) * 2;
}

int RegenHp(int max) {
    // Integer division would give 0 below a maximum of 20, so the floor of 1 keeps regeneration
    // moving.
    return std::max(1, max / 20);
}
int RegenMp(int max) {
    return std::max(1, max / 20);
}
int RegenSp(int max) {
    return std::max(1, max / 10);
}

Stats EffectiveStats(const Character& c, const World& w) {
    Stats s{c.str, c.def, c.speed, c.magi};
    ForEachWorn(c, w, [&](const ItemRecord& it, int) {
        switch (it.BonusStat) {
        case BonusStrength:
            s.str += it.BonusAmount;
            break;
        case BonusDefense:
            s.def += it.BonusAmount;
            break;
        case BonusSpeed:
            s.speed += it.BonusAmount;
            break;
        case BonusMagic:
            s.magi += it.BonusAmount;
            break;
        default:
            break;
        }
    });
    // Negative item bonuses can push a stat below zero; each is floored at 0.
    s.str = std::max(0, s.str);
    s.def = std::max(0, s.def);
    s.speed = std::max(0, s.speed);
    s.magi = std::max(0, s.magi);
    return s;
}

int WeaponPower(const Character& c, const World& w) {
    int power = 0;
    ForEachWorn(c, w, [&](const ItemRecord& it, int e) {
        // Only the weapon slot counts, and a negative Arg2 adds nothing.
        if (e == EquipWeapon)
            power += std::max<int>(0, it.Arg2);
    });
    return power;
}

int ArmourPower(const Character& c, const World& w) {
    int power = 0;
    ForEachWorn(c, w, [&](const ItemRecord& it, int e) {
        if (e != EquipWeapon)
            power += std::max<int>(0, it.Arg2);
    });
    return power;
}

int CriticalChance(int speed) {
    return std::clamp(speed / 2, 0, 50);
}
int BlockChance(int def) {
    return std::clamp(def / 3, 0, 40);
}

Blow Strike(int attack, int defence, int critChance, int blockChance, int spreadRoll, int critRoll,
            int blockRoll) {
    Blow b;
    // The block is tested first, so a blocked blow has zero damage and is never critical.
    if (blockRoll < blockChance) {
        b.blocked = true;
        return b;
    }
    // Between half and all of the attack, less half the defence; at least one point.
    const int rolled = attack / 2 + (attack - attack / 2) * std::clamp(spreadRoll, 0, 99) / 99;
    b.damage = std::max(1, rolled - defence / 2);
    if (critRoll < critChance) {
        b.critical = true;
        // 17 becomes 17*3/2+1 = 26.
        b.damage = b.damage * 3 / 2 + 1;
    }
    return b;
}

int PlayerAttack(const Character& c, const World& w) {
    return EffectiveStats(c, w).str + WeaponPower(c, w) * 2 + c.level;
}

int PlayerDefence(const Character& c, const World& w) {
    return EffectiveStats(c, w).def + ArmourPower(c, w);
}

qint64 NpcAttackMs(const NpcRecord& n) {
    // Speed 10 gives 1200 ms; speed 23 or more hits the 700 ms floor.
    return std::max<qint64>(700, 1600 - n.Speed * 40);
}
qint64 NpcStepMs(const NpcRecord& n) {
    return std::max<qint64>(400, 900 - n.Speed * 40);
}
int NpcSight(const NpcRecord& n) {
    return std::max<int>(1, n.Range);
}

int ManaCost(const SpellRecord& s) {
    // With LevelReq 2 and Arg1 20, a non-item spell costs 3+4+10 = 17.
    const int base = s.Kind == SpellGiveItem ? 10 : std::max<int>(0, s.Arg1) / 2;
    return std::max(1, 3 + s.LevelReq * 2 + base);
}

int SpellPower(const SpellRecord& s, int magi) {
    return std::max(1, s.Arg1 + magi / 2);
}

int RepairPrice(const ItemRecord& it, int durability) {
    const int missing = std::max(0, it.Arg1 - durability);
    // Arg1 serves as full durability and Arg2 as the per-point rate; +3 rounds the quarter up.
    // Arg1 50, durability 30 and Arg2 3 give (60+3)/4 = 15.
    return missing == 0 ? 0 : std::max(1, (missing * std::max<int>(1, it.Arg2) + 3) / 4);
}

} // namespace halvora::server::rules
