// The play window with rebound keys, the chat box's context menu, highlighted lines and time
// stamps: real key and mouse events on the real window.
#include "game/chat_box.h"
#include "game_fixture.h"
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace halvora {
namespace {

using namespace window_tests;

// Binding Home to WalkUp must do two things: Up alone no longer walks, and Home walks from Y 5 to
// 4 and then to 3. The second step comes because Home is still held when the first step finishes.
// Exactly one "playermove|0|1" goes out per step.
TEST(ReboundKeys, AReboundWalkKeyWalksAndTheOldOneNoLonger) {
    Game g;
    // Gives the loop the window as its source of key state, so the loop's passes see the keys as
    // the window's bindings read them.
    g.loop.setKeyState(&g.window);
    KeyBindings keys;
    // The test must stop here if the binding is refused, or the rest would only exercise the
    // default keys.
    ASSERT_EQ(keys.bind(KeyAction::WalkUp, 0, BoundKey{Qt::Key_Home}, false).result,
              BindResult::Bound);
    g.window.setKeyBindings(keys);
    QTest::keyPress(g.keys(), Qt::Key_Up);
    g.pass();
    EXPECT_TRUE(g.moves().empty());
    // Up is let go before Home goes down, so nothing but the rebound key is held when walking is
    // checked.
    QTest::keyRelease(g.keys(), Qt::Key_Up);
    QTest::keyPress(g.keys(), Qt::Key_Home);
    g.pass();
    EXPECT_EQ(g.me().Y, 4);
    g.finishStep();
    g.pass(); // still held, as the release check sees it: the next step
    EXPECT_EQ(g.me().Y, 3);
    // After the release, finishing the step and one more pass must not start a third step, so the
    // list below holds exactly two moves.
    QTest::keyRelease(g.keys(), Qt::Key_Home);
    g.finishStep();
    g.pass();
    EXPECT_EQ(g.moves(), (Sent{"playermove|0|1", "playermove|0|1"}));
}

// F9 is not bound here, so it must leave the atlas alone, while F2 toggles it once. Once Attack
// moves to Insert, holding Control sends nothing and Insert sends "attack".
TEST(ReboundKeys, AttackAndFunctionKeysFollowTheirKeys) {
    Game g;
    g.loop.setKeyState(&g.window);
    int atlas = 0;
    g.input.hooks().toggleAtlas = [&] { ++atlas; };
    KeyBindings keys;
    keys.bind(KeyAction::Attack, 0, BoundKey{Qt::Key_Insert}, false);
    keys.bind(KeyAction::Atlas, 0, BoundKey{Qt::Key_F2}, false);
    g.window.setKeyBindings(keys);
    QTest::keyClick(g.keys(), Qt::Key_F9);
    EXPECT_EQ(atlas, 0);
    QTest::keyClick(g.keys(), Qt::Key_F2);
    EXPECT_EQ(atlas, 1);
    QTest::keyPress(g.keys(), Qt::Key_Control);
    g.pass();
    // The streamed front() is evaluated only when the check fails, and the list is not empty then.
    EXPECT_TRUE(g.sent.empty()) << g.sent.front();
    QTest::keyRelease(g.keys(), Qt::Key_Control);
    QTest::keyPress(g.keys(), Qt::Key_Insert);
    g.pass();
    EXPECT_EQ(g.sent, Sent{"attack"});
}

// With the keypad bindings on, keypad 6 walks right from X 5 to 6 and adds nothing to the chat
// line. The main row's 6, without KeypadModifier, still types.
TEST(ReboundKeys, KeypadDigitsWalkInsteadOfTyping) {
    Game g;
    g.loop.setKeyState(&g.window);
    KeyBindings keys;
    keys.useKeypadForWalking();
    g.window.setKeyBindings(keys);
    QTest::keyPress(g.keys(), Qt::Key_6, Qt::KeypadModifier);
    g.pass();
    EXPECT_EQ(g.me().X, 6);
    EXPECT_EQ(g.state.ChatLine, QString());
    QTest::keyRelease(g.keys(), Qt::Key_6, Qt::KeypadModifier);
    // The step is finished before typing, so the typed 6 is checked with no walk in progress.
    g.finishStep();
    QTest::keyClick(g.keys(), Qt::Key_6); // the main row's 6 types
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("6"));
}

// F11 works through the default bindings and emits fullScreenChanged once. After Options is
// rebound to F4, F10 emits no sideButtonClicked, and F4 emits it with the button name
// "picOptions".
TEST(ReboundKeys, TheWindowsOwnKeysFollowTheirKeysToo) {
    Game g;
    QSignalSpy options(&g.window, &GameWindow::sideButtonClicked);
    QSignalSpy full(&g.window, &GameWindow::fullScreenChanged);
    QTest::keyClick(g.keys(), Qt::Key_F11);
    ASSERT_EQ(full.count(), 1);
    EXPECT_TRUE(g.window.fullScreen());
    KeyBindings keys;
    keys.bind(KeyAction::Options, 0, BoundKey{Qt::Key_F4}, false);
    g.window.setKeyBindings(keys);
    QTest::keyClick(g.keys(), Qt::Key_F10);
    EXPECT_EQ(options.count(), 0);
    QTest::keyClick(g.keys(), Qt::Key_F4);
    ASSERT_EQ(options.count(), 1);
    // The first argument of the first recorded emission.
    EXPECT_EQ(options.at(0).at(0).toString(), QStringLiteral("picOptions"));
}

// Traces the history. After "first" and "'second" are sent, PageUp recalls "'second". Once
// HistoryBack is on F6, PageUp changes nothing, because it would otherwise have gone back to
// "first". F6 does go back to "first", and PageDown, which is not rebound, comes forward to
// "'second" again.
TEST(ReboundKeys, HistoryKeysRecallWhatWasSent) {
    Game g;
    // Each line is typed and then sent with Return, which puts it into the history.
    for (const char* line : {"first", "'second"}) {
        QTest::keyClicks(g.keys(), QString::fromLatin1(line));
        QTest::keyClick(g.keys(), Qt::Key_Return);
    }
    QTest::keyClick(g.keys(), Qt::Key_PageUp);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("'second"));
    KeyBindings keys;
    keys.bind(KeyAction::HistoryBack, 0, BoundKey{Qt::Key_Up}, false); // refused: walks
    keys.bind(KeyAction::HistoryBack, 0, BoundKey{Qt::Key_F6}, false);
    g.window.setKeyBindings(keys);
    QTest::keyClick(g.keys(), Qt::Key_PageUp);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("'second"));
    QTest::keyClick(g.keys(), Qt::Key_F6);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("first"));
    QTest::keyClick(g.keys(), Qt::Key_PageDown);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("'second"));
}

// The middle of the chat box's line that holds `text`, in viewport pixels.
QPoint PointOf(QTextEdit& box, const QString& text) {
    // Takes the block of the first match. The point therefore lies on the first line that contains
    // `text`, wherever on that line the text sits.
    const QTextBlock block = box.document()->find(text).block();
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock);
    const QRect end = box.cursorRect(c);
    // Halving the x of the end-of-line cursor puts the point midway along the line's text: a line
    // ending at x 180 gives x 90. The y is the middle of the line's height.
    return QPoint(end.left() / 2, end.center().y());
}

// Compares actions by exact text and returns the first match, or nullptr if none matches. The
// explicit length means the string_view needs no terminator.
QAction* ActionNamed(QMenu* menu, std::string_view text) {
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromLatin1(text.data(), qsizetype(text.size())))
            return a;
    return nullptr;
}

// The selection is in Bob's line, but the menu opens over Carl's line. Copy takes the selection,
// Copy Line takes the whole line under the point, and Copy Name takes that line's speaker, "Carl",
// with "[All] " left out. In the second half nothing is selected, so Copy is disabled while Copy
// Line is not. On a line with no "name:" speaker, nameAt gives the first word, "The".
TEST(ChatBox, TheContextMenuCopiesASelectionALineAndAName) {
    Game g;
    g.window.show();
    QTextEdit& box = g.window.chatBox();
    g.window.appendChat(QStringLiteral("Bob: meet me at the well"), 15);
    g.window.appendChat(QStringLiteral("[All] Carl: hello"), 14);
    g.window.appendChat(QStringLiteral("The day has dawned."), 14);
    // A range selected with the mouse.
    QTextCursor c = box.document()->find(QStringLiteral("meet me"));
    box.setTextCursor(c);
    ChatBoxView& view = g.window.chatView();
    QMenu* menu = view.showMenu(PointOf(box, QStringLiteral("Carl")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 3);
    ActionNamed(menu, chat_box_text::Copy)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("meet me"));
    ActionNamed(menu, chat_box_text::CopyLine)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[All] Carl: hello"));
    ActionNamed(menu, chat_box_text::CopyName)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Carl"));
    menu->close();
    // Nothing selected, a line without a speaker.
    box.setTextCursor(QTextCursor(box.document()));
    QMenu* plain = view.showMenu(PointOf(box, QStringLiteral("dawned")));
    EXPECT_FALSE(ActionNamed(plain, chat_box_text::Copy)->isEnabled());
    EXPECT_TRUE(ActionNamed(plain, chat_box_text::CopyLine)->isEnabled());
    EXPECT_EQ(view.nameAt(PointOf(box, QStringLiteral("dawned"))), QStringLiteral("The"));
    plain->close();
}

// Sends a real mouse context-menu event to the viewport and then finds the menu as the box's child
// named "mnuChat". Copy is enabled because the selection exists. After the menu closes, the
// selection is still there and keyboard focus has not moved: A types a lower-case "a" into the
// play screen's chat line.
TEST(ChatBox, ARightClickOpensTheMenuAndTheKeysStayWithThePlayScreen) {
    Game g;
    g.window.show();
    QApplication::setActiveWindow(&g.window);
    g.window.screen().setFocus();
    g.window.appendChat(QStringLiteral("Bob: select me"), 15);
    QTextEdit& box = g.window.chatBox();
    box.setTextCursor(box.document()->find(QStringLiteral("select")));
    const QPoint at = PointOf(box, QStringLiteral("select"));
    // QContextMenuEvent takes the position both in viewport coordinates and in global coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box.viewport()->mapToGlobal(at));
    QApplication::sendEvent(box.viewport(), &event);
    QMenu* menu = box.findChild<QMenu*>(QStringLiteral("mnuChat"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ActionNamed(menu, chat_box_text::Copy)->isEnabled());
    menu->close();
    EXPECT_TRUE(box.textCursor().hasSelection()); // the selection survives
    QTest::keyClick(g.keys(), Qt::Key_A);
    EXPECT_EQ(g.state.ChatLine, QStringLiteral("a"));
}

// The clock is fixed at 9:05. The line appended before setShowTimes(true) gets no stamp, and the
// line after it gets a zero-padded "[09:05] " prefix. The third argument, true, gives that block a
// background brush, while the earlier block keeps NoBrush.
TEST(ChatBox, TimeStampsAndHighlights) {
    Game g;
    g.window.show();
    ChatBoxView& view = g.window.chatView();
    view.setClock([] { return QTime(9, 5); });
    g.window.appendChat(QStringLiteral("no time"), 15);
    view.setShowTimes(true);
    g.window.appendChat(QStringLiteral("Bob: hi Me"), 15, true);
    const QTextDocument& doc = *g.window.chatBox().document();
    EXPECT_EQ(doc.lastBlock().previous().text(), QStringLiteral("no time"));
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("[09:05] Bob: hi Me"));
    EXPECT_NE(doc.lastBlock().blockFormat().background().style(), Qt::NoBrush);
    EXPECT_EQ(doc.lastBlock().previous().blockFormat().background().style(), Qt::NoBrush);
    // The name of a stamped line is the speaker's, not the time's.
    EXPECT_EQ(view.nameAt(PointOf(g.window.chatBox(), QStringLiteral("Bob: hi"))),
              QStringLiteral("Bob"));
}

} // namespace
} // namespace halvora
