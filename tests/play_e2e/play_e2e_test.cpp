// The real client, logged in through an in-process peer, walks with the arrow keys, runs,
// attacks, talks, picks up and uses a staff command. The peer checks every byte it receives.
#include "support/scripted_peer.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace halvora::testing {
namespace {

// Map 1: open floor with two walls that end each test walk after exactly one step.
MapRecord MapOne() {
    MapRecord map;
    map.Name.assign(std::string_view("Meadow"));
    map.Revision = 3;
    map.Moral = MoralSafeZone;
    map.tile(5, 3).Attribute = TileBlocked;
    map.tile(7, 4).Attribute = TileBlocked;
    return map;
}

class PlayEndToEnd : public ClientAgainstPeer {
protected:
    PlayEndToEnd() : ClientAgainstPeer("E2E Play") {}
};

TEST_F(PlayEndToEnd, WalksTalksAndUsesAStaffCommand) {
    ASSERT_NO_FATAL_FAILURE(LogInByKeyboard(*x_, peer_));

    // Into the world: a staff member of level 2 on map 1 at (5, 5).
    peer_.send(Message("loginok", {"1"}));
    peer_.send(Message("playerdata", {"1", "Bob", "1", "1", "5", "5", "1", "2", "0"}));
    peer_.send(Message("playerhp", {"30", "30"}));
    peer_.send(Message("playermp", {"10", "10"}));
    peer_.send(Message("playersp", {"40", "40"}));
    ASSERT_NO_FATAL_FAILURE(peer_.serveMap(1, MapOne()));
    peer_.send(Message("ingame", {}));
    ASSERT_TRUE(x_->focus("E2E Play"));

    // Walk up one tile: the wall above the next tile ends the walk however long Up is held.
    ASSERT_TRUE(x_->keyDown("Up"));
    EXPECT_TRUE(peer_.waitFor("playermove|0|1"));
    ASSERT_TRUE(x_->keyUp("Up"));
    // Run right one tile.
    ASSERT_TRUE(x_->keyDown("shift"));
    ASSERT_TRUE(x_->keyDown("Right"));
    EXPECT_TRUE(peer_.waitFor("playermove|3|2"));
    ASSERT_TRUE(x_->keyUp("Right"));
    ASSERT_TRUE(x_->keyUp("shift"));
    // Attack.
    ASSERT_TRUE(x_->keyDown("ctrl"));
    EXPECT_TRUE(peer_.waitFor("attack"));
    ASSERT_TRUE(x_->keyUp("ctrl"));
    // Talk, then warp as staff, then pick up with an empty line.
    ASSERT_TRUE(x_->type("hello world"));
    ASSERT_TRUE(x_->key("Return"));
    EXPECT_TRUE(peer_.waitFor("saymsg|hello world"));
    ASSERT_TRUE(x_->type("/warpto 12"));
    ASSERT_TRUE(x_->key("Return"));
    EXPECT_TRUE(peer_.waitFor("WARPTO|12"));
    peer_.send(Message("saymsg", {"Bob: hello world", "15"}));
    ASSERT_TRUE(x_->type("/warpto 1001")); // refused in the chat box, nothing sent
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(x_->type("half typed"));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(x_->key("BackSpace"));
    ASSERT_TRUE(x_->key("Return"));
    EXPECT_TRUE(peer_.waitFor("mapgetitem"));
    QTest::qWait(500); // anything sent late would show up here
    KeepScreenshot(*x_);

    // Every byte: the stream is whole messages only, the periodic requests carry no fields,
    // and the rest is exactly the conversation above.
    EXPECT_TRUE(peer_.onlyWholeMessages()) << peer_.received().toStdString();
    const std::vector<std::string> expected = {
        "login|bob|secret|4|1|5", "usechar|1", "needmap|yes",        "GmTime|0",  "playermove|0|1",
        "playermove|3|2",         "attack",    "saymsg|hello world", "WARPTO|12", "mapgetitem",
    };
    EXPECT_EQ(peer_.requests(), expected);
    EXPECT_EQ(peer_.connections(), 1);
}

} // namespace
} // namespace halvora::testing
