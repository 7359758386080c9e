// The game rules over real TCP: fighting, death, items, spells, training, shops and the
// requests a player's state forbids. Most run in a small proving ground whose one NPC tile and
// fixed start make every step predictable.
#include "test_client.h"
#include <QDir>
#include <QFile>
#include <QThread>

using namespace halvora::test;

namespace {

// One map: the start (1,5) and the tile above it keep NPCs away, the dummy stands at (2,5),
// a key door lies below the start and a death tile to its left.
const char* const ProvingGround = R"(number = 1
name = Proving Ground
moral = None
boot = 1 1 5
shop = 1
npcs = 1 0 0 0 0

legend:
B = ground grass, blocked
a = ground grass, npc_avoid
. = ground grass
D = ground grass, key 5 1
X = ground grass, kill

layout:
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BaBBBBBBBBBBBBBB
Xa.BBBBBBBBBBBBB
BDBBBBBBBBBBBBBB
BaBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
)";

const char* const Items = R"([item 1]
name = Gold
kind = Currency
[item 2]
name = Red Potion
kind = Potion Add HP
arg1 = 10
[item 3]
name = Poison
kind = Potion Sub SP
arg1 = 5
[item 4]
name = Sword
kind = Weapon
arg1 = 100
arg2 = 3
[item 5]
name = Door Key
kind = Key
[item 6]
name = Ruby
kind = None
[item 7]
name = Twig
kind = Weapon
arg1 = 1
arg2 = 1
[item 8]
name = Ring
kind = Ring
unbreakable = 1
bonus_stat = Defense
bonus_amount = 2
[item 9]
name = Scroll of Heal
kind = Spell
arg1 = 1
[item 10]
name = Scroll of Zap
kind = Spell
arg1 = 2
[item 11]
name = Scroll of Fire
kind = Spell
arg1 = 3
[item 12]
name = Scroll of Baking
kind = Spell
arg1 = 4
[item 13]
name = Blue Potion
kind = Potion Add MP
arg1 = 10
)";

// Inventory slots of the starter items, in the order world.txt lists them.
enum Slot { Gold = 1, RedPotion, Poison, Sword, Key, Twig, Ring, Heal, Zap, Fire, Baking, Blue };

void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class Rules : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir d(dir.path());
        // New characters may drop at once here; the hold on new characters is tested by itself.
        Write(d.filePath("server.ini"), "spawn_npcs = 1\nnew_character_drop_minutes = 0\n");
        Write(d.filePath("world/world.txt"), "start = 1 1 5\n"
                                             "starter_item = 1 40\nstarter_item = 2 3\n"
                                             "starter_item = 3 1\nstarter_item = 4 1\n"
                                             "starter_item = 5 1\nstarter_item = 7 1\n"
                                             "starter_item = 8 1\nstarter_item = 9 1\n"
                                             "starter_item = 10 1\nstarter_item = 11 1\n"
                                             "starter_item = 12 1\nstarter_item = 13 2\n");
        Write(d.filePath("world/classes.txt"), "[class 0]\nname = Tester\nmale = warrior_male\n"
                                               "female = warrior_female\nstr = 5\nhp = 100\n"
                                               "mp = 25\nsp = 50\n"
                                               "[class 1]\nname = Mage\nmale = mage_male\n"
                                               "female = mage_female\nhp = 50\nmp = 50\nsp = 50\n");
        Write(d.filePath("world/items.txt"), Items);
        // Twelve hit points take a few blows; it hits back for 1 and always drops a ruby.
        Write(d.filePath("world/npcs.txt"), "[npc 1]\nname = Dummy\nsprite = rat\n"
                                            "behavior = Attack when attacked\nhp = 12\n"
                                            "exp = 30\ndrop = 1 6 1\n");
        Write(d.filePath("world/shops.txt"), "[shop 1]\nname = Test Shop\njoin = Hello there.\n"
                                             "leave = Bye now.\nfixes = 1\n"
                                             "trade = 0 0 0 0\ntrade = 1 10 2 1\n"
                                             "trade = 1 5 6 1\n");
        Write(d.filePath("world/spells.txt"),
              "[spell 1]\nname = Heal\nkind = Add HP\nlevel = 1\narg1 = 10\n"
              "[spell 2]\nname = Zap\nkind = Sub HP\nlevel = 5\narg1 = 10\n"
              "[spell 3]\nname = Fire\nclass = 2\nkind = Sub HP\nlevel = 1\narg1 = 10\n"
              "[spell 4]\nname = Bake\nkind = Give Item\nlevel = 1\narg1 = 6\narg2 = 2\n");
        Write(d.filePath("world/maps/01.txt"), ProvingGround);
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(a.connectTo(server.port()));
        slotA = a.enterWorld("alice", "Aria");
        ASSERT_GT(slotA, 0);
    }

    // The next "playerdata" about the player in `slot`, or nothing when none comes in time.
    static Fields playerDataOf(Client& c, int slot) {
        for (Fields f; !(f = c.waitFor("playerdata")).isEmpty();)
            if (f.value(1).toInt() == slot)
                return f;
        return {};
    }

    // The first notice containing `part`, or an empty text when none comes in time.
    static QByteArray notice(Client& c, const QByteArray& part, int ms = 15000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            const Fields f = c.waitFor("playermsg", static_cast<int>(ms - t.elapsed()));
            if (f.isEmpty())
                break;
            if (f.value(1).contains(part))
                return f.value(1);
        }
        return {};
    }

    // Reads until a notice containing `says` and, if named, a message `other` have come (in
    // either order); false if the time runs out first.
    static bool sees(Client& c, const QByteArray& says, const char* other, int ms = 15000) {
        QElapsedTimer t;
        t.start();
        bool said = false, sent = !other;
        while (!(said && sent) && t.elapsed() < ms)
            for (const Fields& f : c.until("-", 200)) {
                said = said || (f[0] == "playermsg" && f.value(1).contains(says));
                sent = sent || f[0] == other;
            }
        return said && sent;
    }

    // Attacks the dummy (to the right) until it dies; the number of blows, 0 if it never did.
    int killDummy() {
        a.send("playerdir", {"3"});
        for (int blow = 1; blow <= 12; ++blow) {
            a.send("attack");
            if (!a.waitFor("npcdead", 1100).isEmpty())
                return blow;
        }
        return 0;
    }

    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client a;
    int slotA = 0;
};

} // namespace

TEST_F(Rules, FightingToAKillGivesExperienceALevelADropAndARespawn) {
    a.drain(300);
    a.send("playerdir", {"3"});
    a.send("attack");
    EXPECT_FALSE(notice(a, "You hit the Dummy").isEmpty());
    // It fights back: the next blows meet an NPC that strikes too.
    bool struckBack = false;
    int blows = 1;
    for (; blows <= 12; ++blows) {
        QThread::msleep(1000);
        const QList<Fields> got = a.until("npcdead", 200);
        bool dead = false;
        for (const Fields& f : got) {
            struckBack = struckBack || f[0] == "npcattack";
            dead = dead || f[0] == "npcdead";
        }
        if (dead)
            break;
        a.send("attack");
    }
    ASSERT_LE(blows, 12);
    EXPECT_TRUE(struckBack);
    const Fields drop = a.waitFor("spawnitem");
    EXPECT_EQ(drop.value(2), "6"); // the ruby, on the dummy's tile
    EXPECT_EQ(drop.value(5), "2");
    EXPECT_EQ(drop.value(6), "5");
    EXPECT_FALSE(notice(a, "You reached level 2").isEmpty());
    const Fields stats = a.waitFor("picrstats");
    EXPECT_EQ(stats.value(1), "2"); // 30 experience: level 2
    const Fields back = a.waitFor("spawnnpc", 20000);
    EXPECT_EQ(back.value(1), "1");
    EXPECT_EQ(back.value(2), "1");
}

TEST_F(Rules, DeathOnAKillTileRespawnsAtTheBootPositionWithFullVitals) {
    a.send("USEITEM", {QByteArray::number(Poison)}); // lower stamina a little first
    a.drain(300);
    QThread::msleep(400);
    a.send("playermove", {"2", "1"}); // left onto the death tile
    EXPECT_FALSE(notice(a, "You have died").isEmpty());
    EXPECT_EQ(a.waitFor("checkformap").value(1), "1");
    a.send("needmap", {"no"});
    const QList<Fields> got = a.until("mapdone");
    ASSERT_FALSE(got.isEmpty());
    bool placed = false;
    for (;;) {
        const Fields f = a.waitFor("playerdata", 1000);
        if (f.isEmpty())
            break;
        if (f.value(1).toInt() == slotA) {
            placed = f.value(5) == "1" && f.value(6) == "5";
            break;
        }
    }
    EXPECT_TRUE(placed);
    a.send("playershpmp");
    const Fields hp = a.waitFor("playerhp");
    EXPECT_EQ(hp.value(1), hp.value(2));
    const Fields sp = a.waitFor("playersp");
    EXPECT_EQ(sp.value(1), sp.value(2));
}

TEST_F(Rules, EachItemKindIsUsed) {
    a.drain(300);
    struct Case {
        Slot slot;
        const char* says;
        const char* message; // what else arrives
    };
    const Case cases[] = {
        {Sword, "You put on the Sword", "playerworneq"},
        {Sword, "You take off the Sword", "playerworneq"},
        {Ring, "You put on the Ring", "playerworneq"},
        {RedPotion, "You drink the Red Potion", "playerhp"},
        {Poison, "It tastes foul", "playersp"},
        {Blue, "You drink the Blue Potion", "playermp"},
        {Heal, "You learn Heal", "playerinvupdate"},
        {Heal, "There is no item in that slot", nullptr},
        {Gold, "Money is spent in shops", nullptr},
        {Fire, "Only a Mage can learn Fire", nullptr},
        {Key, "The door opens", "mapkey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        a.send("USEITEM", {QByteArray::number(c.slot)});
        EXPECT_TRUE(sees(a, c.says, c.message));
    }
    // The ring sits in the ring slot (ninth of the worn list); the sword came off again.
    a.send("USEITEM", {QByteArray::number(Ring)});
    a.drain(200);
    a.send("USEITEM", {QByteArray::number(Ring)});
    const Fields worn = a.waitFor("playerworneq");
    EXPECT_EQ(worn.value(9), QByteArray::number(Ring));
    EXPECT_EQ(worn.value(2), "0");
    // The key stayed in the lock: its slot is empty now, and the door stays open a while.
    a.send("USEITEM", {QByteArray::number(Key)});
    EXPECT_FALSE(notice(a, "There is no item in that slot").isEmpty());
    QThread::msleep(400);
    a.send("playermove", {"1", "1"}); // down through the open door
    EXPECT_TRUE(a.none("playerxy", 400));
}

TEST_F(Rules, DroppingCurrencySplitsItAndAWeaponWearsOutAndBreaks) {
    a.drain(300);
    a.send("MAPDROPITEM", {QByteArray::number(Gold), "15"});
    const Fields dropped = a.waitFor("spawnitem");
    EXPECT_EQ(dropped.value(2), "1");
    EXPECT_EQ(dropped.value(3), "15");
    const Fields left = a.waitFor("playerinvupdate");
    EXPECT_EQ(left.value(1), QByteArray::number(Gold));
    EXPECT_EQ(left.value(3), "25");
    a.send("MAPDROPITEM", {"50", "1"});
    EXPECT_FALSE(notice(a, "There is no item in that slot").isEmpty());

    a.send("USEITEM", {QByteArray::number(Twig)});
    EXPECT_FALSE(a.waitFor("playerworneq").isEmpty());
    a.send("playerdir", {"3"});
    a.send("attack");
    EXPECT_FALSE(notice(a, "Your Twig broke!").isEmpty());
    const Fields worn = a.waitFor("playerworneq");
    EXPECT_EQ(worn.value(2), "0");
}

TEST_F(Rules, SpellsNeedTheirLevelClassManaAndTheCoolDown) {
    a.send("USEITEM", {QByteArray::number(Heal)});
    a.send("USEITEM", {QByteArray::number(Zap)});
    a.send("USEITEM", {QByteArray::number(Baking)});
    a.drain(300);
    a.send("spells");
    const Fields list = a.waitFor("spells");
    ASSERT_EQ(list.size(), 21);
    EXPECT_EQ(list.mid(1, 4), (Fields{"1", "2", "4", "0"}));

    struct Case {
        const char* entry;
        const char* says;
        int waitMs; // before the cast
    };
    // Heal costs 10 of the 25 mana, Bake 15: nothing is left for a third.
    const Case cases[] = {
        {"2", "You must be level 5 to cast Zap", 0},
        {"1", "You cast Heal and regain 10 hit points", 0},
        {"1", "You are not ready to cast again", 0},
        {"3", "You cast Bake and receive 2 Ruby", 1500},
        {"1", "You need 10 mana to cast Heal", 1500},
        {"4", "There is no spell in that slot", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        QThread::msleep(static_cast<unsigned long>(c.waitMs));
        a.send("cast", {c.entry});
        EXPECT_FALSE(notice(a, c.says).isEmpty());
    }
}

TEST_F(Rules, TrainingSpendsThePointsOfALevel) {
    a.send("usestatpoint", {"0"});
    EXPECT_FALSE(notice(a, "You have no statistic points to spend").isEmpty());
    ASSERT_GT(killDummy(), 0);
    ASSERT_FALSE(notice(a, "You reached level 2! You have 3").isEmpty());
    a.drain(200);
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
        a.send("usestatpoint", {c.code});
        const Fields stats = a.waitFor("picrstats");
        EXPECT_EQ(stats.value(c.field), c.value);
    }
    a.send("usestatpoint", {"3"});
    EXPECT_FALSE(notice(a, "You have no statistic points to spend").isEmpty());
    EXPECT_EQ(a.waitFor("picrstats").value(6), "0");
    a.send("usestatpoint", {"4"}); // no such code: dropped
    EXPECT_TRUE(a.none("picrstats", 300));
}

TEST_F(Rules, TradeUsesTheRowOfOfferedLinesAndRepairsCost) {
    a.drain(300);
    a.send("trade");
    EXPECT_FALSE(notice(a, "Test Shop: Hello there.").isEmpty());
    const Fields trade = a.waitFor("trade");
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
        a.send("traderequest", {c.row});
        EXPECT_FALSE(notice(a, c.says).isEmpty());
    }
    // A sword worn in a fight comes back to full for a price.
    a.send("USEITEM", {QByteArray::number(Sword)});
    ASSERT_GT(killDummy(), 0);
    a.drain(200);
    a.send("fixitem", {QByteArray::number(Sword)});
    bool repaired = false, said = false;
    QElapsedTimer t;
    t.start();
    while (!(repaired && said) && t.elapsed() < 15000)
        for (const Fields& f : a.until("-", 200)) {
            repaired = repaired || (f[0] == "playerinvupdate" && f.value(1).toInt() == Sword &&
                                    f.value(4) == "100");
            said = said || f.value(1).startsWith("Your Sword is repaired for");
        }
    EXPECT_TRUE(repaired);
    EXPECT_TRUE(said);
    a.send("fixitem", {QByteArray::number(Sword)});
    EXPECT_FALSE(notice(a, "The Sword is as good as new").isEmpty());
    a.send("fixitem", {QByteArray::number(Ring)});
    EXPECT_FALSE(notice(a, "The Ring cannot be repaired").isEmpty());
}

TEST_F(Rules, AttackingAPeacefulPlayerMarksAPlayerKiller) {
    Client b;
    ASSERT_TRUE(b.connectTo(server.port()));
    const int slotB = b.enterWorld("bob", "Brand"); // placed above Aria, at (1,4)
    ASSERT_GT(slotB, 0);
    a.drain(300);
    b.drain(300);
    a.send("playerdir", {"0"});
    a.send("attack");
    EXPECT_EQ(playerDataOf(b, slotA).value(9), "1"); // marked
    EXPECT_FALSE(notice(b, "Aria hits you for").isEmpty());
    EXPECT_FALSE(notice(a, "marked as a player-killer").isEmpty());

    // Logging out does not wash the mark off.
    a.socket().disconnectFromHost();
    Client again;
    ASSERT_TRUE(again.connectTo(server.port()));
    QElapsedTimer t;
    t.start();
    Fields chars;
    do // the account is free once the server has let the old connection go
        chars = again.login("alice", "secret1");
    while (chars.value(0) != "allchars" && t.elapsed() < 15000 && (again.drain(200), true));
    ASSERT_EQ(chars.value(0), "allchars");
    again.send("usechar", {"1"});
    const int slot = again.waitFor("loginok").value(1).toInt();
    ASSERT_FALSE(again.waitFor("checkformap").isEmpty());
    again.send("needmap", {"yes"});
    EXPECT_EQ(playerDataOf(again, slot).value(9), "1");
}

TEST_F(Rules, RequestsTheSendersStateForbidsGetANotice) {
    a.drain(300);
    // Asking for a neighbour that does not exist gives the same map back: until it is
    // loaded, nothing else is done.
    a.send("requestnewmap", {"0"});
    ASSERT_FALSE(a.waitFor("checkformap").isEmpty());
    a.send("attack");
    EXPECT_FALSE(notice(a, "Wait until the map has loaded").isEmpty());
    a.send("USEITEM", {"2"});
    EXPECT_FALSE(notice(a, "Wait until the map has loaded").isEmpty());
    a.send("needmap", {"no"});
    ASSERT_FALSE(a.waitFor("mapdone").isEmpty());
    struct Case {
        const char* request;
        QList<QByteArray> fields;
        const char* says;
    };
    const Case cases[] = {
        {"INNSLEEP", {}, "You can only sleep at an inn"},
        {"USEITEM", {"40"}, "There is no item in that slot"},
        {"cast", {"1"}, "There is no spell in that slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        a.send(c.request, c.fields);
        EXPECT_FALSE(notice(a, c.says).isEmpty());
    }
}
