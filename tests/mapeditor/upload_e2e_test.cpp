// The real program against an in-process peer: the server opens the editor with "editmap", the
// user paints with the mouse and presses Send, and the peer receives exactly the edited map.
#include "app/application.h"
#include "editor_fixture.h"
#include "frontend/account_screen.h"
#include "frontend/ini_file.h"
#include "frontend/main_menu.h"
#include "game/game_session.h"
#include "net/map_wire.h"
#include "net/requests.h"
#include "support/loopback_peer.h"
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace halvora {
namespace {

class Peer : public LoopbackPeer {
public:
    bool waitFor(const QByteArray& bytes) {
        return QTest::qWaitFor([&] { return received().contains(bytes); }, 5000);
    }
    void send(std::initializer_list<QByteArray> fields) { write(Framed(fields)); }
};

// Every field of a whole map in wire order, written out field by field.
QByteArray ExpectedUpload(int mapNumber, const MapRecord& m) {
    QList<QByteArray> f{"MAPDATA",
                        QByteArray::number(mapNumber),
                        m.Name.trimmed().toLatin1(),
                        QByteArray::number(m.Revision),
                        QByteArray::number(m.Moral),
                        QByteArray::number(m.Up),
                        QByteArray::number(m.Down),
                        QByteArray::number(m.Left),
                        QByteArray::number(m.Right),
                        QByteArray::number(m.Music),
                        QByteArray::number(m.BootMap),
                        QByteArray::number(m.BootX),
                        QByteArray::number(m.BootY),
                        QByteArray::number(m.Shop),
                        QByteArray::number(m.Inside)};
    for (const TileRecord& t : m.Tiles)
        for (int v : {int(t.Ground), int(t.Mask), int(t.Anim), int(t.Fringe), int(t.Attribute),
                      int(t.Arg1), int(t.Arg2), int(t.Arg3)})
            f << QByteArray::number(v);
    for (int i = 1; i <= 5; ++i)
        f << QByteArray::number(m.Npcs[static_cast<std::size_t>(i)]);
    QByteArray out;
    for (const QByteArray& x : f)
        out += x + '\0';
    return out + '\xED';
}

TEST(MapEditorEndToEnd, PaintAndSendReachesThePeerByteForByte) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("gfx"));
    testing::TallTileSheet().save(dir.filePath(QStringLiteral("gfx/tiles.bmp")));
    testing::TallTileSheet().save(dir.filePath(QStringLiteral("gfx/sprites.bmp")));
    testing::TallTileSheet().save(dir.filePath(QStringLiteral("gfx/items.bmp")));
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
    login->findChild<QLineEdit*>("txtName")->setText(QStringLiteral("staff"));
    login->findChild<QLineEdit*>("txtPassword")->setText(QStringLiteral("secret"));
    login->findChild<QPushButton*>("picConnect")->click();
    ASSERT_TRUE(peer.waitFor(Framed({"login", "staff", "secret"}).chopped(1)));

    MapRecord map;
    map.Name.assign(std::string_view("Yard"));
    map.Revision = 2;
    map.Up = 9;
    for (TileRecord& t : map.Tiles)
        t.Ground = 1;
    map.tile(4, 4) = {1, 0, 0, 0, TileWarp, 3, 4, 5};
    peer.send({"loginok", "1"});
    peer.send({"playerdata", "1", "Boss", "2", "6", "5", "8", "1", "4", "0"});
    peer.send({"checkformap", "6", "2"});
    ASSERT_TRUE(peer.waitFor(req::NeedMap(true)));
    MessageBuilder data("mapdata");
    data.num(6);
    EncodeMapFields(data, map);
    peer.write(data.take());
    QByteArray items = QByteArray("mapitemdata") + '\0';
    for (int i = 0; i < 100; ++i)
        items += QByteArray("0") + '\0';
    peer.write(items + '\xED');
    QByteArray npcs = QByteArray("mapnpcdata") + '\0';
    for (int i = 0; i < 20; ++i)
        npcs += QByteArray("0") + '\0';
    peer.write(npcs + '\xED');
    peer.send({"mapdone"});
    peer.send({"ingame"});
    ASSERT_TRUE(peer.waitFor(req::GmTime(0)));

    peer.send({"editmap"});
    GameWindow& window = app.game()->window();
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("picMapEditor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 5000));

    // Attribute mode, "Npc Avoid", a click on the warp tile; then layer mode and a drag.
    window.findChild<QAbstractButton*>(QStringLiteral("optAttribs"))->click();
    window.findChild<QAbstractButton*>(QStringLiteral("optNpcAvoid"))->click();
    QWidget* screen = &window.screen();
    const auto mouse = [&](QEvent::Type type, QPoint tile, Qt::MouseButton b,
                           Qt::MouseButtons held) {
        const QPointF pos = QPointF(tile * 32 + QPoint(8, 8)) * window.scale();
        QMouseEvent e(type, pos, screen->mapToGlobal(pos), b, held, Qt::NoModifier);
        QApplication::sendEvent(screen, &e);
    };
    mouse(QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {4, 4}, Qt::LeftButton, Qt::NoButton);
    window.findChild<QAbstractButton*>(QStringLiteral("optLayers"))->click();
    window.findChild<QAbstractButton*>(QStringLiteral("optFringe"))->click();
    app.mapEditor()->core().choices().PaletteColumn = 6;
    mouse(QEvent::MouseButtonPress, {0, 11}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {3, 11}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {3, 11}, Qt::LeftButton, Qt::NoButton);
    // Every click still asks what lies there.
    ASSERT_TRUE(peer.waitFor(req::Search(4, 4)));

    MapRecord edited = map;
    edited.tile(4, 4) = {1, 0, 0, 0, TileNpcAvoid, 0, 0, 0};
    for (int x = 0; x <= 3; ++x)
        edited.tile(x, 11).Fringe = 6;
    peer.clear();
    window.findChild<QAbstractButton*>(QStringLiteral("cmdSend"))->click();
    ASSERT_TRUE(peer.waitFor(ExpectedUpload(6, edited)));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(app.state().CurrentMap, map); // as before until the server sends it again
}

} // namespace
} // namespace halvora
