// One map of the world atlas drawn small, checked in a few pixels against the test sheets.
#include "data/records.h"
#include "game/atlas_thumbnail.h"
#include "test_sheets.h"
#include <gtest/gtest.h>

namespace halvora {
namespace {

TEST(AtlasThumbnail, DrawsTheMapsTilesAtAQuarterOfTheirSize) {
    const Sheets sheets = testing::TestSheets();
    MapRecord map;
    for (auto& t : map.Tiles)
        t.Ground = 3;
    map.tile(2, 1).Mask = 7;
    map.tile(2, 1).Anim = 8; // the atlas shows the resting picture
    map.tile(5, 5).Fringe = 9;
    map.tile(15, 11).Ground = 500; // no such cell: black
    const QImage t = DrawMapThumbnail(map, sheets);
    ASSERT_EQ(t.size(), QSize(128, 96));
    const auto at = [&](int x, int y) { return t.pixel(x * 8 + 4, y * 8 + 4); };
    EXPECT_EQ(at(0, 0), testing::TileColor(3));
    EXPECT_EQ(at(2, 1), testing::TileColor(7));
    EXPECT_EQ(at(5, 5), testing::TileColor(9));
    EXPECT_EQ(at(15, 11), qRgb(0, 0, 0));
    EXPECT_EQ(t.pixel(127, 0), testing::TileColor(3));
}

} // namespace
} // namespace halvora
