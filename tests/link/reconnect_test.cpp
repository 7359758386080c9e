// Reconnecting after the server closed the connection: by the notice's button, by itself when
// the player chose so, with waits that grow, and never in a loop.
#include "data/session_credentials.h"
#include "frontend/account_screen.h"
#include "frontend/chars_screen.h"
#include "frontend/frontend.h"
#include "frontend/screen.h"
#include "game/game_session.h"
#include "game/game_window.h"
#include "link_fixture.h"
#include "support/open_box.h"
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <vector>

namespace halvora::testing {
namespace {

// Looks a button up by object name anywhere under `in`; a null widget gives null instead of
// crashing the lookup.
QAbstractButton* Button(QWidget* in, const char* name) {
    return in ? in->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

using Reconnect = LinkTest;

// The chat line sent before the drop has to survive the reconnect, which shows the reconnect keeps
// the chat rather than rebuilding it.
TEST_F(Reconnect, TheNoticeOffersReconnectAndTheGameComesBackWithItsChat) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    peer.send({"saymsg", "Ann: see you at the well", "15"});
    ASSERT_TRUE(client->chatSays(QStringLiteral("see you at the well")));

    peer.drop();
    QMessageBox* notice = lostNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Connection to the server was lost."));
    EXPECT_EQ(notice->defaultButton(), notice->button(QMessageBox::Ok)); // Enter still ends
    QAbstractButton* again = Button(notice, "cmdReconnect");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), QStringLiteral("&Reconnect")); // Alt+R
    // The game window is already hidden while the notice is up, before any reconnect starts.
    EXPECT_FALSE(client->window().isVisible());

    peer.clear(); // what the new connection brings
    again->click();
    ASSERT_NO_FATAL_FAILURE(serveReturn(1));
    // One connection from enterGame and one from the click.
    EXPECT_EQ(peer.connections(), 2);
    const auto requests = peer.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], "login|bob|secret|4|1|5");
    EXPECT_EQ(requests[1], "usechar|1");
    EXPECT_TRUE(client->chatSays(QStringLiteral("Reconnected.")));
    EXPECT_TRUE(client->chat().contains(QStringLiteral("see you at the well")));
    EXPECT_EQ(client->app().game()->currentMapNumber(), 5);
    // Once back in the game the reconnector is idle and its progress window closes, though closing
    // may take a moment, hence the wait.
    EXPECT_FALSE(reconnector().active());
    EXPECT_TRUE(WaitUntil([&] { return !reconnector().window()->isVisible(); }));
}

TEST_F(Reconnect, ARefusedLoginGoesBackToTheLoginScreenWithTheReason) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    peer.drop();
    QMessageBox* notice = lostNotice();
    ASSERT_NE(notice, nullptr);
    Button(notice, "cmdReconnect")->click();
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5", 2));
    // An alert in place of the character list counts as a refused login.
    peer.send({"alertmsg", "That account is already logged in."});

    AccountScreen* login = client->app().frontend().login();
    ASSERT_TRUE(WaitUntil([&] { return login->isVisible(); }));
    EXPECT_EQ(login->name(), QStringLiteral("bob"));
    QMessageBox* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("That account is already logged in."));
    EXPECT_FALSE(reconnector().active());
    // A refused reconnect wipes the kept password, so nothing can retry with it later.
    EXPECT_TRUE(client->app().credentials().password().isEmpty());
    EXPECT_FALSE(client->window().isVisible());
}

TEST_F(Reconnect, AMissingCharacterGoesBackToTheLoginScreen) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    peer.drop();
    QMessageBox* notice = lostNotice();
    ASSERT_NE(notice, nullptr);
    Button(notice, "cmdReconnect")->click();
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5", 2));
    // All three slots are empty, so Hero is gone.
    peer.send(Message("allchars", {"", "", "0", "", "", "0", "", "", "0"}));

    AccountScreen* login = client->app().frontend().login();
    ASSERT_TRUE(WaitUntil([&] { return login->isVisible(); }));
    EXPECT_EQ(login->name(), QStringLiteral("bob"));
    QMessageBox* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Your character is no longer there."));
    // The 300 ms pause gives a stray "usechar" time to arrive before the last request is checked.
    QTest::qWait(300);
    EXPECT_EQ(peer.requests().back(), "login|bob|secret|4|1|5"); // no "usechar" for nobody
}

// Attempt k starts after the (k-1)-th wait of unit x 1, 2, 4, 8 (the click's attempt at once),
// each with its spread; the fifth failure stops.
TEST_F(Reconnect, FailedAttemptsWaitLongerEachTimeAndTheFifthFailureStops) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    // With a 150 ms unit the planned waits are 150, 300, 600 and 1200 ms.
    constexpr int Unit = 150;
    reconnector().setBackoffUnit(Unit);
    std::vector<qint64> starts;
    QElapsedTimer clock;
    // Each start is stamped with the time elapsed since just before the click.
    QObject::connect(&reconnector(), &Reconnector::attemptStarted,
                     [&](int) { starts.push_back(clock.elapsed()); });
    bool gaveUp = false;
    QObject::connect(&reconnector(), &Reconnector::gaveUp, [&] { gaveUp = true; });

    // Stopping the listener before the drop makes every new connection fail, so all five attempts
    // run.
    peer.stopListening(); // every attempt is refused
    peer.drop();
    QMessageBox* notice = lostNotice();
    ASSERT_NE(notice, nullptr);
    clock.start();
    Button(notice, "cmdReconnect")->click();
    ASSERT_TRUE(WaitUntil([&] { return gaveUp; }, 30000));
    ASSERT_EQ(starts.size(), 5u);
    EXPECT_LT(starts[0], 1000); // the click's attempt at once
    // For k = 3 the wait is 150 × 4 = 600 ms. The gap must lie between 600 × MinSpread less 2 ms
    // and 600 × MaxSpread plus 3000 ms of slack for slow event loops.
    for (std::size_t k = 1; k < starts.size(); ++k) {
        const double wait = Unit * double(1 << (k - 1));
        const qint64 gap = starts[k] - starts[k - 1];
        EXPECT_GE(gap, qint64(wait * Reconnector::MinSpread) - 2) << "attempt " << k + 1;
        EXPECT_LE(gap, qint64(wait * Reconnector::MaxSpread) + 3000) << "attempt " << k + 1;
    }
    QMessageBox* stopped = lostNotice();
    ASSERT_NE(stopped, nullptr);
    EXPECT_TRUE(stopped->text().contains(QStringLiteral("Could not reconnect after 5 attempts.")))
        << stopped->text().toStdString();
    EXPECT_NE(Button(stopped, "cmdReconnect"), nullptr); // the player may try again
    // 2 × 150 × 16 = 4800 ms is twice the wait a sixth attempt would use, so a sixth start would
    // have shown up.
    QTest::qWait(2 * Unit * 16);
    EXPECT_EQ(starts.size(), 5u);
}

TEST_F(Reconnect, CancelStopsTheAttempts) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    reconnector().setBackoffUnit(400);
    int attempts = 0;
    QObject::connect(&reconnector(), &Reconnector::attemptStarted, [&](int) { ++attempts; });
    peer.stopListening();
    peer.drop();
    QMessageBox* notice = lostNotice();
    ASSERT_NE(notice, nullptr);
    Button(notice, "cmdReconnect")->click();
    // The progress window is only checked after the click; it holds the countdown label and the
    // Cancel button.
    Screen* progress = reconnector().window();
    ASSERT_NE(progress, nullptr);
    auto* status = progress->findChild<QLabel*>(QStringLiteral("lblReconnect"));
    ASSERT_TRUE(
        WaitUntil([&] { return status->text().startsWith(QStringLiteral("Reconnecting in")); }));
    // The first attempt has already failed, so the countdown is for attempt 2.
    EXPECT_TRUE(status->text().endsWith(QStringLiteral("(attempt 2 of 5)")))
        << status->text().toStdString();
    EXPECT_TRUE(progress->isVisible());
    Button(progress, "cmdCancel")->click();
    EXPECT_FALSE(reconnector().active());
    ASSERT_NE(lostNotice(), nullptr);
    // 1500 ms is far past the 400 ms wait before attempt 2, so a count still at 1 shows that
    // Cancel really stopped the schedule.
    QTest::qWait(1500);
    EXPECT_EQ(attempts, 1);
}

TEST_F(Reconnect, NothingReconnectsByItselfUnlessChosen) {
    EXPECT_FALSE(client->app().game()->options().autoReconnect); // off by default
    ASSERT_NO_FATAL_FAILURE(enterGame());
    reconnector().setBackoffUnit(100);
    // A zero minimum session leaves the option as the only thing holding the reconnect back.
    reconnector().setMinimumSession(0);
    int attempts = 0;
    QObject::connect(&reconnector(), &Reconnector::attemptStarted, [&](int) { ++attempts; });
    peer.drop();
    ASSERT_NE(lostNotice(), nullptr);
    QTest::qWait(1000);
    EXPECT_EQ(attempts, 0);
}

// The minimum session is left at its default, which the test name puts at ten seconds, so a drop
// right after entering comes too soon.
TEST_F(Reconnect, NotByItselfAfterASessionShorterThanTenSeconds) {
    client->app().game()->setAutoReconnect(true);
    ASSERT_NO_FATAL_FAILURE(enterGame());
    reconnector().setBackoffUnit(100);
    int attempts = 0;
    QObject::connect(&reconnector(), &Reconnector::attemptStarted, [&](int) { ++attempts; });
    peer.drop(); // well within ten seconds of entering
    QMessageBox* notice = lostNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(Button(notice, "cmdReconnect"), nullptr);
    QTest::qWait(1000);
    EXPECT_EQ(attempts, 0);
}

TEST_F(Reconnect, ByItselfWhenChosenAfterALongEnoughSession) {
    client->app().game()->setAutoReconnect(true);
    ASSERT_NO_FATAL_FAILURE(enterGame());
    reconnector().setBackoffUnit(100);
    // Waiting 400 ms passes the 300 ms minimum, so the drop qualifies for reconnecting on its own.
    reconnector().setMinimumSession(300);
    QTest::qWait(400);
    peer.clear(); // what the new connection brings
    peer.drop();
    ASSERT_NO_FATAL_FAILURE(serveReturn(1));
    EXPECT_EQ(OpenBox(), nullptr); // no notice on the way
    EXPECT_TRUE(client->chatSays(QStringLiteral("Reconnected.")));
}

// Cancel on the character list counts as a logout and must clear account, password and slot
// together.
TEST_F(Reconnect, ThePasswordIsKeptForTheRunAndWipedAtLogout) {
    ASSERT_NO_FATAL_FAILURE(client->logIn(QStringLiteral("bob"), QStringLiteral("secret")));
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5"));
    const SessionCredentials& kept = client->app().credentials();
    EXPECT_EQ(kept.account(), QStringLiteral("bob"));
    EXPECT_EQ(kept.password(), QStringLiteral("secret"));
    peer.send(Message("allchars", {"Hero", "Warrior", "5", "", "", "0", "", "", "0"}));
    CharsScreen* chars = client->app().frontend().chars();
    ASSERT_TRUE(WaitUntil([&] { return chars->isVisible(); }));
    Button(chars, "picCancel")->click(); // logging out
    EXPECT_TRUE(kept.password().isEmpty());
    EXPECT_TRUE(kept.account().isEmpty());
    EXPECT_EQ(kept.slot(), 0);
}

// The credentials keep their own buffer, so wipe() can clear it while the caller's string is left
// alone.
TEST(SessionCredentials, WipeOverwritesTheOnlyCopy) {
    QString typed = QStringLiteral("hunter22");
    SessionCredentials c;
    c.setAccount(QStringLiteral("bob"), typed);
    c.setSlot(2);
    EXPECT_TRUE(c.complete());
    const QChar* held = c.password().constData();
    EXPECT_NE(held, typed.constData()); // a copy of its own
    c.wipe();
    EXPECT_TRUE(c.password().isEmpty());
    EXPECT_FALSE(c.complete());
    EXPECT_EQ(typed, QStringLiteral("hunter22")); // the caller's text is the caller's
}

// Delay = unit × 2^wait × spread. For example wait 4 with spread 1.2 gives 1000 × 16 × 1.2 =
// 19200. A spread of 5.0 on wait 2 gives 4800 instead of 20000, the same as 1.2 would give.
TEST(Backoff, DelaysDoubleWithTheirSpread) {
    const struct {
        int wait;
        double spread;
        int ms;
    } cases[] = {{0, 1.0, 1000},  {1, 1.0, 2000}, {2, 1.0, 4000},  {3, 1.0, 8000},
                 {4, 1.0, 16000}, {0, 0.8, 800},  {4, 1.2, 19200}, {2, 5.0, 4800}};
    for (const auto& c : cases)
        EXPECT_EQ(BackoffDelayMs(c.wait, 1000, c.spread), c.ms) << c.wait << " " << c.spread;
}

} // namespace
} // namespace halvora::testing
