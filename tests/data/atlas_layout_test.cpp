// The world atlas's grid: neighbours followed from the current map through real cache files,
// and the bounds that hold against a cache that links without end.
#include "data/atlas_layout.h"
#include "data/map_file.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

using namespace halvora;

namespace {

struct Links {
    int up = 0, down = 0, left = 0, right = 0;
};

MapRecord LinkedMap(Links l) {
    MapRecord m;
    m.Up = static_cast<std::int16_t>(l.up);
    m.Down = static_cast<std::int16_t>(l.down);
    m.Left = static_cast<std::int16_t>(l.left);
    m.Right = static_cast<std::int16_t>(l.right);
    return m;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(AtlasLayout, FollowsNeighboursOfTheCacheFromTheCurrentMap) {
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    ASSERT_TRUE(paths.EnsureMapsFolder());
    const auto cache = [&](int n, Links l) {
        Write(MapFilePath(paths, n), EncodeMapRecord(LinkedMap(l)));
    };
    cache(1, {.up = 4, .left = 2, .right = 3});
    cache(2, {.up = 7, .left = 9, .right = 1}); // 9 has no file: a blank cell
    cache(3, {.left = 1, .right = 2});          // loops back to a map already placed
    cache(4, {.down = 1, .left = 6, .right = 5});
    cache(5, {.down = 3});
    cache(6, {});
    cache(7, {.down = 2}); // 6 took its cell first: one further up
    cache(8, {.right = 10});
    cache(10, {.left = 8}); // 8 and 10 are not reached from 1: a group below
    Write(QDir(paths.mapsFolder()).filePath(QStringLiteral("map11.dat")), QByteArray(100, 'x'));
    Write(QDir(paths.mapsFolder()).filePath(QStringLiteral("map0.dat")), QByteArray(3000, 0));
    Write(QDir(paths.mapsFolder()).filePath(QStringLiteral("notes.txt")), "map5");

    const AtlasLayout a = LayOutCachedAtlas(paths, 1);

    //  col 0   1   2   3
    //  row 0       7
    //  row 1       6   4   5
    //  row 2   9   2   1   3
    //  row 4   8  10
    const std::vector<AtlasPlace> want = {{1, 2, 2}, {4, 2, 1}, {2, 1, 2}, {3, 3, 2}, {6, 1, 1},
                                          {5, 3, 1}, {7, 1, 0}, {9, 0, 2}, {8, 0, 4}, {10, 1, 4}};
    EXPECT_EQ(a.places, want);
    EXPECT_EQ(a.columns, 4);
    EXPECT_EQ(a.rows, 5);
    EXPECT_EQ(a.mapAt(2, 2), 1);
    EXPECT_EQ(a.mapAt(3, 0), 0);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        EXPECT_NE(a.record(n), nullptr) << n;
    EXPECT_EQ(a.record(9), nullptr); // not visited yet
    EXPECT_EQ(a.find(11), nullptr);  // a short file is no map
}

TEST(AtlasLayout, EndlessOrSelfLinkingMapsAreBounded) {
    // Every map links to itself upwards, to a next one on the right and to no map downwards.
    std::vector<int> cached;
    for (int n = 1; n <= 2000; ++n)
        cached.push_back(n);
    int reads = 0;
    const AtlasReader read = [&reads](int n) -> std::optional<MapRecord> {
        ++reads;
        return LinkedMap({.up = n, .down = -5, .right = n + 1});
    };
    const AtlasLayout a = LayOutAtlas(1, cached, read);
    EXPECT_EQ(static_cast<int>(a.places.size()), AtlasMapLimit);
    EXPECT_LE(reads, AtlasMapLimit);
    EXPECT_EQ(a.rows, 1);
    EXPECT_EQ(a.columns, AtlasMapLimit);
    EXPECT_EQ(a.places.back(), (AtlasPlace{AtlasMapLimit, AtlasMapLimit - 1, 0}));

    // No current map: the cache alone, from its lowest number.
    const AtlasLayout none = LayOutAtlas(0, {3, 4}, [](int n) -> std::optional<MapRecord> {
        return LinkedMap({.left = n == 4 ? 3 : 0});
    });
    EXPECT_EQ(none.places, (std::vector<AtlasPlace>{{3, 0, 0}, {4, 2, 0}}));
}

TEST(AtlasLayout, RandomLinksGiveEveryMapOneCellOfItsOwn) {
    // Links anywhere, to missing maps and back; some numbers without a file.
    std::mt19937 random(18);
    std::vector<int> cached;
    std::map<int, MapRecord> maps;
    const auto link = [&random] { return static_cast<int>(random() % 420) - 10; };
    for (int n = 1; n <= 400; ++n) {
        maps[n] = LinkedMap({link(), link(), link(), link()});
        if (random() % 5 != 0)
            cached.push_back(n);
    }
    const AtlasLayout a =
        LayOutAtlas(7, cached, [&maps](int n) -> std::optional<MapRecord> { return maps.at(n); });
    ASSERT_FALSE(a.places.empty());
    EXPECT_EQ(a.places.front().map, 7);
    EXPECT_LE(static_cast<int>(a.places.size()), AtlasMapLimit);
    std::set<int> seen;
    std::set<std::pair<int, int>> cells;
    for (const AtlasPlace& p : a.places) {
        EXPECT_TRUE(seen.insert(p.map).second) << "map " << p.map << " placed twice";
        EXPECT_TRUE(cells.insert({p.column, p.row}).second) << "cell shared by map " << p.map;
        EXPECT_GE(p.map, 1);
        EXPECT_TRUE(p.column >= 0 && p.column < a.columns && p.row >= 0 && p.row < a.rows);
        EXPECT_EQ(a.record(p.map) != nullptr,
                  std::find(cached.begin(), cached.end(), p.map) != cached.end());
    }
}

} // namespace
