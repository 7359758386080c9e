// The real client against an in-process peer: it logs in, receives a map and "ingame"; the
// map lands in the cache with the right bytes and a screenshot of the play screen shows it.
#include "data/map_file.h"
#include "game/game_session.h"
#include "game/play_screen.h"
#include "net/map_wire.h"
#include "support/app_client.h"
#include "support/scripted_peer.h"
#include "test_sheets.h"
#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace halvora {
namespace {

using testing::AppClient;
using testing::ScriptedPeer;
using testing::WaitUntil;

// Ground cells follow 1 + (x + y) % 3, so tile (0, 0) is cell 1 and tile (1, 0) is cell 2. Tile
// (10, 2) also carries mask cell 8. The screenshot checks below depend on these values.
MapRecord Meadow() {
    MapRecord map;
    map.Name.assign(QStringLiteral("Meadow"));
    map.Revision = 3;
    map.Moral = MoralSafeZone;
    map.Inside = 1;
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            map.tile(x, y).Ground = static_cast<std::int16_t>(1 + (x + y) % 3);
    map.tile(10, 2).Mask = 8;
    return map;
}

TEST(EndToEnd, LogInReceiveAMapAndSeeIt) {
    ScriptedPeer peer;
    AppClient client(peer.port(), testing::TestTilePicture(), testing::TestSpritePicture(),
                     testing::TestItemPicture());
    ASSERT_NO_FATAL_FAILURE(client.logIn(QStringLiteral("bob"), QStringLiteral("secret")));
    // The peer must receive the login request exactly as the client builds it, trailing fields
    // included.
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5"));

    peer.send({"loginok", "1"});
    peer.send({"playerdata", "1", "Hero", "2", "5", "6", "8", "1", "0", "0"});
    const MapRecord map = Meadow();
    ASSERT_NO_FATAL_FAILURE(peer.serveMap(5, map));
    peer.send({"ingame"});

    // The map served as number 5 must be cached byte for byte as EncodeMapRecord writes it.
    QFile cached(MapFilePath(client.paths(), 5));
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), EncodeMapRecord(map));

    GameWindow& window = client.window();
    // Waits until the window is shown and the frame's pixel (16, 16) has cell 1's colour, which
    // means the received map has reached the play screen.
    ASSERT_TRUE(WaitUntil([&] {
        return window.isVisible() && window.screen().frame().pixel(16, 16) == testing::TileColor(1);
    }));
    // Seeing "playershpmp" from the client shows that it sent that request after entering the
    // world.
    ASSERT_TRUE(WaitUntil([&] {
        const auto all = peer.messages();
        return std::find(all.begin(), all.end(), "playershpmp") != all.end();
    }));
    const QString shotPath = window.saveScreenshot();
    ASSERT_FALSE(shotPath.isEmpty());
    const QImage shot(shotPath);
    ASSERT_EQ(shot.size(), QSize(512, 384));
    EXPECT_EQ(shot.pixel(16, 16), testing::TileColor(1));                        // tile (0, 0)
    EXPECT_EQ(shot.pixel(48, 16), testing::TileColor(2));                        // tile (1, 0)
    // Pixel (325, 69) lies inside tile (10, 2), so the mask cell 8 drawn there must cover the
    // ground.
    EXPECT_EQ(shot.pixel(10 * 32 + 5, 2 * 32 + 5), testing::TileColor(8));       // the mask
    // Pixel (208, 266) lies inside tile (6, 8), where the hero must appear in the sprite colour
    // the test sheets give it.
    EXPECT_EQ(shot.pixel(6 * 32 + 16, 8 * 32 + 10), testing::SpriteColor(2, 3)); // the hero
    EXPECT_TRUE(shotPath.startsWith(QDir(client.paths().programFolder()).filePath("screenshots")));
}

} // namespace
} // namespace halvora
