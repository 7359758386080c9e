// The neighbours' nearest edges, read from the map cache.
#include "data/map_file.h"
#include "mapeditor/map_neighbours.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace halvora {
namespace {

// Every tile of map `n` says which map and tile it is.
MapRecord Numbered(int n) {
    MapRecord m;
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            m.tile(x, y) = {static_cast<std::int16_t>(n),
                            static_cast<std::int16_t>(x),
                            static_cast<std::int16_t>(y),
                            0,
                            0,
                            0,
                            0,
                            0};
    return m;
}

TEST(NeighbourEdges, ComeFromTheCacheAndAMissingOneIsNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AppPaths paths(dir.path());
    ClientState state;
    // A cache of three maps: this one's neighbours above and to the right, and one unrelated.
    for (int n : {2, 3, 9}) {
        state.IncomingMap = Numbered(n);
        ASSERT_TRUE(SaveMapFile(state, paths, n));
    }
    MapRecord here;
    here.Up = 2;
    here.Right = 3;
    here.Left = 4; // not in the cache
    here.Down = 0; // leads nowhere
    const auto edges = ReadNeighbourEdges(paths, here);

    const NeighbourEdge& up = edges[0];
    EXPECT_EQ(up.side, MapSide::Up);
    EXPECT_EQ(up.number, 2);
    ASSERT_TRUE(up.cached);
    ASSERT_EQ(up.tiles.size(), 16u);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(up.tiles[static_cast<std::size_t>(x)], Numbered(2).tile(x, 11)); // its bottom row

    const NeighbourEdge& down = edges[1];
    EXPECT_EQ(down.number, 0);
    EXPECT_FALSE(down.cached);
    EXPECT_TRUE(down.tiles.empty());

    const NeighbourEdge& left = edges[2];
    EXPECT_EQ(left.side, MapSide::Left);
    EXPECT_EQ(left.number, 4);
    EXPECT_FALSE(left.cached);
    EXPECT_TRUE(left.tiles.empty());

    const NeighbourEdge& right = edges[3];
    EXPECT_EQ(right.number, 3);
    ASSERT_TRUE(right.cached);
    ASSERT_EQ(right.tiles.size(), 12u);
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(right.tiles[static_cast<std::size_t>(y)],
                  Numbered(3).tile(0, y)); // its left column
}

TEST(NeighbourEdges, TheOtherSidesTakeTheNearestRowAndColumn) {
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    ClientState state;
    state.IncomingMap = Numbered(5);
    ASSERT_TRUE(SaveMapFile(state, paths, 5));
    MapRecord here;
    here.Down = 5;
    here.Left = 5;
    const auto edges = ReadNeighbourEdges(paths, here);
    ASSERT_TRUE(edges[1].cached);
    EXPECT_EQ(edges[1].tiles[3], Numbered(5).tile(3, 0)); // the top row of the map below
    ASSERT_TRUE(edges[2].cached);
    EXPECT_EQ(edges[2].tiles[7], Numbered(5).tile(15, 7)); // the right column of the map left
    EXPECT_FALSE(edges[0].cached);
    EXPECT_EQ(edges[0].number, 0);
}

} // namespace
} // namespace halvora
