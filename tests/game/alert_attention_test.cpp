// The server's "alertmsg" while the game window is shown but another window is active asks
// for the player's attention on the game window.
#include "app/application.h"
#include "game/game_session.h"
#include "net/dispatcher.h"
#include "support/message_bytes.h"
#include "support/open_box.h"
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace halvora {
namespace {

struct Alerts final : Attention {
    std::vector<QWidget*> asked;
    void requestAttention(QWidget& window) override { asked.push_back(&window); }
};

TEST(AlertAttention, AnAlertWhileThePlayerIsElsewhereAsksForAttention) {
    QTemporaryDir dir;
    Application app({QStringLiteral("halvora")}, AppPaths(dir.path()));
    Alerts alerts;
    app.game()->setAttention(&alerts);

    // In the menus the game window is hidden: nothing to flash.
    app.dispatcher().handleMessage(MessageBytes({"alertmsg", "Wrong password."}));
    EXPECT_TRUE(alerts.asked.empty());
    if (QMessageBox* box = OpenBox())
        box->accept();

    QWidget& game = app.game()->window();
    game.show();
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    app.dispatcher().handleMessage(MessageBytes({"alertmsg", "You have been kicked."}));
    EXPECT_EQ(alerts.asked, std::vector<QWidget*>{&game});
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("You have been kicked."));
    box->accept();
    app.game()->setAttention(nullptr);
}

} // namespace
} // namespace halvora
