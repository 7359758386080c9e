// The real program against an in-process peer: the server opens the editor with "editmap", the
// user paints with the mouse and presses Send, and the peer receives exactly the edited map.
#include "editor_fixture.h"
#include "net/requests.h"
#include "support/app_client.h"
#include "support/scripted_peer.h"
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace halvora {
namespace {

// Waits until the client's bytes hold `bytes`.
bool Received(const testing::ScriptedPeer& peer, const QByteArray& bytes) {
    return testing::WaitUntil([&] { return peer.received().contains(bytes); });
}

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
    testing::ScriptedPeer peer;
    testing::AppClient client(peer.port(), testing::TallTileSheet(), testing::TallTileSheet(),
                              testing::TallTileSheet());
    ASSERT_NO_FATAL_FAILURE(client.logIn(QStringLiteral("staff"), QStringLiteral("secret")));
    ASSERT_TRUE(peer.waitFor("login|staff|secret|4|1|5"));

    MapRecord map;
    map.Name.assign(std::string_view("Yard"));
    map.Revision = 2;
    map.Up = 9;
    for (TileRecord& t : map.Tiles)
        t.Ground = 1;
    map.tile(4, 4) = {1, 0, 0, 0, TileWarp, 3, 4, 5};
    peer.send({"loginok", "1"});
    peer.send({"playerdata", "1", "Boss", "2", "6", "5", "8", "1", "4", "0"});
    ASSERT_NO_FATAL_FAILURE(peer.serveMap(6, map));
    peer.send({"ingame"});

    peer.send({"editmap"});
    GameWindow& window = client.window();
    Application& app = client.app();
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("picMapEditor"));
    ASSERT_TRUE(testing::WaitUntil([&] { return panel->isVisible(); }));

    // Attribute mode, "Npc Avoid", a click on the warp tile; then layer mode and a drag.
    window.findChild<QAbstractButton*>(QStringLiteral("optAttribs"))->click();
    window.findChild<QAbstractButton*>(QStringLiteral("optNpcAvoid"))->click();
    QWidget* screen = &window.screen();
    const auto mouse = [&](QEvent::Type type, QPoint tile, Qt::MouseButton b,
                           Qt::MouseButtons held) {
        const QPointF pos = window.screen().widgetPosOf(tile * 32 + QPoint(8, 8));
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
    ASSERT_TRUE(Received(peer, req::Search(4, 4)));

    MapRecord edited = map;
    edited.tile(4, 4) = {1, 0, 0, 0, TileNpcAvoid, 0, 0, 0};
    for (int x = 0; x <= 3; ++x)
        edited.tile(x, 11).Fringe = 6;
    peer.clear();
    window.findChild<QAbstractButton*>(QStringLiteral("cmdSend"))->click();
    ASSERT_TRUE(Received(peer, ExpectedUpload(6, edited)));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(app.state().CurrentMap, map); // as before until the server sends it again
}

} // namespace
} // namespace halvora
