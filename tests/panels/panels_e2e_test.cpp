// The real program's Application against an in-process peer: it logs in, enters a map, then
// uses an item, drops gold through the drop dialog and trades at a shop. The peer checks every
// byte the client sent.
#include "game/game_session.h"
#include "game/test_sheets.h"
#include "net/message_builder.h"
#include "net/requests.h"
#include "panels/dialogs.h"
#include "panels/inventory_grid.h"
#include "panels/inventory_panel.h"
#include "panels/panels.h"
#include "support/app_client.h"
#include "support/scripted_peer.h"
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace halvora {
namespace {

using testing::Line;

TEST(PanelsEndToEnd, UseDropAndTradeThroughThePanels) {
    testing::ScriptedPeer peer;
    testing::AppClient client(peer.port(), testing::TestTilePicture(), testing::TestSpritePicture(),
                              testing::TestItemPicture());
    ASSERT_NO_FATAL_FAILURE(client.logIn(QStringLiteral("bob"), QStringLiteral("secret")));
    ASSERT_TRUE(peer.waitFor(Line(req::Login("bob", "secret"))));

    peer.send({"loginok", "1"});
    peer.send({"playerdata", "1", "Hero", "2", "5", "6", "8", "1", "0", "0"});
    peer.send({"updateitem", "1", "Potion", "2", "5", "0", "0"});
    peer.send({"updateitem", "2", "Gold", "6", "12", "0", "0"});
    peer.send({"updateitem", "3", "Sword", "3", "1", "1", "4"});
    peer.send({"updateshop", "4", "Armoury"});
    MapRecord map;
    map.Revision = 3;
    ASSERT_NO_FATAL_FAILURE(peer.serveMap(5, map));
    peer.send({"ingame"});
    MessageBuilder inv("playerinv");
    for (int s = 1; s <= InventorySize; ++s) {
        const int item = s == 1 ? 1 : s == 2 ? 2 : s == 50 ? 3 : 0;
        inv.num(item).num(s == 2 ? 250 : 0).num(0);
    }
    peer.send(inv.take());

    GameWindow& window = client.window();
    Panels& panels = *client.app().panels();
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
    ASSERT_TRUE(peer.waitFor(Line(req::Trade())));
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
    ASSERT_TRUE(peer.waitFor(Line(req::TradeRequest(2))));
    QTest::qWait(300); // anything sent late would show up here

    const std::vector<std::string> expected = {
        Line(req::Login("bob", "secret")),
        Line(req::NeedMap(true)),
        Line(req::GmTime(0)),
        Line(req::UseItem(50)),
        Line(req::UseItem(50)),
        Line(req::MapDropItem(2, 100)),
        Line(req::Trade()),
        Line(req::TradeRequest(2)),
    };
    EXPECT_EQ(peer.requests(), expected);
    // Every byte: whole messages only, the periodic ones without fields.
    EXPECT_TRUE(peer.onlyWholeMessages()) << peer.received().toStdString();
}

} // namespace
} // namespace halvora
