// Keys, attack, pick-up, tile search and the function keys.
#include "world.h"
#include <Qt>
#include <gtest/gtest.h>

using namespace halvora;
using namespace halvora::testing;

// Pressing a second arrow replaces the held one instead of adding to it, so only Right is recorded
// and the next step goes right.
TEST(TrackMovementKey, OneArrowAtATime) {
    World w;
    w.press(GameKey::Up);
    w.press(GameKey::Right); // Right while Up is held: turns right
    EXPECT_FALSE(w.state.UpHeld);
    EXPECT_TRUE(w.state.RightHeld);
    BeginLocalStep(w.ctx);
    // Direction 3 is right and the second field 1 is a walk; running sends 2 there, as the running
    // case in the step tests shows.
    EXPECT_EQ(w.sent, std::vector<std::string>{"playermove|3|1"});
    // Up was cleared when Right was pressed, so it does not come back here; walking up again needs
    // a new press.
    w.release(GameKey::Right); // and releasing it stops, Up still being down
    EXPECT_FALSE(AnyDirectionHeld(w.state));
}

// Shift and Control are tracked apart from the arrows. Releasing an arrow that is not the held one
// changes nothing, and neither does a key outside the game set.
TEST(TrackMovementKey, ModifiersAndReleases) {
    World w;
    w.press(GameKey::Shift);
    w.press(GameKey::Control);
    w.press(GameKey::Left);
    EXPECT_TRUE(w.state.ShiftHeld && w.state.ControlHeld && w.state.LeftHeld);
    w.release(GameKey::Up); // another arrow's release leaves Left alone
    EXPECT_TRUE(w.state.LeftHeld);
    w.release(GameKey::Shift);
    EXPECT_FALSE(w.state.ShiftHeld);
    EXPECT_TRUE(w.state.ControlHeld);
    w.release(GameKey::Control);
    EXPECT_FALSE(w.state.ControlHeld);
    // Other is what unlisted Qt keys such as Key_A map to; pressing it must not count as pressing
    // a new arrow.
    w.press(GameKey::Other);
    EXPECT_TRUE(w.state.LeftHeld);
}

// While AwaitingMap is set, every key event is dropped. The earlier Up release is therefore lost,
// Down is never recorded and Enter sends no pick-up.
TEST(TrackMovementKey, IgnoredWhileAwaitingMap) {
    World w;
    w.press(GameKey::Up);
    w.state.AwaitingMap = true;
    w.release(GameKey::Up);
    w.press(GameKey::Down);
    w.press(GameKey::Enter);
    EXPECT_TRUE(w.state.UpHeld);
    EXPECT_FALSE(w.state.DownHeld);
    EXPECT_TRUE(w.sent.empty());
}

// Both Return and the keypad Enter become Enter, and any key not listed falls back to Other.
TEST(TrackMovementKey, QtKeysMapToGameKeys) {
    EXPECT_EQ(GameKeyFromQt(Qt::Key_Return), GameKey::Enter);
    EXPECT_EQ(GameKeyFromQt(Qt::Key_Enter), GameKey::Enter);
    EXPECT_EQ(GameKeyFromQt(Qt::Key_Up), GameKey::Up);
    EXPECT_EQ(GameKeyFromQt(Qt::Key_Down), GameKey::Down);
    EXPECT_EQ(GameKeyFromQt(Qt::Key_Left), GameKey::Left);
    EXPECT_EQ(GameKeyFromQt(Qt::Key_Right), GameKey::Right);
    EXPECT_EQ(GameKeyFromQt(Qt::Key_Shift), GameKey::Shift);
    EXPECT_EQ(GameKeyFromQt(Qt::Key_Control), GameKey::Control);
    EXPECT_EQ(GameKeyFromQt(Qt::Key_A), GameKey::Other);
}

// An attack needs Control held and Attacking clear, and more than 1000 ms since AttackStartTick.
// Starting at T, a try at T+1000 sends nothing and a try at T+1001 sends the second attack.
TEST(TryMeleeAttack, AboutOnceASecondWhileControlIsHeld) {
    World w;
    TryMeleeAttack(w.ctx); // Control not held
    EXPECT_TRUE(w.sent.empty());
    w.press(GameKey::Control);
    TryMeleeAttack(w.ctx);
    EXPECT_EQ(w.sent, std::vector<std::string>{"attack"});
    EXPECT_EQ(w.me().Attacking, 1);
    EXPECT_EQ(w.me().AttackStartTick, w.clock.now());
    // Attacking is cleared by hand here. While it stays set, no wait is long enough, which the
    // 5000 ms step below shows.
    w.me().Attacking = 0; // the drawing ends the attack frame after 500 ms
    w.clock.advance(1000);
    TryMeleeAttack(w.ctx);
    EXPECT_EQ(w.sent.size(), 1u);
    w.clock.advance(1);
    TryMeleeAttack(w.ctx);
    EXPECT_EQ(w.sent.size(), 2u);
    w.clock.advance(5000); // still attacking: nothing
    TryMeleeAttack(w.ctx);
    EXPECT_EQ(w.sent.size(), 2u);
}

// The first attack is stamped 200 ticks below INT32_MAX, so the 1001 ms wait crosses the wrap. The
// elapsed time must still come out as 1001 for the second attack to go.
TEST(TryMeleeAttack, WorksAcrossAWrapOfTheTickCounter) {
    World w;
    w.clock.set(INT32_MAX - 200);
    w.press(GameKey::Control);
    TryMeleeAttack(w.ctx);
    w.me().Attacking = 0;
    w.clock.advance(1001);
    TryMeleeAttack(w.ctx);
    EXPECT_EQ(w.sent.size(), 2u);
}

// The 250 ms gap is measured from the pick-up that was sent, not from the ignored press. The third
// press is only 1 ms after the second but 251 ms after the first, and it sends.
TEST(RequestPickUp, EnterTwiceWithin250MsPicksUpOnce) {
    World w;
    w.press(GameKey::Enter);
    w.clock.advance(250);
    w.press(GameKey::Enter);
    EXPECT_EQ(w.sent, std::vector<std::string>{"mapgetitem"});
    w.clock.advance(1);
    w.press(GameKey::Enter);
    EXPECT_EQ(w.sent.size(), 2u);
}

// With text in the chat line, Enter does not pick up. A line of blanks only counts as empty.
TEST(RequestPickUp, OnlyWithAnEmptyChatLine) {
    World w;
    w.state.ChatLine = "hello";
    w.press(GameKey::Enter);
    EXPECT_TRUE(w.sent.empty());
    w.state.ChatLine = "   ";
    w.press(GameKey::Enter);
    EXPECT_EQ(w.sent, std::vector<std::string>{"mapgetitem"});
}

// Pixels are divided into 32-pixel tiles, so (100, 50) becomes tile (3, 1) and (511, 383) is the
// last tile (15, 11). From 512 or 384 onward, and at any negative pixel, nothing is sent. This
// includes -31, which plain integer division would have turned into tile 0.
TEST(RequestTileSearch, PixelsToTiles) {
    struct Case {
        int x, y;
        std::vector<std::string> sent;
    } cases[] = {
        {100, 50, {"search|3|1"}},
        {0, 0, {"search|0|0"}},
        {511, 383, {"search|15|11"}},
        {512, 10, {}},
        {10, 384, {}},
        {-1, 10, {}},
        {10, -31, {}},
        {31, 32, {"search|0|1"}},
    };
    // Each case gets a fresh World so requests from earlier cases do not pile up in sent.
    for (const auto& c : cases) {
        World w;
        RequestTileSearch(w.ctx, c.x, c.y);
        EXPECT_EQ(w.sent, c.sent) << c.x << "," << c.y;
    }
}

// F1 gives None while the local player has no access, even when the third argument is true. F3 and
// F5 act only when that argument is true. F9 acts with it false, and F2 does nothing either way.
TEST(FunctionKeys, ActOnRelease) {
    World w;
    EXPECT_EQ(FunctionKeyOnRelease(Qt::Key_F1, w.state, true), FunctionKeyAction::None);
    // Access 1 on the local slot is enough for F1.
    w.state.SetPlayerAccess(Me, 1);
    EXPECT_EQ(FunctionKeyOnRelease(Qt::Key_F1, w.state, false), FunctionKeyAction::ToggleAdmin);
    EXPECT_EQ(FunctionKeyOnRelease(Qt::Key_F3, w.state, false), FunctionKeyAction::None);
    EXPECT_EQ(FunctionKeyOnRelease(Qt::Key_F3, w.state, true), FunctionKeyAction::UseItem);
    EXPECT_EQ(FunctionKeyOnRelease(Qt::Key_F5, w.state, true), FunctionKeyAction::DropItem);
    EXPECT_EQ(FunctionKeyOnRelease(Qt::Key_F9, w.state, false), FunctionKeyAction::ToggleAtlas);
    EXPECT_EQ(FunctionKeyOnRelease(Qt::Key_F2, w.state, true), FunctionKeyAction::None);
}
