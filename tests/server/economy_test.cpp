// Leaks in the game's economy and justice: drops and pick-ups have a budget of their own, a
// new character's goods stay with it a while, and only justice washes a player-killer's mark.
#include "test_client.h"
#include <QDir>
#include <QFile>
#include <QThread>

using namespace halvora::test;

namespace {

// A small field where anyone may fight; new characters start at (1,5), the next one above.
const char* const Field = R"(number = 1
name = Field
moral = None
boot = 1 1 5
npcs = 0 0 0 0 0

legend:
B = ground grass, blocked
. = ground grass

layout:
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
B..BBBBBBBBBBBBB
B..BBBBBBBBBBBBB
B..BBBBBBBBBBBBB
B..BBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBB
)";

void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Inventory slots of the starter items.
enum Slot { Gold = 1, Hemlock };

class Economy : public ::testing::Test {
protected:
    // The world, with `settings` as the server's settings.
    void startWith(const QByteArray& settings) { ASSERT_NO_FATAL_FAILURE(prepare(settings)); }
    void prepare(const QByteArray& settings) {
        const QDir d(dir.path());
        Write(d.filePath("server.ini"), "spawn_npcs = 0\n" + settings);
        Write(d.filePath("world/world.txt"),
              "start = 1 1 5\nstarter_item = 1 40\nstarter_item = 2 1\n");
        Write(d.filePath("world/classes.txt"), "[class 0]\nname = Tester\nmale = warrior_male\n"
                                               "female = warrior_female\nstr = 5\nhp = 100\n"
                                               "mp = 25\nsp = 50\n");
        Write(d.filePath("world/items.txt"), "[item 1]\nname = Gold\nkind = Currency\n"
                                             "[item 2]\nname = Hemlock\nkind = Potion Sub HP\n"
                                             "arg1 = 10000\n");
        Write(d.filePath("world/npcs.txt"), "");
        Write(d.filePath("world/shops.txt"), "");
        Write(d.filePath("world/spells.txt"), "");
        Write(d.filePath("world/maps/01.txt"), Field);
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(a.connectTo(server.port()));
        slotA = a.enterWorld("alice", "Aria");
        ASSERT_GT(slotA, 0);
        a.drain(300);
    }

    // Every notice until none comes for a while.
    static QList<QByteArray> notices(Client& c, int quietMs = 1500) {
        QList<QByteArray> out;
        for (Fields f; !(f = c.waitFor("playermsg", quietMs)).isEmpty();)
            out << f.value(1);
        return out;
    }

    static int countContaining(const QList<QByteArray>& lines, const QByteArray& part) {
        int n = 0;
        for (const QByteArray& l : lines)
            n += l.contains(part) ? 1 : 0;
        return n;
    }

    // The "playerdata" about the player in `slot` among what comes next.
    static Fields playerDataOf(Client& c, int slot) {
        for (Fields f; !(f = c.waitFor("playerdata")).isEmpty();)
            if (f.value(1).toInt() == slot)
                return f;
        return {};
    }

    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client a;
    int slotA = 0;
};

} // namespace

TEST_F(Economy, DropsAndPickUpsShareABudgetWithOneNotice) {
    startWith("new_character_drop_minutes = 0\n");
    // Twenty in one piece, so they are handled together: drops and pick-ups of one gold
    // piece in turn.
    auto framed = [](const QList<QByteArray>& fields) {
        return fields.join('\0') + QByteArray("\0\xED", 2);
    };
    QByteArray twenty;
    for (int i = 0; i < 10; ++i)
        twenty += framed({"MAPDROPITEM", QByteArray::number(Gold), "1"}) + framed({"mapgetitem"});
    a.sendRaw(twenty);
    const QList<QByteArray> said = notices(a);
    const int done = countContaining(said, "You drop") + countContaining(said, "You picked up");
    EXPECT_GE(done, 5);
    EXPECT_LE(done, 8); // five at once, and what refills while they are handled
    EXPECT_EQ(countContaining(said, "You are moving items too fast"), 1);
    // The budget refills.
    QThread::msleep(1500);
    a.send("MAPDROPITEM", {QByteArray::number(Gold), "1"});
    EXPECT_EQ(countContaining(notices(a), "You drop 1 Gold"), 1);
}

TEST_F(Economy, ANewCharacterKeepsItsStartingGoods) {
    startWith(""); // the default hold
    a.send("MAPDROPITEM", {QByteArray::number(Gold), "40"});
    const QList<QByteArray> said = notices(a);
    EXPECT_EQ(countContaining(said, "A new character cannot drop anything until it has been in "
                                    "the game for 30 minutes (30 more)."),
              1);
    EXPECT_EQ(countContaining(said, "You drop"), 0);
    EXPECT_TRUE(a.none("spawnitem", 300));
}

TEST_F(Economy, APlayerKillerWhoDiesByHisOwnHandKeepsTheMark) {
    startWith("");
    Client b;
    ASSERT_TRUE(b.connectTo(server.port()));
    ASSERT_GT(b.enterWorld("bob", "Brand"), 0); // placed above Aria
    b.drain(300);
    a.drain(300);
    a.send("playerdir", {"0"});
    a.send("attack");
    ASSERT_EQ(playerDataOf(b, slotA).value(9), "1"); // marked
    a.send("USEITEM", {QByteArray::number(Hemlock)});
    bool died = false;
    for (const QByteArray& line : notices(a))
        died = died || line.contains("You have died");
    ASSERT_TRUE(died);
    ASSERT_FALSE(a.waitFor("checkformap").isEmpty());
    a.send("needmap", {"no"});
    EXPECT_EQ(playerDataOf(a, slotA).value(9), "1"); // still marked
}
