// The game window: controls by name, title, chat box, scale, screenshots, keys and mouse.
#include "game/game_window.h"
#include "game/play_screen.h"
#include "game/text_palette.h"
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace halvora {
namespace {

// Records the keys and the frame-pixel points the window passes on, and ignores buttons and
// modifiers.
struct RecordingInput : WindowInput {
    std::vector<int> downs, ups;
    std::vector<QPoint> clicks, moves;
    void keyDown(QKeyEvent& e) override { downs.push_back(e.key()); }
    void keyUp(QKeyEvent& e) override { ups.push_back(e.key()); }
    void screenMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) override {
        clicks.push_back(p);
    }
    void screenMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint p) override {
        moves.push_back(p);
    }
};

// The tests find controls by these object names, so renaming one breaks the lookups. At scale 1
// the play screen is 512 by 384, and the chat box never takes focus.
TEST(GameWindow, HasTheNamedControls) {
    GameWindow w({});
    EXPECT_EQ(w.objectName(), QStringLiteral("frmOstrel"));
    for (const char* name :
         {"picScreen", "txtChat", "lblHP", "lblMP", "lblSP", "HpBar", "MpBar", "SpBar", "txtGN",
          "picInventory", "picSpells", "picStats", "picTrain", "picTrade", "picOptions", "picQuit"})
        EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w.screen().size(), QSize(512, 384));
    EXPECT_EQ(w.chatBox().focusPolicy(), Qt::NoFocus);
}

// Without a game name, both the txtGN label and the window title read "Halvora Online".
TEST(GameWindow, TitleIsTheGameNameOrOurOwn) {
    GameWindow plain({});
    EXPECT_EQ(plain.findChild<QLabel*>("txtGN")->text(), QStringLiteral("Halvora Online"));
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Halvora Online"));
    GameWindowOptions o;
    o.gameName = QStringLiteral("Northwind");
    GameWindow named(o);
    EXPECT_EQ(named.findChild<QLabel*>("txtGN")->text(), QStringLiteral("Northwind"));
    EXPECT_EQ(named.windowTitle(), QStringLiteral("Northwind"));
}

// The document starts with an empty block and each appended line opens a new one, so two lines
// give three blocks. Each line's first fragment is drawn in its palette colour.
TEST(GameWindow, ChatLinesStartWithABreakInTheirColours) {
    GameWindow w({});
    w.appendChat(QStringLiteral("first"), ColorBrightRed);
    w.appendChat(QStringLiteral("second"), ColorBrightGreen);
    QTextDocument* doc = w.chatBox().document();
    ASSERT_EQ(doc->blockCount(), 3);
    EXPECT_TRUE(doc->findBlockByNumber(0).text().isEmpty());
    const QTextBlock b1 = doc->findBlockByNumber(1), b2 = doc->findBlockByNumber(2);
    EXPECT_EQ(b1.text(), QStringLiteral("first"));
    EXPECT_EQ(b2.text(), QStringLiteral("second"));
    EXPECT_EQ(b1.begin().fragment().charFormat().foreground().color(),
              QColor(PaletteColor(ColorBrightRed)));
    EXPECT_EQ(b2.begin().fragment().charFormat().foreground().color(),
              QColor(PaletteColor(ColorBrightGreen)));
}

// After 200 lines and one event pass, the point 8 pixels above the viewport's bottom lies in the
// last line, which shows the box scrolled to the newest line.
TEST(GameWindow, ManyLinesKeepTheNewestInView) {
    GameWindow w({});
    w.show();
    for (int i = 0; i < 200; ++i)
        w.appendChat(QStringLiteral("line %1").arg(i), ColorWhite);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.chatBox().document()->blockCount(), 201);
    const QTextCursor last =
        w.chatBox().cursorForPosition(QPoint(5, w.chatBox().viewport()->height() - 8));
    EXPECT_EQ(last.block().text(), QStringLiteral("line 199"));
}

// Whether the newest line of the chat box is wholly inside its viewport.
bool NewestLineWhollyInView(QTextEdit& box) {
    QTextDocument* doc = box.document();
    const QRectF r = doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    const int scrolled = box.verticalScrollBar()->value();
    return r.top() - scrolled >= 0 && r.bottom() - scrolled <= box.viewport()->height();
}

// Lines of one to four repeats of the phrase wrap to varied heights. Every rescale rewraps the
// chat at a new width and must keep the newest line fully visible.
TEST(GameWindow, TheNewestChatLineStaysWhollyInViewWhenTheScreenSizeChanges) {
    GameWindowOptions o;
    o.scale = 2;
    GameWindow w(o);
    w.show();
    const QString words = QStringLiteral("a long line of chat that wraps at the smaller width ");
    for (int i = 0; i < 60; ++i)
        w.appendChat(words.repeated(1 + i % 4) + QString::number(i), ColorWhite);
    QCoreApplication::processEvents();
    ASSERT_TRUE(NewestLineWhollyInView(w.chatBox()));
    for (int scale : {1, 3, 2, 1}) {
        w.setScale(scale);
        QCoreApplication::processEvents();
        EXPECT_TRUE(NewestLineWhollyInView(w.chatBox())) << scale;
    }

    // A reader scrolled back is not pulled to the end.
    QScrollBar* bar = w.chatBox().verticalScrollBar();
    // Halfway down is not the end, so after a rescale the bar must stay short of its maximum.
    bar->setValue(bar->maximum() / 2);
    w.setScale(2);
    QCoreApplication::processEvents();
    EXPECT_LT(bar->value(), bar->maximum());
}

// Grabs the visible scroll bar and counts its pixels. None may have a lightness above 160, and
// some must have the handle colour checked below.
TEST(GameWindow, TheChatScrollBarIsDrawnInTheGamesColours) {
    GameWindow w({});
    w.show();
    for (int i = 0; i < 100; ++i)
        w.appendChat(QStringLiteral("line %1").arg(i), ColorWhite);
    QCoreApplication::processEvents();
    QScrollBar* bar = w.chatBox().verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QImage picture = bar->grab().toImage();
    int light = 0, handle = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            light += c.lightness() > 160;
            handle += c == QColor(0x6b, 0x5d, 0x43);
        }
    EXPECT_EQ(light, 0);
    EXPECT_GT(handle, 0);
}

// The scale box offers each scale whose whole window, as windowSizeAt gives it, fits the available
// area, and always offers 1x. A remembered scale above the largest offered one drops to that
// largest one. An area exactly at3 in size admits 3x, but one pixel less in either direction does
// not.
TEST(GameWindow, OnlyScalesWhoseWindowFitsTheScreenAreOffered) {
    GameWindow probe({});
    const QSize at2 = probe.windowSizeAt(2), at3 = probe.windowSizeAt(3);
    ASSERT_LT(at2.height(), at3.height());
    const struct {
        QSize area;
        int remembered;
        std::vector<QString> offered;
        int scale;
    } cases[] = {
        {QSize(2560, 1400), 3, {"1x", "2x"}, 2}, // 3x is larger than the screen
        {QSize(2560, 1400), 2, {"1x", "2x"}, 2}, {QSize(2560, 1400), 1, {"1x", "2x"}, 1},
        {QSize(1920, 1040), 2, {"1x"}, 1}, // the whole window at 2x is taller than 1080p
        {QSize(800, 600), 2, {"1x"}, 1},   // 1x is offered whatever the screen
        {at3, 3, {"1x", "2x", "3x"}, 3},         {at3 - QSize(0, 1), 3, {"1x", "2x"}, 2},
        {at3 - QSize(1, 0), 3, {"1x", "2x"}, 2}, {at2, 3, {"1x", "2x"}, 2},
    };
    // The lambdas capture c and saved by reference, and both outlive w within each iteration.
    for (const auto& c : cases) {
        int saved = 0;
        GameWindowOptions o;
        o.scale = c.remembered;
        o.availableArea = [&] { return c.area; };
        o.saveScale = [&](int s) { saved = s; };
        GameWindow w(o);
        auto* box = w.findChild<QComboBox*>("cmbScale");
        std::vector<QString> offered;
        for (int i = 0; i < box->count(); ++i)
            offered.push_back(box->itemText(i));
        EXPECT_EQ(offered, c.offered) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(w.scale(), c.scale) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(box->currentData().toInt(), c.scale);
        // Falling back to a smaller scale must not overwrite the saved choice.
        EXPECT_EQ(saved, 0); // the remembered choice stays for a larger screen
    }
}

// The gap between windowSizeAt(1) and the widget's size at scale 1 is taken as the window frame.
// At each scale, the widget size plus that gap must equal the predicted size.
TEST(GameWindow, TheSizeOfTheWindowAtAScaleIsTheSizeItTakes) {
    GameWindow w({});
    w.show();
    QCoreApplication::processEvents();
    const QSize predicted[] = {w.windowSizeAt(1), w.windowSizeAt(2), w.windowSizeAt(3)};
    const QSize frame = w.windowSizeAt(1) - w.size();
    EXPECT_GE(frame.width(), 0);
    EXPECT_GE(frame.height(), 0);
    for (int s = 1; s <= 3; ++s) {
        w.setScale(s);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.size() + frame, predicted[s - 1]) << s;
    }
}

TEST(GameWindow, ScaleResizesTheScreenAndIsRemembered) {
    int saved = 0;
    GameWindowOptions o;
    o.scale = 2;
    o.saveScale = [&](int s) { saved = s; };
    GameWindow w(o);
    EXPECT_EQ(w.screen().size(), QSize(1024, 768));
    auto* box = w.findChild<QComboBox*>("cmbScale");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("2x"));
    box->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to act as a user's
    // choice.
    emit box->activated(2);
    // Index 2 is 3x, which triples the 512 by 384 screen, and 3 is saved.
    EXPECT_EQ(w.screen().size(), QSize(1536, 1152));
    EXPECT_EQ(saved, 3);
    GameWindowOptions odd;
    odd.scale = 9;
    // An out-of-range scale of 9 is held to 3.
    EXPECT_EQ(GameWindow(odd).scale(), 3);
}

// A click at (x * s, y * s), or anywhere in that enlarged cell, reaches the input as frame point
// (x, y). For example, (1535, 1151) at scale 3 becomes (511, 383).
TEST(GameWindow, ClicksMapBackToFramePixelsAtEveryScale) {
    for (int scale : {1, 2, 3}) {
        GameWindowOptions o;
        o.scale = scale;
        GameWindow w(o);
        RecordingInput input;
        w.setInput(&input);
        QTest::mouseClick(&w.screen(), Qt::LeftButton, {}, QPoint(100 * scale, 50 * scale));
        QTest::mouseClick(&w.screen(), Qt::RightButton, {},
                          QPoint(511 * scale + scale - 1, 383 * scale + scale - 1));
        ASSERT_EQ(input.clicks.size(), 2u);
        EXPECT_EQ(input.clicks[0], QPoint(100, 50)) << scale;
        EXPECT_EQ(input.clicks[1], QPoint(511, 383)) << scale;
    }
}

// Each frame pixel becomes a 3 by 3 block. Pixel (10, 20) covers (30..32, 60..62), so (33, 62) and
// (29, 60) show the fill colour.
TEST(GameWindow, ScaledScreenShowsThePixelsEnlarged) {
    QImage frame(512, 384, QImage::Format_RGB32);
    frame.fill(qRgb(1, 2, 3));
    frame.setPixel(10, 20, qRgb(250, 0, 0));
    const QImage big = ScaleFrame(frame, 3);
    EXPECT_EQ(big.size(), QSize(1536, 1152));
    EXPECT_EQ(big.pixel(30, 60), qRgb(250, 0, 0));
    EXPECT_EQ(big.pixel(32, 62), qRgb(250, 0, 0));
    EXPECT_EQ(big.pixel(33, 62), qRgb(1, 2, 3));
    EXPECT_EQ(big.pixel(29, 60), qRgb(1, 2, 3));
}

// F12 writes one PNG of the unscaled 512 by 384 frame into the screenshot folder and names the
// file in the chat box. The key is not passed on to the input.
TEST(GameWindow, F12SavesTheScreenAndSaysSo) {
    QTemporaryDir dir;
    GameWindowOptions o;
    o.screenshotFolder = dir.filePath(QStringLiteral("screenshots"));
    o.scale = 2;
    GameWindow w(o);
    QImage frame(512, 384, QImage::Format_RGB32);
    frame.fill(qRgb(9, 99, 199));
    w.screen().setFrame(frame);
    RecordingInput input;
    w.setInput(&input);
    QTest::keyClick(&w.screen(), Qt::Key_F12);
    const QStringList files = QDir(o.screenshotFolder).entryList({QStringLiteral("*.png")});
    ASSERT_EQ(files.size(), 1);
    const QImage shot(QDir(o.screenshotFolder).filePath(files[0]));
    EXPECT_EQ(shot.size(), QSize(512, 384));
    EXPECT_EQ(shot.pixel(100, 100), qRgb(9, 99, 199));
    EXPECT_TRUE(w.chatBox().toPlainText().contains(files[0]));
    EXPECT_TRUE(input.downs.empty());
}

// Key presses reach the input and set the held flag of a mapped key until it is released. Tab
// arrives as a key instead of moving focus.
TEST(GameWindow, KeysReachTheInputAndAreTrackedUntilReleased) {
    GameWindow w({});
    RecordingInput input;
    w.setInput(&input);
    QTest::keyPress(&w.screen(), Qt::Key_Up);
    EXPECT_TRUE(w.isDown(HeldKey::Up));
    EXPECT_FALSE(w.isDown(HeldKey::Left));
    QTest::keyPress(&w.screen(), Qt::Key_Tab); // a game key, not a focus move
    QTest::keyRelease(&w.screen(), Qt::Key_Up);
    EXPECT_FALSE(w.isDown(HeldKey::Up));
    EXPECT_EQ(input.downs, (std::vector<int>{Qt::Key_Up, Qt::Key_Tab}));
    EXPECT_EQ(input.ups, (std::vector<int>{Qt::Key_Up}));
}

// Only the play screen accepts focus. The side buttons, the scale box and the chat viewport hand
// focus back to it, even when a button's handler moves focus elsewhere.
TEST(GameWindow, NoControlButThePlayScreenTakesTheKeyboard) {
    GameWindow w({});
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), &w.screen());
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (c != &w.screen() && c->window() == &w) {
            EXPECT_EQ(c->focusPolicy(), Qt::NoFocus)
                << c->objectName().toStdString() << " " << c->metaObject()->className();
        }
    }
    // Clicks on the side panel leave the keys with the play screen, also when what a button
    // opens in the window would take them.
    QListWidget list(&w);
    list.show();
    QObject::connect(&w, &GameWindow::sideButtonClicked, &list, [&] { list.setFocus(); });
    for (const char* name :
         {"picInventory", "picSpells", "picStats", "picTrain", "picTrade", "picOptions"}) {
        QTest::mouseClick(w.findChild<QPushButton*>(name), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), &w.screen()) << name;
    }
    QTest::mouseClick(w.findChild<QComboBox*>("cmbScale"), Qt::LeftButton);
    // Clicking the scale box may open its popup. Escape closes the popup, or goes to the window
    // when no popup opened.
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                      : static_cast<QWidget*>(&w),
                    Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), &w.screen());
    QTest::mouseClick(w.chatBox().viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &w.screen());
}

// Here 1361.25 units give a bar 91 pixels wide. A value of 99999 is held to 121 pixels, and -50 is
// held to 0.
TEST(GameWindow, VitalCaptionsAndBars) {
    GameWindow w({});
    w.showVital(VitalKind::HP, QStringLiteral("45/60   75%"), 45.0 / 60 * 1815);
    EXPECT_EQ(w.findChild<QLabel*>("lblHP")->text(), QStringLiteral("45/60   75%"));
    EXPECT_DOUBLE_EQ(w.vitalBarUnits(VitalKind::HP), 1361.25);
    EXPECT_EQ(w.findChild<QWidget*>("HpBar")->width(), 91);
    w.showVital(VitalKind::SP, QStringLiteral("x"), 99999);
    EXPECT_EQ(w.findChild<QWidget*>("SpBar")->width(), 121);
    w.showVital(VitalKind::MP, QStringLiteral("y"), -50);
    EXPECT_EQ(w.findChild<QWidget*>("MpBar")->width(), 0);
}

// The statistics timer runs as soon as the window exists, shown or not, and a tick must arrive
// within 500 ms.
TEST(GameWindow, Timer1TicksFromTheStart) {
    GameWindow w({});
    QSignalSpy ticks(&w, &GameWindow::statsTimerTick);
    EXPECT_TRUE(ticks.wait(500));
}

// The quit button and closing the shown window each emit closeRequested once.
TEST(GameWindow, QuitButtonAndClosingAskToEnd) {
    GameWindow w({});
    QSignalSpy ends(&w, &GameWindow::closeRequested);
    w.findChild<QPushButton*>("picQuit")->click();
    EXPECT_EQ(ends.count(), 1);
    w.show();
    w.close();
    EXPECT_EQ(ends.count(), 2);
}

} // namespace
} // namespace halvora

namespace halvora {
namespace {

// ChangedArea covers the changed rows exactly but widens columns to whole 32-pixel tiles. Changes
// at x 70 and 200 give columns 64 to 223 and rows 100 to 140. Adding (511, 383) stretches the area
// to the frame's corner.
TEST(PlayScreen, ChangedAreaCoversTheChangedRowsInWholeTileColumns) {
    QImage a(512, 384, QImage::Format_RGB32);
    a.fill(qRgb(1, 1, 1));
    QImage b = a.copy();
    EXPECT_TRUE(ChangedArea(a, b).isEmpty());
    b.setPixel(70, 100, qRgb(9, 9, 9));
    b.setPixel(200, 140, qRgb(9, 9, 9));
    EXPECT_EQ(ChangedArea(a, b), QRect(64, 100, 160, 41));
    b.setPixel(511, 383, qRgb(9, 9, 9));
    EXPECT_EQ(ChangedArea(a, b), QRect(64, 100, 448, 284));
}

// Five single-pixel changes, each set as a new frame, must leave the widget showing exactly the
// scaled full frame, so partial repaints miss nothing at any scale.
TEST(PlayScreen, PartialRepaintsShowTheWholeFrameAtEveryScale) {
    for (int scale : {1, 2, 3}) {
        PlayScreen screen;
        screen.setScale(scale);
        QImage frame(512, 384, QImage::Format_RGB32);
        frame.fill(qRgb(20, 40, 60));
        screen.setFrame(frame);
        for (int i = 0; i < 5; ++i) {
            frame.setPixel(37 * i + 3, 61 * i + 2, qRgb(200, 10 * i, 0));
            screen.setFrame(frame);
        }
        EXPECT_EQ(screen.frame(), frame);
        const QImage shown = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, ScaleFrame(frame, scale)) << scale;
    }
}

} // namespace
} // namespace halvora
