// The sizes the game window offers with and without a panel docked beside the play screen (the
// map editor's), stepping down and back when one opens, and full screen.
#include "game/game_window.h"
#include "game/play_screen.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace halvora {
namespace {

// A panel as wide as the map editor's at 1x, docked as the editor docks it.
QWidget* DockPanel(GameWindow& w) {
    // The static_cast assumes the window's layout is a box layout. Index 1 puts the panel just
    // after the play screen. The panel starts hidden, so each test chooses when it counts.
    auto* panel = new QWidget(&w);
    panel->setFixedSize(300, 500);
    static_cast<QBoxLayout*>(w.layout())->insertWidget(1, panel, 0, Qt::AlignTop);
    panel->hide();
    return panel;
}

// Copies the list into a vector so EXPECT_EQ can compare it with a case's expected scales.
std::vector<int> Offered(const GameWindow& w) {
    const QList<int> s = w.offeredScales();
    return {s.begin(), s.end()};
}

// Several passes of the event loop let show, hide and layout events reach the window before a test
// reads its sizes.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(WindowSize, SizesOfferedWithAndWithoutTheEditorOpen) {
    // A window built with default options is used only to measure its sizes at each scale.
    GameWindow probe({});
    QWidget* probePanel = DockPanel(probe);
    const QSize plain3 = probe.windowSizeAt(3);
    probePanel->show();
    const QSize docked2 = probe.windowSizeAt(2), docked3 = probe.windowSizeAt(3);
    // The panel counts k times its width, beside the play screen.
    EXPECT_GE(docked3.width() - plain3.width(), 3 * 300);
    // Each case gives an available area and the scales offered without and with the panel. The
    // last three cases come from measured sizes. Exactly docked3 still fits 3x docked. One pixel
    // narrower drops 3x only while docked, because the plain 3x window is at least 900 pixels
    // narrower.
    const struct {
        QSize area;
        std::vector<int> plain, docked;
    } cases[] = {
        {QSize(3840, 2160), {1, 2, 3}, {1, 2, 3}}, // a 4K screen
        {QSize(2880, 1800), {1, 2, 3}, {1, 2}},
        {QSize(2560, 1400), {1, 2}, {1, 2}}, // 2560 x 1440 less a panel
        {QSize(1920, 1040), {1}, {1}},
        {QSize(1366, 728), {1}, {1}},
        {docked3, {1, 2, 3}, {1, 2, 3}},
        {docked3 - QSize(1, 0), {1, 2, 3}, {1, 2}},
        {docked2 - QSize(1, 0), {1, 2}, {1}},
    };
    for (const auto& c : cases) {
        GameWindowOptions o;
        o.scale = 3;
        // The area function is read by the window whenever it needs it, so each case supplies its
        // own screen.
        o.availableArea = [&] { return c.area; };
        GameWindow w(o);
        QWidget* panel = DockPanel(w);
        Settle();
        // Offered scales are checked hidden, then shown, then hidden again, so opening the panel
        // must not lose the larger scales for good.
        EXPECT_EQ(Offered(w), c.plain) << c.area.width() << "x" << c.area.height();
        panel->show();
        Settle();
        EXPECT_EQ(Offered(w), c.docked) << c.area.width() << "x" << c.area.height();
        panel->hide();
        Settle();
        EXPECT_EQ(Offered(w), c.plain) << c.area.width() << "x" << c.area.height();
    }
}

TEST(WindowSize, TheEditorStepsTheWindowDownAndSaysSoThenItGoesBack) {
    // A huge area first, so 3x fits with the panel and docked3 can be measured on this window.
    QSize area(100000, 100000);
    int saved = 0;
    GameWindowOptions o;
    o.scale = 3;
    o.availableArea = [&] { return area; };
    o.saveScale = [&](int s) { saved = s; };
    GameWindow w(o);
    QWidget* panel = DockPanel(w);
    w.show();
    panel->show();
    Settle();
    const QSize docked3 = w.windowSizeAt(3);
    panel->hide();
    Settle();
    // The area shrinks to one pixel less than docked3. fitScalesToScreen reads it again, and 3x
    // still fits while the panel is hidden.
    area = docked3 - QSize(1, 0); // room for 3x, but not with the panel
    w.fitScalesToScreen();
    ASSERT_EQ(w.scale(), 3);
    w.chatBox().clear();
    panel->show();
    Settle();
    // Opening the panel steps the window down to 2x, where the play screen is 1024 x 768.
    EXPECT_EQ(w.scale(), 2);
    EXPECT_EQ(w.screen().size(), QSize(1024, 768));
    const QString said = w.chatBox().toPlainText();
    // The chat note is filled with the new scale 2 and the chosen scale 3. "map editor" appears
    // exactly once, so the note was written only once.
    EXPECT_TRUE(said.endsWith(QString::fromLatin1(EditorStepDownText).arg(2).arg(3)))
        << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("map editor")), 1);
    panel->hide();
    Settle();
    EXPECT_EQ(w.scale(), 3);
    // Closing the panel returns to 3x. The chosen scale and the saved setting stay untouched,
    // since saveScale was never called.
    EXPECT_EQ(w.chosenScale(), 3);
    EXPECT_EQ(saved, 0); // the player's choice was never changed
}

// 1920 x 1080 allows only 1x, while 5120 x 2880 allows 5x. Below, the content at the next scale
// must be taller than the screen, so the height is what limits each case.
TEST(WindowSize, FullScreenTakesTheLargestScaleThatFitsAndGoesBack) {
    const struct {
        QSize screen;
        int scale;
    } cases[] = {{QSize(1920, 1080), 1},
                 {QSize(2560, 1440), 2},
                 {QSize(3840, 2160), 3},
                 {QSize(5120, 2880), 5}};
    for (const auto& c : cases) {
        bool saved = false;
        GameWindowOptions o;
        o.scale = 1;
        o.screenArea = [&] { return c.screen; };
        o.saveFullScreen = [&](bool on) { saved = on; };
        GameWindow w(o);
        const QSize content = w.contentSizeAt(1);
        w.setFullScreen(true);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(w.fullScreen());
        EXPECT_EQ(w.scale(), c.scale) << c.screen.width();
        EXPECT_LE(content.width() * c.scale, c.screen.width());
        EXPECT_LE(content.height() * c.scale, c.screen.height());
        EXPECT_GT(content.height() * (c.scale + 1), c.screen.height()) << c.screen.width();
        // The player's windowed size is kept aside.
        w.chooseScale(1);
        EXPECT_EQ(w.scale(), c.scale);
        // Leaving full screen restores the kept 1x and saves full screen as off.
        w.toggleFullScreen();
        EXPECT_FALSE(saved);
        EXPECT_EQ(w.scale(), 1);
    }
}

TEST(WindowSize, F11SwitchesFullScreenAndIsNoGameKey) {
    GameWindowOptions o;
    o.screenArea = [] { return QSize(3840, 2160); };
    GameWindow w(o);
    w.show();
    Settle();
    const QPoint place = w.pos();
    // The key goes to the play screen, yet the window handles it: full screen takes 3x on a 3840 x
    // 2160 screen.
    QTest::keyClick(&w.screen(), Qt::Key_F11);
    EXPECT_TRUE(w.fullScreen());
    EXPECT_EQ(w.scale(), 3);
    Settle();
    QTest::keyClick(&w.screen(), Qt::Key_F11);
    EXPECT_FALSE(w.fullScreen());
    EXPECT_EQ(w.scale(), 1);
    Settle();
    // After leaving full screen the window returns to the place it had before.
    EXPECT_EQ(w.pos(), place);
}

} // namespace
} // namespace halvora
