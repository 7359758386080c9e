/*
 * Tests the world loader in two ways. The built-in world is installed into a temporary folder and
 * loaded whole with LoadWorld, which checks its neighbour links, its content and how monster
 * experience rises from map to map. Single map texts from MapText are parsed with ParseMapFile
 * against the small catalogue from TestCatalogue. Reported error lines count from the exact line
 * layout that MapText produces. BrokenLinksAreRefused edits an installed map file on disk, so
 * installing must succeed before loading.
 */
#include "world.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace halvora;
using namespace halvora::server;

namespace {

// Tile numbers matter below: wall is ground 2 and door is mask 3. EXPECT_TRUE is used because
// ASSERT cannot return a value from a non-void function.
ArtCatalogue TestCatalogue() {
    ArtCatalogue art;
    EXPECT_TRUE(
        art.load("tile\t1\tgrass\tg\ntile\t2\twall\tw\ntile\t3\tdoor\td\nsprite\t0\thero\th\n"
                 "item\t5\tcoin\tc\n",
                 nullptr));
    return art;
}

QByteArray MapText(const QByteArray& extraLegend = {},
                   const QByteArray& row5 = "....D...........") {
    QByteArray t =
        "number = 3\nname = Test\nmoral = Safe Zone\nnpcs = 1 0 0 0 0\nlegend:\n"
        ". = ground grass\nW = ground wall, blocked\nD = ground grass, mask door, warp 3 1 1\n" +
        extraLegend + "layout:\n";
    // There are 12 rows. Row 0 is all walls, and row 5 is replaced by row5, whose default puts the
    // door at column 4.
    for (int y = 0; y < 12; ++y)
        t += (y == 5 ? row5 : QByteArray(y == 0 ? "WWWWWWWWWWWWWWWW" : "................")) + "\n";
    return t;
}

} // namespace

TEST(World, BuiltinWorldLoadsAndIsJoinedUp) {
    QTemporaryDir dir;
    QString error;
    // The error pointer reports why installing failed.
    ASSERT_TRUE(InstallBuiltinWorld(dir.path(), &error)) << error.toStdString();
    ASSERT_FALSE(BuiltinCatalogue().empty());
    World w;
    QStringList errors;
    // LoadWorld fills w and collects every problem into errors, and the message joins them all.
    ASSERT_TRUE(LoadWorld(dir.path(), BuiltinCatalogue(), w, errors))
        << errors.join('\n').toStdString();
    EXPECT_GE(w.classes.size(), 4u);
    EXPECT_GE(w.maps.size(), 6u);
    // Edges are joined both ways.
    for (const auto& [n, m] : w.maps) {
        // Only Down and Right are followed. A nonzero link must lead to a map whose opposite link
        // names this one.
        if (m.Down) {
            EXPECT_EQ(w.map(m.Down)->Up, n);
        }
        if (m.Right) {
            EXPECT_EQ(w.map(m.Right)->Left, n);
        }
        EXPECT_GT(m.Revision, 0);
    }
    // A key door somewhere, a shop and an inside map.
    bool key = false, shop = false, inside = false;
    // A single key tile anywhere in any map is enough.
    for (const auto& [n, m] : w.maps) {
        for (const auto& t : m.Tiles)
            key = key || t.Attribute == TileKey;
        shop = shop || m.Shop != 0;
        inside = inside || m.Inside != 0;
    }
    EXPECT_TRUE(key && shop && inside);
}

TEST(World, BuiltinWorldHasAnHourOfPlay) {
    QTemporaryDir dir;
    ASSERT_TRUE(InstallBuiltinWorld(dir.path(), nullptr));
    World w;
    QStringList errors;
    ASSERT_TRUE(LoadWorld(dir.path(), BuiltinCatalogue(), w, errors));
    // Monsters give more experience the further out they live.
    auto mostExp = [&](const char* name) {
        for (const auto& [n, m] : w.maps)
            if (m.Name.trimmed() == QLatin1String(name)) {
                int best = 0;
                for (int i = 1; i <= MapNpcCapacity; ++i)
                    if (const NpcRecord* npc = w.npc(m.Npcs[static_cast<std::size_t>(i)]))
                        best = std::max<int>(best, npc->ExpGiven);
                return best;
            }
        return -1;
    };
    EXPECT_LT(mostExp("Green Fields"), mostExp("Whisper Forest"));
    EXPECT_LT(mostExp("Whisper Forest"), mostExp("Stony Hills"));
    EXPECT_LT(mostExp("Stony Hills"), mostExp("Old Cave"));
    // Every class has a spell; a shop repairs; there is an inn; weapons come in three tiers.
    for (int c = 1; c <= static_cast<int>(w.classes.size()); ++c) {
        bool has = false;
        for (const SpellRecord& s : w.spells)
            has = has || (!s.Name.isBlank() && s.ClassReq == c);
        EXPECT_TRUE(has) << c;
    }
    bool repairs = false;
    for (const ShopRecord& s : w.shops)
        repairs = repairs || s.FixesItems == 1;
    EXPECT_TRUE(repairs);
    EXPECT_FALSE(w.inns.empty());
    // Tiers are distinct Arg2 values, so the set counts two weapons of equal strength once.
    std::set<int> weaponStrengths;
    for (const ItemRecord& it : w.items)
        if (it.Kind == ItemWeapon)
            weaponStrengths.insert(it.Arg2);
    EXPECT_GE(weaponStrengths.size(), 3u);
}

TEST(World, ParsesLegendAndLayout) {
    const ArtCatalogue art = TestCatalogue();
    int number = 0;
    MapRecord m;
    QStringList errors;
    // number comes from the "number = 3" line and is returned apart from m.
    ASSERT_TRUE(ParseMapFile(MapText(), "t.txt", art, number, m, errors))
        << errors.join('\n').toStdString();
    EXPECT_EQ(number, 3);
    EXPECT_EQ(m.Name.trimmed(), "Test");
    EXPECT_EQ(m.Moral, MoralSafeZone);
    EXPECT_EQ(m.Npcs[1], 1);
    // tile(x, y) takes the column first. (0,0) is the W of row 0, which is ground wall, art 2, and
    // blocked.
    EXPECT_EQ(m.tile(0, 0).Ground, 2);
    EXPECT_EQ(m.tile(0, 0).Attribute, TileBlocked);
    const TileRecord& d = m.tile(4, 5);
    EXPECT_EQ(d.Ground, 1);
    // "mask door" gives art 3, and "warp 3 1 1" fills Arg1 to Arg3 in order.
    EXPECT_EQ(d.Mask, 3);
    EXPECT_EQ(d.Attribute, TileWarp);
    EXPECT_EQ(d.Arg1, 3);
    EXPECT_EQ(d.Arg2, 1);
    EXPECT_EQ(d.Arg3, 1);
}

TEST(World, RevisionFollowsTheFileBytes) {
    const ArtCatalogue art = TestCatalogue();
    int n = 0;
    MapRecord a, b, c;
    QStringList errors;
    ASSERT_TRUE(ParseMapFile(MapText(), "t", art, n, a, errors));
    ASSERT_TRUE(ParseMapFile(MapText(), "t", art, n, b, errors));
    // A single trailing newline must change Revision, while the same text twice gives the same
    // value.
    ASSERT_TRUE(ParseMapFile(MapText() + "\n", "t", art, n, c, errors));
    EXPECT_EQ(a.Revision, b.Revision);
    EXPECT_NE(a.Revision, c.Revision);
}

TEST(World, MapMistakesAreReportedWithTheirLine) {
    const ArtCatalogue art = TestCatalogue();
    // An empty expected text marks a case that must parse, and the default row is that control.
    // Messages without a "t.txt:" prefix are matched wherever they appear.
    struct Case {
        QByteArray text;
        const char* expected;
    } cases[] = {
        {MapText("x = ground lava\n"), "t.txt:9: tile 'lava' is not in the art catalogue"},
        {MapText({}, "....D..........."), ""},
        {MapText({}, "....D.........."), "t.txt:15: a row needs exactly 16 characters"},
        {MapText({}, "....Q..........."), "t.txt:15: 'Q' is not in the legend"},
        {MapText("q = ground grass, blocked, warp 1 2 3\n"), "a tile has one attribute only"},
        {MapText("q = ground grass, warp 1 2\n"), "warp needs 3 numbers"},
        {MapText("q = sparkle\n"), "unknown tile part 'sparkle'"},
        {QByteArray("number = 0\n") + MapText(), "number must be a number from 1 to 1000"},
    };
    // Each case gets a fresh number, map and error list, so no errors carry over.
    for (const auto& c : cases) {
        int n = 0;
        MapRecord m;
        QStringList errors;
        const bool ok = ParseMapFile(c.text, "t.txt", art, n, m, errors);
        if (!*c.expected) {
            EXPECT_TRUE(ok) << errors.join('\n').toStdString();
            continue;
        }
        EXPECT_FALSE(ok) << c.expected;
        // This is a substring match, so the file and line are checked only where the expected text
        // includes them.
        EXPECT_TRUE(errors.join('\n').contains(c.expected)) << errors.join('\n').toStdString();
    }
}

TEST(World, BrokenLinksAreRefused) {
    ASSERT_FALSE(BuiltinCatalogue().empty());
    QTemporaryDir dir;
    ASSERT_TRUE(InstallBuiltinWorld(dir.path(), nullptr));
    // Point the town's south edge at a map that does not exist.
    QFile f(QDir(dir.path()).filePath("maps/01-town.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // replace changes every occurrence. The test relies on the installed town file containing
    // exactly this text.
    text.replace("down = 2", "down = 99");
    // Truncate drops the old bytes before the edited text is written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    World w;
    QStringList errors;
    // Loading must fail as a whole and name the missing neighbour.
    EXPECT_FALSE(LoadWorld(dir.path(), BuiltinCatalogue(), w, errors));
    EXPECT_TRUE(errors.join('\n').contains("neighbour map 99 does not exist"));
}
