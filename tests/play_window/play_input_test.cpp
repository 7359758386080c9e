// The input layer in the real game window and loop: keys and the loop's passes, the chat line,
// clicks at every scale, pasting and copying.
#include "game_fixture.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace halvora {
namespace {

using namespace window_tests;

// Starts at Y 5. After the release, finishing the step and one more pass leave Y at 3, so no third
// move is sent.
TEST(PlayInput, HeldArrowWalksTileByTileUntilReleased) {
    Game g;
    QTest::keyPress(g.keys(), Qt::Key_Up);
    g.pass(); // starts the step: the tile changes at once, the slide follows
    EXPECT_EQ(g.me().Y, 4);
    EXPECT_EQ(g.finishStep(), 7); // with the starting pass, eight at 4 pixels
    g.pass();                     // still held: the next step
    EXPECT_EQ(g.me().Y, 3);
    QTest::keyRelease(g.keys(), Qt::Key_Up);
    g.finishStep();
    g.pass();
    EXPECT_EQ(g.me().Y, 3);
    EXPECT_EQ(g.moves(), (Sent{"playermove|0|1", "playermove|0|1"}));
}

// Up is pressed first and Right second, and Right wins: X goes from 5 to 6 with direction 3. When
// Right is released, Up is still held but starts no new step, so Y stays at 5 and only one move is
// sent.
TEST(PlayInput, RightWhileUpIsHeldTurnsThenReleasingRightStops) {
    Game g;
    QTest::keyPress(g.keys(), Qt::Key_Up);
    QTest::keyPress(g.keys(), Qt::Key_Right);
    g.pass();
    EXPECT_EQ(g.me().X, 6);
    QTest::keyRelease(g.keys(), Qt::Key_Right);
    g.finishStep();
    g.pass();
    EXPECT_EQ(g.moves(), Sent{"playermove|3|1"});
    EXPECT_EQ(g.me().Y, 5);
}

// The move is sent in mode 2. The slide then drops to walking pace, so -28 is one 4-pixel pass
// into a slide starting at -32. Stamina stays at 4.
TEST(PlayInput, ShiftWithStaminaFourStartsARunThatWalks) {
    Game g;
    g.me().SP = 4;
    QTest::keyPress(g.keys(), Qt::Key_Shift);
    QTest::keyPress(g.keys(), Qt::Key_Down, Qt::ShiftModifier);
    g.pass();
    EXPECT_EQ(g.moves(), Sent{"playermove|1|2"});
    // The same pass's slide found too little stamina: walking pace, 4 pixels a pass.
    EXPECT_EQ(g.me().MoveMode, MoveWalking);
    EXPECT_EQ(g.me().OffsetY, -28);
    EXPECT_EQ(g.state.GetPlayerSP(Me), 4);
}

// One running step from X 5 to 4 takes four passes and costs 2 stamina, from 10 to 8. The ten
// passes after the release charge nothing more.
TEST(PlayInput, StaminaIsChargedOncePerCompletedRunningStep) {
    Game g;
    g.me().SP = 10;
    QTest::keyPress(g.keys(), Qt::Key_Shift);
    QTest::keyPress(g.keys(), Qt::Key_Left, Qt::ShiftModifier);
    g.pass();
    EXPECT_EQ(g.me().X, 4);
    EXPECT_EQ(g.finishStep() + 1, 4); // four passes at 8 pixels
    EXPECT_EQ(g.state.GetPlayerSP(Me), 8);
    QTest::keyRelease(g.keys(), Qt::Key_Left, Qt::ShiftModifier);
    for (int i = 0; i < 10; ++i)
        g.pass();
    EXPECT_EQ(g.state.GetPlayerSP(Me), 8);
}

// The release goes to another window and is never delivered here. Losing activation must count as
// a release: after the step finishes, ten passes leave Y at 4 and UpHeld is false.
TEST(PlayInput, KeyReleasedWhileTheWindowHadNoFocusStopsAfterTheStep) {
    Game g;
    g.window.show();
    QApplication::setActiveWindow(&g.window);
    QTest::keyPress(g.keys(), Qt::Key_Up);
    g.pass();
    EXPECT_EQ(g.me().Y, 4);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other); // the release happens elsewhere, unseen
    ASSERT_FALSE(g.window.isActiveWindow());
    g.finishStep();
    for (int i = 0; i < 10; ++i)
        g.pass();
    EXPECT_EQ(g.me().Y, 4);
    EXPECT_FALSE(g.state.UpHeld);
}

// The key stays down while another window is active and is never pressed afresh. Each
// auto-repeated press, followed by a finished step and a pass, must still walk, so Y goes from 4
// to 2 or lower and Up counts as down. After the real release, one more pass and step leave Y
// unchanged.
TEST(PlayInput, AnArrowStillHeldWhenTheWindowGetsTheKeyboardBackWalksOnItsRepeats) {
    Game g;
    g.window.show();
    QApplication::setActiveWindow(&g.window);
    QTest::keyPress(g.keys(), Qt::Key_Up);
    g.pass();
    EXPECT_EQ(g.me().Y, 4);
    QWidget dialog; // closed with the mouse while Up stays down
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_FALSE(g.window.isActiveWindow());
    g.finishStep();
    dialog.hide();
    QApplication::setActiveWindow(&g.window);
    ASSERT_TRUE(g.window.isActiveWindow());

    // The key is never pressed afresh: it arrives only as auto-repeated presses.
    for (int i = 0; i < 2; ++i) {
        // The last argument marks this press as an auto-repeat.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(g.keys(), &repeat);
        g.finishStep();
        g.pass();
    }
    EXPECT_LE(g.me().Y, 2);
    EXPECT_TRUE(g.window.isDown(HeldKey::Up));
    QTest::keyRelease(g.keys(), Qt::Key_Up);
    g.finishStep();
    const int y = g.me().Y;
    g.pass();
    g.finishStep();
    EXPECT_EQ(g.me().Y, y);
}

// Backspace removes the last "l", and Return sends "saymsg|hi al" and empties the line. Enter on
// the empty line then sends "mapgetitem".
TEST(PlayInput, TypingSaysTheLineAndEnterAlonePicksUp) {
    Game g;
    QTest::keyClicks(g.keys(), QStringLiteral("hi all"));
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("hi all"));
    QTest::keyClick(g.keys(), Qt::Key_Backspace);
    QTest::keyClick(g.keys(), Qt::Key_Return);
    EXPECT_EQ(g.state.ChatLine, QString());
    QTest::keyClick(g.keys(), Qt::Key_Enter); // the keypad's Enter is Enter too
    EXPECT_EQ(g.sent, (Sent{"saymsg|hi al", "mapgetitem"}));
}

// Traces the name order for the prefix "bo". Bodil is on map 1 and comes first. Bonnie is known
// only from the noted chat line and comes next. Boris is elsewhere and absent from chat, so he is
// never offered. Tab moves forward and Backtab moves back, and neither takes the keyboard away
// from the play screen, as Tab otherwise could in Qt. The completed "!Bodil hi" is sent as
// "playermsg|Bodil|hi".
TEST(PlayInput, TabCompletesNamesOnTheMapThenFromChatAndKeepsTheKeyboard) {
    Game g;
    g.window.show();
    QApplication::setActiveWindow(&g.window);
    // Waits until the window is really active, because the focus checks below depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g.window));
    g.state.SetPlayerName(5, std::string_view("Bodil"));
    g.state.SetPlayerMap(5, 1);
    g.state.SetPlayerName(6, std::string_view("Boris"));
    g.state.SetPlayerMap(6, 7); // elsewhere: only chat makes the name known
    g.input.noteChatLine(QStringLiteral("[All] Bonnie: hello"));
    QTest::keyClicks(g.keys(), QStringLiteral("!bo"));
    QTest::keyClick(g.keys(), Qt::Key_Tab);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("!Bodil "));
    EXPECT_EQ(QApplication::focusWidget(), g.keys());
    QTest::keyClick(g.keys(), Qt::Key_Tab);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("!Bonnie "));
    QTest::keyClick(g.keys(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("!Bodil "));
    EXPECT_EQ(QApplication::focusWidget(), g.keys());
    QTest::keyClicks(g.keys(), QStringLiteral("hi"));
    QTest::keyClick(g.keys(), Qt::Key_Return);
    EXPECT_EQ(g.sent, Sent{"playermsg|Bodil|hi"});
}

TEST(PlayInput, ControlAttacks) {
    Game g;
    // A real Control press carries its own modifier, which the release check reads.
    QTest::keyPress(g.keys(), Qt::Key_Control, Qt::ControlModifier);
    g.pass();
    EXPECT_EQ(g.sent, Sent{"attack"});
}

// From "café au\tlait\n" the é, the tab and the newline are dropped and the space is kept, which
// gives "caf aulait". Control is not left held after the paste.
TEST(PlayInput, PasteTakesThePrintableCharacters) {
    Game g;
    QApplication::clipboard()->setText(QString::fromUtf8("caf\u00e9 au\tlait\n"));
    QTest::keyClick(g.keys(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("caf aulait"));
    EXPECT_FALSE(g.state.ControlHeld);
}

// Control+C with text selected in the chat box copies nothing: the clipboard keeps "before".
// Control counts as held, nothing is typed and the selection stays.
TEST(PlayInput, ControlCIsNoCopyButAnAttack) {
    Game g;
    g.input.appendChat(QStringLiteral("copy me"), 15);
    QTextEdit& box = g.window.chatBox();
    EXPECT_TRUE(box.textInteractionFlags() & Qt::TextSelectableByMouse);
    QTextCursor c = box.textCursor();
    // Selects the last line, from the end of the document back to the start of that block.
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyPress(g.keys(), Qt::Key_C, Qt::ControlModifier); // Control goes down first
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(g.state.ControlHeld);
    EXPECT_EQ(g.state.ChatLine, QString());
    EXPECT_TRUE(box.textCursor().hasSelection());
    QTest::keyRelease(g.keys(), Qt::Key_C, Qt::ControlModifier);
}

// A drag from x 2 to x 80 across the line selects text, yet focus stays with the play screen.
TEST(PlayInput, ChatBoxSelectsByMouseAndLeavesTheKeyboardToThePlayScreen) {
    Game g;
    g.window.show();
    QApplication::setActiveWindow(&g.window);
    g.window.screen().setFocus();
    g.input.appendChat(QStringLiteral("some words to select"), 15);
    QWidget* view = g.window.chatBox().viewport();
    const QRect line = g.window.chatBox().cursorRect(g.window.chatBox().textCursor());
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(2, line.center().y()));
    QTest::mouseMove(view, QPoint(80, line.center().y()));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(80, line.center().y()));
    EXPECT_TRUE(g.window.chatBox().textCursor().hasSelection());
    EXPECT_EQ(QApplication::focusWidget(), &g.window.screen());
}

// Multiplying the point by the scale keeps it over the same tile, so each scale must send the same
// "search|3|1".
TEST(PlayInput, ClickSearchesTheTileAtEveryScale) {
    for (int scale : {1, 2, 3}) {
        GameWindowOptions o;
        o.scale = scale;
        Game g(o);
        QTest::mouseClick(&g.window.screen(), Qt::RightButton, {}, QPoint(100 * scale, 50 * scale));
        EXPECT_EQ(g.sent, Sent{"search|3|1"}) << scale;
    }
}

// /fps writes "FPS: 0" into the chat box, and /inv calls the showInventory hook once. /train does
// nothing here. None of the three commands sends anything to the server.
TEST(PlayInput, CommandsReachTheWindowAndTheLoop) {
    Game g;
    g.state.ChatLine = QStringLiteral("/fps");
    QTest::keyClick(g.keys(), Qt::Key_Return);
    EXPECT_TRUE(g.window.chatBox().toPlainText().endsWith(QStringLiteral("FPS: 0")));
    int shown = 0;
    g.input.hooks().showInventory = [&] { ++shown; };
    g.state.ChatLine = QStringLiteral("/inv");
    QTest::keyClick(g.keys(), Qt::Key_Return);
    g.state.ChatLine = QStringLiteral("/train"); // no training window yet: nothing
    QTest::keyClick(g.keys(), Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(g.sent.empty());
}

// Each key is clicked once with the default access and the inventory hidden. It is clicked again
// after the access is raised to 2 and the inventory is shown. Over both rounds each hook must be
// called exactly once.
TEST(PlayInput, FunctionKeysOnRelease) {
    Game g;
    int admin = 0, use = 0, drop = 0;
    bool inventory = false;
    g.input.hooks().toggleAdmin = [&] { ++admin; };
    g.input.hooks().useItem = [&] { ++use; };
    g.input.hooks().dropItem = [&] { ++drop; };
    g.input.hooks().inventoryVisible = [&] { return inventory; };
    for (auto k : {Qt::Key_F1, Qt::Key_F3, Qt::Key_F5})
        QTest::keyClick(g.keys(), k);
    g.state.SetPlayerAccess(Me, 2);
    inventory = true;
    for (auto k : {Qt::Key_F1, Qt::Key_F3, Qt::Key_F5})
        QTest::keyClick(g.keys(), k);
    EXPECT_EQ(admin, 1);
    EXPECT_EQ(use, 1);
    EXPECT_EQ(drop, 1);
}

} // namespace
} // namespace halvora
