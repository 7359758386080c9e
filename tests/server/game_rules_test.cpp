// The game rules driven directly, without sockets, on a clock the test sets: fighting, death,
// items, spells, training, shops, the player-killer mark, the staff levels and the steps refused
// for pace.
#include "game_rig.h"
#include "proving_ground.h"

using namespace halvora::test;
using halvora::server::rules::ActionCooldownMs;

namespace {

class GameRules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteProvingGround(rig.dir.path()));
        rig.settings.spawnNpcs = true;
        rig.settings.newCharacterDropMinutes = 0; // the hold on new characters has its own test
        ASSERT_TRUE(rig.open());
        a = rig.enter("Aria");
        ASSERT_GT(a, 0);
    }

    // Attacks the dummy (to the right) once the cool-down allows, until it dies; the number of
    // blows, 0 if it never did.
    int killDummy() {
        rig.request(a, "playerdir", {"3"});
        for (int blow = 1; blow <= 12; ++blow) {
            rig.request(a, "attack");
            for (const Fields& f : rig.out.sent[a])
                if (f.value(0) == "npcdead")
                    return blow;
            rig.pass(ActionCooldownMs);
        }
        return 0;
    }

    GameRig rig;
    int a = 0;
};

} // namespace

TEST_F(GameRules, FightingToAKillGivesExperienceALevelADropAndARespawn) {
    rig.drop(a);
    rig.request(a, "playerdir", {"3"});
    rig.request(a, "attack");
    EXPECT_FALSE(rig.notice(a, "You hit the Dummy").isEmpty());
    rig.drop(a);
    const int blows = killDummy();
    ASSERT_GT(blows, 0);
    bool struckBack = false;
    for (const Fields& f : rig.out.sent[a])
        struckBack = struckBack || f.value(0) == "npcattack";
    EXPECT_TRUE(struckBack); // it fought back between the blows
    const Fields drop = rig.next(a, "spawnitem");
    EXPECT_EQ(drop.value(2), "6"); // the ruby, on the dummy's tile
    EXPECT_EQ(drop.value(5), "2");
    EXPECT_EQ(drop.value(6), "5");
    EXPECT_FALSE(rig.notice(a, "You reached level 2").isEmpty());
    EXPECT_EQ(rig.next(a, "picrstats").value(1), "2"); // 30 experience: level 2
    rig.drop(a);
    rig.pass(halvora::server::rules::NpcMinRespawnMs - 500);
    EXPECT_TRUE(rig.next(a, "spawnnpc").isEmpty()); // not before its time
    rig.pass(60'000);
    const Fields back = rig.next(a, "spawnnpc");
    EXPECT_EQ(back.value(1), "1");
    EXPECT_EQ(back.value(2), "1");
}

TEST_F(GameRules, DeathOnAKillTileRespawnsAtTheBootPositionWithFullVitals) {
    rig.request(a, "USEITEM", {QByteArray::number(Poison)}); // lower stamina a little first
    rig.drop(a);
    rig.pass(400);
    rig.request(a, "playermove", {"2", "1"}); // left onto the death tile
    EXPECT_FALSE(rig.notice(a, "You have died").isEmpty());
    EXPECT_EQ(rig.next(a, "checkformap").value(1), "1");
    const auto& p = *rig.game->player(a);
    EXPECT_EQ(p.ch.x, 1);
    EXPECT_EQ(p.ch.y, 5);
    EXPECT_EQ(p.ch.hp, p.maxHp);
    EXPECT_EQ(p.ch.sp, p.maxSp);
}

TEST_F(GameRules, EachItemKindIsUsed) {
    for (const ItemUse& c : ItemUses) {
        SCOPED_TRACE(c.says);
        rig.drop(a);
        rig.request(a, "USEITEM", {QByteArray::number(c.slot)});
        const std::deque<Fields> got = rig.out.sent[a];
        EXPECT_FALSE(rig.notice(a, c.says).isEmpty());
        if (c.message) {
            EXPECT_TRUE(std::any_of(got.begin(), got.end(),
                                    [&](const Fields& f) { return f.value(0) == c.message; }));
        }
    }
    // The ring sits in the ring slot (ninth of the worn list); the sword came off again.
    const auto& worn = rig.game->player(a)->ch.worn;
    EXPECT_EQ(worn[8], Ring);
    EXPECT_EQ(worn[1], 0);
    // The key stayed in the lock and the door stays open a while: down through it.
    rig.pass(400);
    rig.drop(a);
    rig.request(a, "playermove", {"1", "1"});
    EXPECT_TRUE(rig.next(a, "playerxy").isEmpty());
    EXPECT_EQ(rig.game->player(a)->ch.y, 6);
}

TEST_F(GameRules, DroppingCurrencySplitsItAndAWeaponWearsOutAndBreaks) {
    rig.drop(a);
    rig.request(a, "MAPDROPITEM", {QByteArray::number(Gold), "15"});
    const Fields dropped = rig.next(a, "spawnitem");
    EXPECT_EQ(dropped.value(2), "1");
    EXPECT_EQ(dropped.value(3), "15");
    const Fields left = rig.next(a, "playerinvupdate");
    EXPECT_EQ(left.value(1), QByteArray::number(Gold));
    EXPECT_EQ(left.value(3), "25");
    rig.request(a, "MAPDROPITEM", {"50", "1"});
    EXPECT_FALSE(rig.notice(a, "There is no item in that slot").isEmpty());

    rig.request(a, "USEITEM", {QByteArray::number(Twig)});
    rig.request(a, "playerdir", {"3"});
    rig.drop(a);
    rig.request(a, "attack");
    EXPECT_FALSE(rig.notice(a, "Your Twig broke!").isEmpty());
    EXPECT_EQ(rig.game->player(a)->ch.worn[1], 0);
}

TEST_F(GameRules, SpellsNeedTheirLevelClassManaAndTheCoolDown) {
    for (Slot s : {Heal, Zap, Baking})
        rig.request(a, "USEITEM", {QByteArray::number(s)});
    rig.drop(a);
    rig.request(a, "spells");
    const Fields list = rig.next(a, "spells");
    ASSERT_EQ(list.size(), 21);
    EXPECT_EQ(list.mid(1, 4), (Fields{"1", "2", "4", "0"}));
    struct Case {
        const char* entry;
        const char* says;
        qint64 waitMs; // before the cast
    };
    // Heal costs 10 of the 25 mana, Bake 15: nothing is left for a third.
    const Case cases[] = {
        {"2", "You must be level 5 to cast Zap", 0},
        {"1", "You cast Heal and regain 10 hit points", 0},
        {"1", "You are not ready to cast again", ActionCooldownMs - 250},
        {"3", "You cast Bake and receive 2 Ruby", 250},
        {"1", "You need 10 mana to cast Heal", ActionCooldownMs},
        {"4", "There is no spell in that slot", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        rig.clock.ms += c.waitMs; // without the world timer: no mana comes back meanwhile
        rig.request(a, "cast", {c.entry});
        EXPECT_FALSE(rig.notice(a, c.says).isEmpty());
    }
}

TEST_F(GameRules, TrainingSpendsThePointsOfALevel) {
    rig.request(a, "usestatpoint", {"0"});
    EXPECT_FALSE(rig.notice(a, "You have no statistic points to spend").isEmpty());
    ASSERT_GT(killDummy(), 0);
    ASSERT_FALSE(rig.notice(a, "You reached level 2! You have 3").isEmpty());
    // Codes follow the training list: strength, defense, magic, speed; picrstats lists
    // strength, defense, magic, speed in fields 3 to 6.
    struct Case {
        const char* code;
        int field;
        const char* value;
    };
    const Case cases[] = {{"0", 3, "6"}, {"1", 4, "1"}, {"2", 5, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        rig.drop(a);
        rig.request(a, "usestatpoint", {c.code});
        EXPECT_EQ(rig.next(a, "picrstats").value(c.field), c.value);
    }
    rig.drop(a);
    rig.request(a, "usestatpoint", {"3"});
    EXPECT_FALSE(rig.notice(a, "You have no statistic points to spend").isEmpty());
    EXPECT_EQ(rig.game->player(a)->ch.speed, 0);
    rig.drop(a);
    rig.request(a, "usestatpoint", {"4"}); // no such code: dropped
    EXPECT_TRUE(rig.out.sent[a].empty());
}

TEST_F(GameRules, TradeUsesTheRowOfOfferedLinesAndRepairsCost) {
    rig.drop(a);
    rig.request(a, "trade");
    EXPECT_FALSE(rig.notice(a, "Test Shop: Hello there.").isEmpty());
    const Fields trade = rig.next(a, "trade");
    ASSERT_EQ(trade.size(), 35);
    EXPECT_EQ(trade.mid(1, 6), (Fields{"1", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(trade.mid(7, 4), (Fields{"1", "10", "2", "1"}));
    // Row 1 of the client's list is line 2: the first line is empty and not listed.
    struct Case {
        const char* row;
        const char* says;
    };
    const Case cases[] = {
        {"1", "You trade 10 Gold for 1 Red Potion"},
        {"2", "You trade 5 Gold for 1 Ruby"},
        {"3", "That trade is not offered here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        rig.request(a, "traderequest", {c.row});
        EXPECT_FALSE(rig.notice(a, c.says).isEmpty());
    }
    EXPECT_EQ(rig.game->player(a)->ch.inventory[Gold].Value, 25);
    // A sword worn in a fight comes back to full for a price.
    rig.request(a, "USEITEM", {QByteArray::number(Sword)});
    ASSERT_GT(killDummy(), 0);
    ASSERT_LT(rig.game->player(a)->ch.inventory[Sword].Durability, 100);
    rig.drop(a);
    rig.request(a, "fixitem", {QByteArray::number(Sword)});
    EXPECT_FALSE(rig.notice(a, "Your Sword is repaired for").isEmpty());
    EXPECT_EQ(rig.game->player(a)->ch.inventory[Sword].Durability, 100);
    rig.request(a, "fixitem", {QByteArray::number(Sword)});
    EXPECT_FALSE(rig.notice(a, "The Sword is as good as new").isEmpty());
    rig.request(a, "fixitem", {QByteArray::number(Ring)});
    EXPECT_FALSE(rig.notice(a, "The Ring cannot be repaired").isEmpty());
}

TEST_F(GameRules, AttackingAPeacefulPlayerMarksAPlayerKillerUntilItWearsOff) {
    const int b = rig.enter("Brand"); // placed above Aria, at (1,4)
    ASSERT_GT(b, 0);
    rig.drop(a);
    rig.drop(b);
    const auto markOf = [&](int slot) { // field 9 of the last "playerdata" about the slot
        Fields last;
        for (const Fields& f : rig.out.sent[b])
            if (f.value(0) == "playerdata" && f.value(1).toInt() == slot)
                last = f;
        return last.value(9);
    };
    rig.request(a, "playerdir", {"0"});
    rig.request(a, "attack");
    EXPECT_EQ(markOf(a), "1");
    EXPECT_FALSE(rig.notice(b, "Aria hits you for").isEmpty());
    EXPECT_FALSE(rig.notice(a, "marked as a player-killer").isEmpty());
    rig.out.sent[b].clear();
    rig.game->saveAll(); // the mark is stored with the time it has left
    EXPECT_GT(rig.db.loadCharacter(rig.game->player(a)->ch.accountId, 1)->pkUntil, 0);
    rig.pass(halvora::server::rules::PlayerKillerMs - 1000);
    EXPECT_EQ(markOf(a), "");
    rig.pass(2000);
    EXPECT_EQ(markOf(a), "0"); // worn off: everyone is told
}

TEST_F(GameRules, EveryStaffRequestAtItsLevelAndOneBelow) {
    int staff[5] = {};
    const char* names[] = {"Zed", "Una", "Duo", "Tri", "Quad"};
    for (int level = 0; level <= 4; ++level)
        ASSERT_GT(staff[level] = rig.enter(names[level], level), 0);
    struct Case {
        const char* request;
        QList<QByteArrayView> fields;
        int level;          // the lowest level allowed
        const char* answer; // a part of the answering line
    };
    const Case cases[] = {
        {"REQUESTLOCATION", {}, 2, "You are on Proving Ground (map 1) at "},
        {"SETSPRITE", {"3"}, 2, "Your sprite is now 3."},
        {"SETMOTD", {"Be kind"}, 2, "The message of the day is now: Be kind"},
        {"mapreport", {}, 2, "The world has "},
        {"BANLIST", {}, 2, "The ban list is empty"},
        {"BANDESTROY", {}, 3, "You cleared the ban list (0 bans lifted)."},
        {"SETACCESS", {"Zed", "1"}, 4, "Zed's staff level is now 1."},
        {"SAVEITEM", {"1"}, 3, "Item 1 was not saved: a field of it is malformed."},
        {"GmTime", {"1"}, 4, "You turned the day into night."},
        {"MAPRESPAWN", {}, 2, "You respawned Proving Ground (map 1)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const int below = staff[c.level - 1], at = staff[c.level];
        rig.drop(below);
        rig.request(below, c.request, c.fields);
        EXPECT_EQ(rig.notice(below, "not authorized"),
                  QByteArray("You are not authorized to carry out that action (staff level ") +
                      QByteArray::number(c.level) + " is needed).");
        rig.drop(at);
        rig.request(at, c.request, c.fields);
        EXPECT_FALSE(rig.notice(at, c.answer).isEmpty());
    }
    EXPECT_EQ(rig.db.value("motd").value_or(QString()), "Be kind"); // stored
    EXPECT_EQ(rig.game->timeOfDay(), 1);
    // Kicking closes the connection of the one kicked.
    rig.request(staff[1], "KICKPLAYER", {"Zed"});
    EXPECT_TRUE(rig.out.closed.count(staff[0]));
}

TEST_F(GameRules, OnlyStepsThatComeTooSoonAreCountedAsRefusedForPace) {
    using halvora::server::rules::WalkStepMs;
    auto& p = *rig.game->player(a);
    const auto& refused = rig.game->paceRefusals();
    // Walks up and down between the start and the tile above it from `start`, a step every
    // `gap` ms, each odd one `late` ms behind; how many steps moved the player.
    const auto walk = [&](qint64 start, int steps, qint64 gap, qint64 late) {
        int moved = 0;
        for (int k = 0; k < steps; ++k) {
            rig.clock.ms = start + k * gap + (k % 2 ? late : 0);
            const int y = p.ch.y;
            rig.request(a, "playermove", {y == 5 ? "0" : "1", "1"});
            moved += p.ch.y != y;
        }
        return moved;
    };
    const qint64 start = rig.clock.ms + WalkStepMs;
    EXPECT_EQ(walk(start, 60, WalkStepMs, 0), 60);
    EXPECT_EQ(walk(start + 60 * WalkStepMs, 60, WalkStepMs, 300), 60); // late, then on time
    // Steps into the wall at once are answered with the position, but not for pacing.
    EXPECT_EQ(walk(start + 120 * WalkStepMs, 1, 0, 0), 1); // up to (1,4)
    rig.drop(a);
    rig.request(a, "playermove", {"0", "1"});
    rig.request(a, "playermove", {"2", "1"});
    EXPECT_EQ(rig.next(a, "playerxy").value(2), "4");
    EXPECT_EQ(p.ch.y, 4);
    EXPECT_EQ(refused.steps, 0);
    // 300 ms a step for 30 s: a quarter too fast; all but about a step of it is refused.
    const int moved = walk(start + 121 * WalkStepMs, 100, 300, 0);
    EXPECT_LE(moved, 30'000 / WalkStepMs + 2);
    EXPECT_EQ(refused.steps, 100 - moved);
    EXPECT_EQ(refused.crossings, 0);
}
