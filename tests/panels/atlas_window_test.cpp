// The world atlas on a real game window: F9 and the side button, and a map that arrives while
// it is open.
#include "data/map_file.h"
#include "net/map_wire.h"
#include "panels/atlas_window.h"
#include "panels_fixture.h"

namespace halvora::testing {
namespace {

class Atlas : public PanelsTest {
protected:
    void Cache(int number, const MapRecord& map) {
        const AppPaths paths(dir.path());
        ASSERT_TRUE(paths.EnsureMapsFolder());
        QFile f(MapFilePath(paths, number));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeMapRecord(map));
    }
    // The server's messages when the player walks onto a map; the map itself comes when the
    // cache does not hold it. The player's own position comes after "mapdone".
    void Arrive(int number, const MapRecord& map, bool cached) {
        Send({"checkformap", QByteArray::number(number), QByteArray::number(map.Revision)});
        if (!cached) {
            MessageBuilder b("mapdata");
            b.num(number);
            EncodeMapFields(b, map);
            QByteArray data = b.take();
            data.chop(1); // the terminator
            dispatcher.handleMessage(data);
        }
        Send({"mapdone"});
    }
    static MapRecord Ground(int tile, const char* name) {
        MapRecord m;
        m.Name.assign(std::string_view(name));
        m.Revision = 5;
        for (auto& t : m.Tiles)
            t.Ground = static_cast<std::int16_t>(tile);
        return m;
    }
};

TEST_F(Atlas, OpensOnF9AndUpdatesWhenAMapArrives) {
    MapRecord town = Ground(3, "Town");
    town.Right = 2;
    Cache(1, town);
    state.SetPlayerX(1, 4);
    state.SetPlayerY(1, 6);
    Arrive(1, town, true);
    Enter();

    QTest::keyClick(&window(), Qt::Key_F9);
    AtlasWindow* atlas = panels->atlasWindow();
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->isVisible());
    EXPECT_TRUE(atlas->testAttribute(Qt::WA_ShowWithoutActivating)); // the keys stay in the game
    EXPECT_EQ(atlas->atlas().places, (std::vector<AtlasPlace>{{1, 0, 0}, {2, 1, 0}}));
    EXPECT_EQ(atlas->atlas().record(2), nullptr); // not visited yet

    MapRecord fields = Ground(4, "Fields");
    fields.Left = 1;
    Arrive(2, fields, false);
    ASSERT_NE(atlas->atlas().record(2), nullptr);
    const QImage shown = atlas->canvas().grab().toImage();
    const QRect r2 = atlas->mapRect(2);
    EXPECT_EQ(shown.pixel(r2.center() + QPoint(0, 20)), TileColor(4));
    // The current map is now the second: the player's tile is marked there.
    const QRect r1 = atlas->mapRect(1);
    EXPECT_EQ(shown.pixel(r1.center() + QPoint(0, 20)), TileColor(3));
    const QPoint tile = r2.topLeft() + QPoint(4 * 8 + 4, 6 * 8 + 4);
    EXPECT_NE(shown.pixel(tile), TileColor(4));

    QTest::keyClick(&window(), Qt::Key_F9);
    EXPECT_FALSE(atlas->isVisible());
    click(&window(), "picAtlas");
    EXPECT_TRUE(atlas->isVisible());
}

} // namespace
} // namespace halvora::testing
