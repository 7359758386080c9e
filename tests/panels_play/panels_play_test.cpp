// The real client, logged in through an in-process peer, opens the inventory with "/inv", uses
// an item with F3, drops gold with F5 and the drop dialog, and trades with "/trade", all from
// the keyboard. The peer checks every byte it receives.
#include "net/message_builder.h"
#include "support/scripted_peer.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace halvora::testing {
namespace {

class PanelsPlay : public ClientAgainstPeer {
protected:
    PanelsPlay() : ClientAgainstPeer("E2E Panels") {}
};

TEST_F(PanelsPlay, UsesDropsAndTradesFromTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(LogInByKeyboard(*x_, peer_));
    peer_.send(Message("loginok", {"1"}));
    peer_.send(Message("playerdata", {"1", "Bob", "1", "1", "5", "5", "1", "0", "0"}));
    peer_.send(Message("updateitem", {"1", "Gold Coins", "0", "12", "0", "0"}));
    peer_.send(Message("updateitem", {"2", "Red Potion", "1", "5", "0", "0"}));
    peer_.send(Message("updateitem", {"3", "Dagger", "2", "1", "1", "2"}));
    peer_.send(Message("updateshop", {"1", "Mira"}));
    MapRecord map;
    map.Revision = 3;
    ASSERT_NO_FATAL_FAILURE(peer_.serveMap(1, map));
    peer_.send(Message("ingame", {}));
    MessageBuilder inv("playerinv");
    for (int s = 1; s <= InventorySize; ++s)
        inv.num(s <= 2 ? s : 0).num(s == 1 ? 250 : s == 2 ? 1 : 0).num(0);
    peer_.send(inv.take());
    ASSERT_TRUE(x_->focus("E2E Panels"));

    // The inventory: slot 1 is selected; F3 uses it, F5 opens the drop dialog for the gold.
    ASSERT_TRUE(x_->type("/inv"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(x_->key("F3"));
    ASSERT_TRUE(peer_.waitFor("USEITEM|1"));
    ASSERT_TRUE(x_->key("F5"));
    ASSERT_TRUE(x_->focus("Drop Item"));
    ASSERT_TRUE(x_->key("Up"));
    ASSERT_TRUE(x_->key("Up"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("MAPDROPITEM|1|3")) << ::testing::PrintToString(peer_.requests());

    // The shop: its second row, chosen with Down and dealt with Enter; Esc closes.
    ASSERT_TRUE(x_->focus("E2E Panels"));
    ASSERT_TRUE(x_->type("/trade"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("trade"));
    MessageBuilder trade("trade");
    trade.num(1).num(1);
    for (int t = 1; t <= TradeLineCount; ++t) {
        const bool offered = t == 2 || t == 3;
        trade.num(offered ? 1 : 0).num(10 * t).num(offered ? t : 0).num(1);
    }
    peer_.send(trade.take());
    ASSERT_TRUE(x_->focus("Trade"));
    ASSERT_TRUE(x_->key("Down"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("traderequest|2"));
    ASSERT_TRUE(x_->key("Escape"));
    ASSERT_TRUE(x_->focus("E2E Panels"));
    ASSERT_TRUE(x_->key("F3"));
    ASSERT_TRUE(peer_.waitFor("USEITEM|1", 2));
    QTest::qWait(500); // anything sent late would show up here
    KeepScreenshot(*x_);

    EXPECT_TRUE(peer_.onlyWholeMessages()) << peer_.received().toStdString();
    const std::vector<std::string> expected = {
        "login|bob|secret|4|1|5", "usechar|1", "needmap|yes",    "GmTime|0",  "USEITEM|1",
        "MAPDROPITEM|1|3",        "trade",     "traderequest|2", "USEITEM|1",
    };
    EXPECT_EQ(peer_.requests(), expected);
    EXPECT_EQ(peer_.connections(), 1);
}

} // namespace
} // namespace halvora::testing
