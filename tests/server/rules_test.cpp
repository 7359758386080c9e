// The game rules end to end over real TCP, one family each: fighting, items, spells, shops,
// the player-killer mark kept across a new login, and the requests a player's state forbids.
// The rules themselves are tested on the game without sockets (game_rules_test.cpp).
#include "proving_ground.h"
#include "test_client.h"
#include <QDir>
#include <QFile>
#include <QThread>

using namespace halvora::test;

namespace {

class Rules : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir d(dir.path());
        // New characters may drop at once here; the hold on new characters is tested by itself.
        Write(d.filePath("server.ini"), "spawn_npcs = 1\nnew_character_drop_minutes = 0\n");
        ASSERT_TRUE(WriteProvingGround(dir.path()));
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

TEST_F(Rules, EachItemKindIsUsed) {
    a.drain(300);
    for (const ItemUse& c : ItemUses) {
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
