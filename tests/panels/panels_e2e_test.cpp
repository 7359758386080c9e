// The real program's Application against an in-process peer: it logs in, enters a map, then
// uses an item, drops gold through the drop dialog and trades at a shop. The peer checks every
// byte the client sent.
#include "app/application.h"
#include "frontend/account_screen.h"
#include "frontend/ini_file.h"
#include "frontend/main_menu.h"
#include "game/game_session.h"
#include "game/test_sheets.h"
#include "net/map_wire.h"
#include "net/message_builder.h"
#include "net/requests.h"
#include "panels/dialogs.h"
#include "panels/inventory_grid.h"
#include "panels/inventory_panel.h"
#include "panels/panels.h"
#include "support/loopback_peer.h"
#include "support/message_bytes.h"
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace halvora {
namespace {

class Peer : public LoopbackPeer {
public:
    // Whole messages received so far, without the ones the client repeats on its timers.
    QList<QByteArray> requests() const {
        QList<QByteArray> out;
        for (const QByteArray& m : received().split('\xED'))
            if (!m.isEmpty() && m != "getstats" + QByteArray(1, '\0') &&
                m != "playershpmp" + QByteArray(1, '\0'))
                out << m + '\xED';
        return out;
    }
    bool waitFor(const QByteArray& framed) {
        return QTest::qWaitFor([&] { return requests().contains(framed); }, 5000);
    }
    void send(std::initializer_list<QByteArray> fields) { write(Framed(fields)); }
    void send(const QByteArray& framed) { write(framed); }
};

QByteArray Zeros(const char* name, int count) {
    MessageBuilder b(name);
    for (int i = 0; i < count; ++i)
        b.num(0);
    return b.take();
}

TEST(PanelsEndToEnd, UseDropAndTradeThroughThePanels) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("gfx"));
    testing::TestTilePicture().save(dir.filePath(QStringLiteral("gfx/tiles.bmp")));
    testing::TestSpritePicture().save(dir.filePath(QStringLiteral("gfx/sprites.bmp")));
    testing::TestItemPicture().save(dir.filePath(QStringLiteral("gfx/items.bmp")));
    Peer peer;
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    WriteIniValue("IPCONFIG", "IP", "127.0.0.1", config);
    WriteIniValue("IPCONFIG", "PORT", QString::number(peer.port()), config);

    Application app({QStringLiteral("halvora")}, AppPaths(dir.path()));
    app.start();
    app.frontend().mainMenu()->findChild<QPushButton*>("picLogin")->click();
    QWidget* login = app.frontend().login();
    login->findChild<QLineEdit*>("txtName")->setText(QStringLiteral("bob"));
    login->findChild<QLineEdit*>("txtPassword")->setText(QStringLiteral("secret"));
    login->findChild<QPushButton*>("picConnect")->click();
    ASSERT_TRUE(peer.waitFor(req::Login("bob", "secret")));

    peer.send({"loginok", "1"});
    peer.send({"playerdata", "1", "Hero", "2", "5", "6", "8", "1", "0", "0"});
    peer.send({"updateitem", "1", "Potion", "2", "5", "0", "0"});
    peer.send({"updateitem", "2", "Gold", "6", "12", "0", "0"});
    peer.send({"updateitem", "3", "Sword", "3", "1", "1", "4"});
    peer.send({"updateshop", "4", "Armoury"});
    peer.send({"checkformap", "5", "3"});
    ASSERT_TRUE(peer.waitFor(req::NeedMap(true)));
    MessageBuilder data("mapdata");
    data.num(5);
    EncodeMapFields(data, MapRecord{});
    peer.send(data.take());
    peer.send(Zeros("mapitemdata", 100));
    peer.send(Zeros("mapnpcdata", 20));
    peer.send({"mapdone"});
    peer.send({"ingame"});
    ASSERT_TRUE(peer.waitFor(req::GmTime(0)));
    MessageBuilder inv("playerinv");
    for (int s = 1; s <= InventorySize; ++s) {
        const int item = s == 1 ? 1 : s == 2 ? 2 : s == 50 ? 3 : 0;
        inv.num(item).num(s == 2 ? 250 : 0).num(0);
    }
    peer.send(inv.take());

    GameWindow& window = app.game()->window();
    Panels& panels = *app.panels();
    InventoryPanel& inventory = panels.inventory();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return inventory.list().item(49)->text() == "50: Sword   +4 STR"; }, 5000));
    window.findChild<QPushButton*>("picInventory")->click();
    ASSERT_TRUE(inventory.isVisible());
    // Use the sword in the last cell; a pick-up arrives before the second use.
    InventoryGrid& grid = inventory.grid();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(49).center());
    inventory.findChild<QPushButton*>("lblUseItem")->click();
    peer.send({"playerinvupdate", "3", "1", "0", "0"});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return inventory.list().item(2)->text() == "3: Potion"; }, 5000));
    QTest::keyClick(&window, Qt::Key_F3);
    // Drop 100 of the 250 gold.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(1).center());
    QTest::keyClick(&window, Qt::Key_F5);
    DropDialog* drop = panels.dropDialog();
    ASSERT_NE(drop, nullptr);
    drop->findChild<QPushButton*>("cmdPlus100")->click();
    drop->findChild<QPushButton*>("cmdMinus1")->click();
    QTest::keyClick(drop, Qt::Key_Return);
    // Trade: the shop's second offer.
    window.findChild<QPushButton*>("picTrade")->click();
    ASSERT_TRUE(peer.waitFor(req::Trade()));
    MessageBuilder trade("trade");
    trade.num(4).num(0);
    for (int t = 1; t <= TradeLineCount; ++t) {
        if (t == 2 || t == 5)
            trade.num(2).num(t * 10).num(t == 2 ? 1 : 3).num(1);
        else
            trade.num(0).num(0).num(0).num(0);
    }
    peer.send(trade.take());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panels.tradeDialog() != nullptr; }, 5000));
    TradeDialog* shop = panels.tradeDialog();
    ASSERT_EQ(shop->list().count(), 2);
    EXPECT_EQ(shop->list().item(1)->text(), "Give Armoury 50 Gold for 1 Sword");
    QTest::keyClick(&shop->list(), Qt::Key_Down);
    QTest::keyClick(&shop->list(), Qt::Key_Return);
    ASSERT_TRUE(peer.waitFor(req::TradeRequest(2)));
    QTest::qWait(300); // anything sent late would show up here

    const QList<QByteArray> expected = {
        req::Login("bob", "secret"),
        req::NeedMap(true),
        req::GmTime(0),
        req::UseItem(50),
        req::UseItem(50),
        req::MapDropItem(2, 100),
        req::Trade(),
        req::TradeRequest(2),
    };
    EXPECT_EQ(peer.requests(), expected);
    // Every byte: whole messages only, the periodic ones without fields.
    QByteArray rebuilt;
    for (const QByteArray& m : peer.received().split('\xED'))
        if (!m.isEmpty())
            rebuilt += m + '\xED';
    EXPECT_EQ(rebuilt, peer.received());
    for (const QByteArray& m : peer.received().split('\xED'))
        EXPECT_TRUE(m.isEmpty() || m.endsWith('\0')) << m.toStdString();
}

} // namespace
} // namespace halvora
