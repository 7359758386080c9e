// The game's numbers: blows, chances and the level curve.
#include "rules.h"
#include <gtest/gtest.h>

using namespace halvora::server;

TEST(RuleNumbers, BlowsCriticalHitsAndBlocks) {
    struct Case {
        int attack, defence, crit, block, spread, critRoll, blockRoll;
        int damage;
        bool critical, blocked;
    };
    const Case cases[] = {
        {20, 0, 0, 0, 0, 99, 99, 10, false, false},   // half the attack at the lowest roll
        {20, 0, 0, 0, 99, 99, 99, 20, false, false},  // all of it at the highest
        {20, 10, 0, 0, 99, 99, 99, 15, false, false}, // less half the defence
        {2, 50, 0, 0, 99, 99, 99, 1, false, false},   // never below one
        {20, 0, 10, 0, 99, 5, 99, 31, true, false},   // a critical hit: one and a half, plus one
        {20, 0, 10, 30, 99, 5, 29, 0, false, true},   // a block stops everything
    };
    for (const Case& c : cases) {
        const rules::Blow b =
            rules::Strike(c.attack, c.defence, c.crit, c.block, c.spread, c.critRoll, c.blockRoll);
        EXPECT_EQ(b.damage, c.damage) << c.attack << " " << c.defence;
        EXPECT_EQ(b.critical, c.critical);
        EXPECT_EQ(b.blocked, c.blocked);
    }
    EXPECT_EQ(rules::CriticalChance(9), 4);
    EXPECT_EQ(rules::CriticalChance(250), 50);
    EXPECT_EQ(rules::BlockChance(9), 3);
    EXPECT_EQ(rules::BlockChance(250), 40);
}

TEST(RuleNumbers, LevelCurve) {
    Character c;
    c.level = 1;
    EXPECT_EQ(rules::ExpToNextLevel(c), 25);
    c.level = 3;
    c.exp = 200;
    EXPECT_EQ(rules::ExpToNextLevel(c), 25); // 225 reaches level 4
    c.level = rules::MaxLevel;
    EXPECT_EQ(rules::ExpToNextLevel(c), 0);
}
