// The real client against an in-process peer: it logs in, receives a map and "ingame"; the
// map lands in the cache with the right bytes and a screenshot of the play screen shows it.
#include "app/application.h"
#include "data/map_file.h"
#include "frontend/account_screen.h"
#include "frontend/ini_file.h"
#include "frontend/main_menu.h"
#include "game/game_session.h"
#include "game/play_screen.h"
#include "net/map_wire.h"
#include "net/requests.h"
#include "support/loopback_peer.h"
#include "support/message_bytes.h"
#include "test_sheets.h"
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace halvora {
namespace {

// A server that records what arrives and sends framed messages.
class Peer : public LoopbackPeer {
public:
    bool waitFor(const QByteArray& bytes) {
        return QTest::qWaitFor([&] { return received().contains(bytes); }, 5000);
    }
    void send(const QByteArray& framed) { write(framed); }
    void send(std::initializer_list<QByteArray> fields) { send(Framed(fields)); }
};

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
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("gfx"));
    testing::TestTilePicture().save(dir.filePath(QStringLiteral("gfx/tiles.bmp")));
    testing::TestSpritePicture().save(dir.filePath(QStringLiteral("gfx/sprites.bmp")));
    testing::TestItemPicture().save(dir.filePath(QStringLiteral("gfx/items.bmp")));
    Peer peer;
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    WriteIniValue(QStringLiteral("IPCONFIG"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"),
                  config);
    WriteIniValue(QStringLiteral("IPCONFIG"), QStringLiteral("PORT"), QString::number(peer.port()),
                  config);

    Application app({QStringLiteral("halvora")}, AppPaths(dir.path()));
    app.start();
    app.frontend().mainMenu()->findChild<QPushButton*>("picLogin")->click();
    QWidget* login = app.frontend().login();
    login->findChild<QLineEdit*>("txtName")->setText(QStringLiteral("bob"));
    login->findChild<QLineEdit*>("txtPassword")->setText(QStringLiteral("secret"));
    login->findChild<QPushButton*>("picConnect")->click();
    ASSERT_TRUE(peer.waitFor(Framed({"login", "bob", "secret"}).chopped(1)));

    peer.send({"loginok", "1"});
    peer.send({"playerdata", "1", "Hero", "2", "5", "6", "8", "1", "0", "0"});
    peer.send({"checkformap", "5", "3"});
    ASSERT_TRUE(peer.waitFor(req::NeedMap(true)));
    const MapRecord map = Meadow();
    MessageBuilder data("mapdata");
    data.num(5);
    EncodeMapFields(data, map);
    peer.send(data.take());
    QByteArray items = "mapitemdata";
    items += QByteArray(1, '\0');
    for (int i = 0; i < 100; ++i)
        items += QByteArray("0") + '\0';
    peer.send(items + '\xED');
    QByteArray npcs = "mapnpcdata";
    npcs += QByteArray(1, '\0');
    for (int i = 0; i < 20; ++i)
        npcs += QByteArray("0") + '\0';
    peer.send(npcs + '\xED');
    peer.send({"mapdone"});
    peer.send({"ingame"});
    ASSERT_TRUE(peer.waitFor(req::GmTime(0)));

    QFile cached(MapFilePath(app.frontend().paths(), 5));
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), EncodeMapRecord(map));

    GameWindow& window = app.game()->window();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return window.isVisible() &&
                   window.screen().frame().pixel(16, 16) == testing::TileColor(1);
        },
        3000));
    ASSERT_TRUE(peer.waitFor(req::PlayersHpMp()));
    const QString shotPath = window.saveScreenshot();
    ASSERT_FALSE(shotPath.isEmpty());
    const QImage shot(shotPath);
    ASSERT_EQ(shot.size(), QSize(512, 384));
    EXPECT_EQ(shot.pixel(16, 16), testing::TileColor(1));                        // tile (0, 0)
    EXPECT_EQ(shot.pixel(48, 16), testing::TileColor(2));                        // tile (1, 0)
    EXPECT_EQ(shot.pixel(10 * 32 + 5, 2 * 32 + 5), testing::TileColor(8));       // the mask
    EXPECT_EQ(shot.pixel(6 * 32 + 16, 8 * 32 + 10), testing::SpriteColor(2, 3)); // the hero
    EXPECT_TRUE(shotPath.startsWith(dir.filePath(QStringLiteral("screenshots"))));
}

} // namespace
} // namespace halvora
