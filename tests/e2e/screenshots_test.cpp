// Pictures of the game window for the README, taken from the program against the real sandbox
// server: at 1x, 2x and 3x with the inventory open, and at 2x with the map editor open. Run on
// a display large enough for 3x (Xvfb -screen 0 3840x2160x24) with HALVORA_SHOTS=FOLDER and
// QT_QPA_PLATFORM=xcb; without HALVORA_SHOTS the test is skipped.
#include "game/game_window.h"
#include "game/play_screen.h"
#include "server/test_client.h"
#include "support/app_client.h"
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace halvora::testing {
namespace {

TEST(Screenshots, TheGameWindowAtEachSize) {
    const QString folder = qEnvironmentVariable("HALVORA_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "HALVORA_SHOTS names the folder for the pictures";
    QDir(folder).mkpath(QStringLiteral("."));
    QTemporaryDir data;
    QFile ini(QDir(data.path()).filePath(QStringLiteral("server.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("staff = shots=4\nstaff_register = shots\nsilence_seconds = 600\n");
    ini.close();
    test::ServerProcess server(data.path());
    ASSERT_TRUE(server.start());
    AppClient client(server.port());
    ASSERT_NO_FATAL_FAILURE(client.playThrough(QStringLiteral("shots"), QStringLiteral("Aria")));
    GameWindow& w = client.window();
    const auto shoot = [&](const QString& name) {
        QTest::qWait(1500); // a few passes, and the window manager's placing
        const QPixmap shot = w.QWidget::screen()->grabWindow(w.winId());
        ASSERT_TRUE(shot.save(QDir(folder).filePath(name)));
    };
    client.click(QStringLiteral("picInventory"));
    for (int k : {1, 2, 3}) {
        w.chooseScale(k);
        ASSERT_EQ(w.scale(), k) << "the display is too small for " << k << "x";
        shoot(QStringLiteral("game-%1x.png").arg(k));
    }
    w.chooseScale(2);
    client.click(QStringLiteral("picInventory")); // closes it
    QTest::keyClicks(&w.screen(), QStringLiteral("/mapeditor"));
    QTest::keyClick(&w.screen(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] {
        auto* editor = client.find<QWidget>(QStringLiteral("picMapEditor"));
        return editor && editor->isVisible();
    })) << client.chat().toStdString();
    shoot(QStringLiteral("editor-2x.png"));
}

} // namespace
} // namespace halvora::testing
