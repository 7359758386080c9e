// A server that goes quiet: the play screen warns after five seconds and the warning goes
// with the next message; a menu request the server never answers gives up with a message.
#include "frontend/answer_wait.h"
#include "frontend/chars_screen.h"
#include "frontend/frontend.h"
#include "frontend/main_menu.h"
#include "game/game_loop.h"
#include "game/game_session.h"
#include "game/game_window.h"
#include "game/play_screen.h"
#include "link_fixture.h"
#include "support/open_box.h"
#include <QTest>

namespace halvora::testing {
namespace {

using Silence = LinkTest;

TEST_F(Silence, TheBannerCountsUpAfterFiveQuietSecondsAndGoesAtTheNextMessage) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    GameLoop& loop = client->app().game()->loop();
    // The peer answers none of the statistics requests the window keeps sending.
    QTest::qWait(3000);
    EXPECT_EQ(loop.shownLink().silentSeconds, 0);
    ASSERT_TRUE(WaitUntil([&] { return loop.shownLink().silentSeconds >= 5; }));
    ASSERT_TRUE(WaitUntil([&] { return loop.shownLink().silentSeconds >= 6; }));
    // Drawn across the middle, below the map name.
    const QImage& frame = client->window().screen().frame();
    EXPECT_EQ(frame.pixel(256, 30), qRgb(40, 16, 12));
    // The game goes on meanwhile.
    EXPECT_TRUE(loop.isRunning());

    peer.send({"saymsg", "still here", "15"});
    ASSERT_TRUE(WaitUntil([&] { return loop.shownLink().silentSeconds == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return frame.pixel(256, 30) != qRgb(40, 16, 12); }));
}

TEST_F(Silence, TheReadoutShowsTheRoundTripOfAnsweredRequests) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    client->app().game()->setShowFps(true);
    GameLoop& loop = client->app().game()->loop();
    // Answer a burst of requests at once: each is timed against its own send time.
    QTest::qWait(500);
    for (int i = 0; i < 40; ++i)
        peer.send({"picrstats", "1", "0", "1", "1", "1", "1", "0%", "0%"});
    ASSERT_TRUE(WaitUntil([&] { return loop.shownLink().roundTripMs >= 0; }));
    EXPECT_GE(loop.shownLink().worstMs, loop.shownLink().roundTripMs);
    EXPECT_EQ(loop.shownLink().silentSeconds, 0);
}

TEST_F(Silence, AMenuRequestNobodyAnswersGivesUpNamingAddressAndPort) {
    EXPECT_EQ(client->app().frontend().answerWait().timeoutMs(), 15000);
    client->app().frontend().answerWait().setTimeout(1000);
    ASSERT_NO_FATAL_FAILURE(client->logIn(QStringLiteral("bob"), QStringLiteral("secret")));
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5"));
    QMessageBox* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("No answer from the server at 127.0.0.1, port %1, "
                                          "within 1 s.")
                               .arg(peer.port()));
    EXPECT_TRUE(client->app().frontend().mainMenu()->isVisible());
    EXPECT_FALSE(client->app().connection().IsConnectedToServer());
}

TEST_F(Silence, AConnectionDroppedBeforeTheAnswerSaysTheServerIsDown) {
    ASSERT_NO_FATAL_FAILURE(client->logIn(QStringLiteral("bob"), QStringLiteral("secret")));
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5"));
    peer.drop();
    QMessageBox* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Sorry, the server seems to be down.")));
    EXPECT_TRUE(client->app().frontend().mainMenu()->isVisible());
}

TEST_F(Silence, AnAnswerInTimeStopsTheWait) {
    client->app().frontend().answerWait().setTimeout(1000);
    ASSERT_NO_FATAL_FAILURE(client->logIn(QStringLiteral("bob"), QStringLiteral("secret")));
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5"));
    peer.send(Message("allchars", {"Hero", "Warrior", "5", "", "", "0", "", "", "0"}));
    ASSERT_TRUE(WaitUntil([&] { return client->app().frontend().chars()->isVisible(); }));
    QTest::qWait(1500);
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_TRUE(client->app().connection().IsConnectedToServer());
}

} // namespace
} // namespace halvora::testing
