// The game as the application drives it: entering, the handlers' effect on the window,
// missing graphics and a lost connection.
#include "data/client_state.h"
#include "data/clock.h"
#include "game/game_session.h"
#include "game/play_screen.h"
#include "net/dispatcher.h"
#include "net/requests.h"
#include "sound/music.h"
#include "support/message_bytes.h"
#include "support/open_box.h"
#include "test_sheets.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace halvora {
namespace {

// Builds a GameSession over test sheets saved into a temporary folder. The links record sent
// requests, keep configuration in a map keyed "section/key", capture the status text and count
// end-of-program calls. Setting connected to false simulates a lost connection.
class Session : public ::testing::Test {
protected:
    Session() {
        // Writes the test graphics under dir before any session is made, so a test that deletes
        // one file reaches the missing-graphics path.
        EXPECT_TRUE(testing::SaveTestSheets(dir.path()));
        links.send = [this](const QByteArray& m) { sent.push_back(m); };
        links.isConnected = [this] { return connected; };
        links.readConfig = [this](const QString& s, const QString& k) {
            return config.value(s + '/' + k);
        };
        links.writeConfig = [this](const QString& s, const QString& k, const QString& v) {
            config[s + '/' + k] = v;
        };
        links.showStatus = [this](const QString& t) { status = t; };
        links.endProgram = [this] { ++ended; };
        state.LocalPlayer = 1;
        state.SetPlayerName(1, QStringLiteral("Me"));
    }
    // Each call builds a fresh session over the same state, dispatcher, music and config, so a
    // second call acts like a restart that keeps its settings.
    std::unique_ptr<GameSession> Make() {
        return std::make_unique<GameSession>(state, dispatcher, clock, music, AppPaths(dir.path()),
                                             links);
    }
    // Counts exact byte matches only, so a request with a different payload is not counted.
    int Count(const QByteArray& request) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), request));
    }

    QTemporaryDir dir;
    ClientState state;
    Dispatcher dispatcher;
    SteadyClock clock;
    SilentMusic music;
    GameLinks links;
    std::vector<QByteArray> sent;
    bool connected = true;
    QMap<QString, QString> config;
    QString status;
    int ended = 0;
};

// The window stays hidden on construction and takes its title and scale from the IPCONFIG and
// DISPLAY entries. The statistics request must be sent at least twice within 10 s.
TEST_F(Session, TheHiddenWindowAsksForStatisticsAndTakesItsSettings) {
    config[QStringLiteral("IPCONFIG/GAME_NAME")] = QStringLiteral("Northwind");
    config[QStringLiteral("DISPLAY/SCALE")] = QStringLiteral("2");
    auto game = Make();
    EXPECT_FALSE(game->window().isVisible());
    EXPECT_EQ(game->window().windowTitle(), QStringLiteral("Northwind"));
    EXPECT_EQ(game->window().scale(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(req::GetStats()) >= 2; }, 10000));
}

// EnterWorld shows the window and starts the loop. The first pass sends PlayersHpMp once and draws
// ground cell 3 on every tile, so any frame pixel has that colour.
TEST_F(Session, EnteringRunsTheLoopAndDrawsTheMap) {
    auto game = Make();
    state.GameActive = true;
    for (auto& t : state.CurrentMap.Tiles)
        t.Ground = 3;
    game->EnterWorld();
    EXPECT_TRUE(game->window().isVisible());
    EXPECT_TRUE(game->loop().isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(req::PlayersHpMp()) >= 1; }, 10000));
    EXPECT_EQ(Count(req::PlayersHpMp()), 1);
    EXPECT_EQ(game->window().screen().frame().pixel(100, 100), testing::TileColor(3));
}

// A playerhp of 45 out of 60 becomes the caption "45/60   75%". The playermove handler leaves
// player 4 with an X offset of -28 for the slide.
TEST_F(Session, HandlersReachTheWindowAndTheSlide) {
    auto game = Make();
    dispatcher.handleMessage(MessageBytes({"playerhp", "60", "45"}));
    EXPECT_EQ(game->window().findChild<QLabel*>("lblHP")->text(), QStringLiteral("45/60   75%"));
    state.SetPlayerName(4, QStringLiteral("Four"));
    dispatcher.handleMessage(MessageBytes({"playermove", "4", "6", "3", "3", "1", "0"}));
    EXPECT_EQ(state.player(4)->OffsetX, -28);
}

// With items.bmp removed, entering shows the notice with a one-space title and leaves the loop
// stopped. The program ends only when the notice is accepted.
TEST_F(Session, MissingGraphicsAreReportedThenTheProgramEnds) {
    QFile::remove(dir.filePath(QStringLiteral("gfx/items.bmp")));
    auto game = Make();
    game->EnterWorld();
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("You dont have the graphics files in the gfx folder!"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral(" "));
    EXPECT_FALSE(game->loop().isRunning());
    EXPECT_EQ(ended, 0);
    box->accept();
    EXPECT_EQ(ended, 1);
}

// Losing the connection in the world hides the window, sets the status text and shows the notice.
// endProgram runs only after the notice is accepted.
TEST_F(Session, ALostConnectionIsToldBeforeTheProgramEnds) {
    auto game = Make();
    state.GameActive = true;
    game->EnterWorld();
    connected = false;
    QSignalSpy over(&game->loop(), &GameLoop::ended);
    ASSERT_TRUE(over.wait(1000));
    EXPECT_FALSE(game->window().isVisible());
    EXPECT_EQ(status, QStringLiteral("Destroying game data..."));
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Connection to the server was lost."));
    EXPECT_EQ(ended, 0);
    box->accept();
    EXPECT_EQ(ended, 1);
}

// A slider move reaches the music at once. The setting is written immediately when the slider is
// not held, and only on release while it is dragged.
TEST_F(Session, MusicFollowsTheMapsAndTheSliderAndEveryPassKeepsItPlaying) {
    music.setVolume(35);
    auto game = Make();
    auto* slider = game->window().findChild<QSlider*>("sldVolume");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 35);
    slider->setValue(80); // as the keyboard or the wheel moves it
    EXPECT_EQ(music.volume(), 80);
    EXPECT_EQ(config.value(QStringLiteral("SOUND/VOLUME")), QStringLiteral("80"));
    slider->setSliderDown(true); // dragged: heard at once, written where it is let go
    slider->setValue(50);
    EXPECT_EQ(music.volume(), 50);
    EXPECT_EQ(config.value(QStringLiteral("SOUND/VOLUME")), QStringLiteral("80"));
    slider->setSliderDown(false);
    EXPECT_EQ(config.value(QStringLiteral("SOUND/VOLUME")), QStringLiteral("50"));

    // A map with music number 0 stops the music, leaving CurrentMusic empty. Any other number
    // plays MusicFileName of that number.
    for (const int number : {3, 0, 12}) {
        state.IncomingMap.Music = static_cast<std::uint8_t>(number);
        dispatcher.handleMessage(MessageBytes({"mapdone"}));
        EXPECT_EQ(music.CurrentMusic(), number ? MusicFileName(number) : QString()) << number;
    }
    EXPECT_EQ(music.CurrentMusic(), QStringLiteral("music12.mid"));
    // Each pass calls the music's keep once, so two passes make two calls.
    game->loop().runPass();
    game->loop().runPass();
    EXPECT_EQ(music.keepCalls(), 2);
}

// Records the attention requests instead of flashing anything.
struct Alerts final : Attention {
    std::vector<QWidget*> asked;
    void requestAttention(QWidget& window) override { asked.push_back(&window); }
};

// Shows `w` and makes it the active window.
void Activate(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A private message asks for attention only while the game window is inactive. Ordinary chat never
// asks, and the message still reaches the chat box.
TEST_F(Session, APrivateMessageAsksForAttentionWhileTheWindowIsInactive) {
    auto game = Make();
    Alerts alerts;
    game->setAttention(&alerts);
    Activate(game->window());
    dispatcher.handleMessage(MessageBytes({"playermsg", "Bob tells you: hi", "13"}));
    EXPECT_TRUE(alerts.asked.empty()); // the player is looking

    QWidget elsewhere;
    Activate(elsewhere);
    ASSERT_FALSE(game->window().isActiveWindow());
    dispatcher.handleMessage(MessageBytes({"saymsg", "Bob: hi", "15"}));
    EXPECT_TRUE(alerts.asked.empty()); // ordinary chat does not call
    dispatcher.handleMessage(MessageBytes({"playermsg", "Bob tells you: come here", "13"}));
    EXPECT_EQ(alerts.asked, std::vector<QWidget*>{&game->window()});
    EXPECT_TRUE(game->window().chatBox().toPlainText().endsWith(
        QStringLiteral("Bob tells you: come here")));
}

// When the connection drops while another window is active, attention is asked for the notice box
// itself, not for the game window, which is hidden by then.
TEST_F(Session, ALostConnectionWhileInactiveAsksForAttentionOnItsNotice) {
    auto game = Make();
    Alerts alerts;
    game->setAttention(&alerts);
    state.GameActive = true;
    game->EnterWorld();
    QWidget elsewhere;
    Activate(elsewhere);
    connected = false;
    QSignalSpy over(&game->loop(), &GameLoop::ended);
    ASSERT_TRUE(over.wait(1000));
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(alerts.asked, std::vector<QWidget*>{box});
    box->accept();
}

// A second close request neither ends the program again nor fails. The first one also stops the
// music that was playing.
TEST_F(Session, QuitEndsTheProgramOnce) {
    auto game = Make();
    music.PlayMusic(QStringLiteral("music4.mid"));
    emit game->window().closeRequested();
    emit game->window().closeRequested();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(music.CurrentMusic().isEmpty());
}

} // namespace
} // namespace halvora

namespace halvora {
namespace {

// Returns the file's text, or an empty string when the file cannot be opened.
QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The ignore list for account "Ann" is read from the section "IGNORE ann", with a count and
// numbered names. Every line is sent under every chat message name. A line from Bob is matched by
// the name before the colon, so "Bobby" and "Bob" in the middle of a line are not filtered.
TEST_F(Session, AnIgnoredPlayersLinesAreNeitherShownNorLogged) {
    config[QStringLiteral("OPTIONS/CHAT_LOG")] = QStringLiteral("1");
    config[QStringLiteral("IGNORE ann/COUNT")] = QStringLiteral("1");
    config[QStringLiteral("IGNORE ann/NAME1")] = QStringLiteral("bob");
    links.account = [] { return QStringLiteral("Ann"); };
    auto game = Make();
    state.GameActive = true;
    game->EnterWorld();
    struct Case {
        const char* line;
        bool fromBob;
    };
    const Case lines[] = {{"Bob: at the start", true},
                          {"Bobby: inside another name", false},
                          {"Carl: Bob in the middle", false}};
    for (const auto name : ChatMessageNames)
        for (const Case& c : lines)
            dispatcher.handleMessage(
                MessageBytes({QByteArray(name.data(), qsizetype(name.size())), c.line, "15"}));
    const QString shown = game->window().chatBox().toPlainText();
    // The chat log is turned on by OPTIONS/CHAT_LOG, and the test reads today's file from the
    // session's chat log folder.
    const QString logged = ReadFile(ChatLog(game->chatLogFolder()).fileFor(QDate::currentDate()));
    for (const Case& c : lines) {
        const QString line = QString::fromLatin1(c.line);
        // Only "mapmsg" and "adminmsg" show Bob's own line; every other line is shown by all six.
        const int expected = c.fromBob ? 2 : 6;
        EXPECT_EQ(shown.count(line), expected) << c.line;
        EXPECT_EQ(logged.count(line), expected) << c.line;
    }
    // "/unignore" takes effect at once and is kept for the account.
    QTest::keyClicks(&game->window().screen(), QStringLiteral("/unignore bob"));
    QTest::keyClick(&game->window().screen(), Qt::Key_Return);
    dispatcher.handleMessage(MessageBytes({"saymsg", "Bob: heard again", "15"}));
    EXPECT_TRUE(
        game->window().chatBox().toPlainText().endsWith(QStringLiteral("Bob: heard again")));
    EXPECT_EQ(config.value(QStringLiteral("IGNORE ann/COUNT")), QStringLiteral("0"));
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(),
                             [](const QByteArray& m) { return m.contains("ignore"); }));
}

// A line naming the player ("ME" in any case) or the configured word ("Dragon") gets a background
// and asks for attention. A longer word such as "Meadow" does not count, and neither does the
// player's own line.
TEST_F(Session, ALineNamingThePlayerIsHighlightedAndCalls) {
    config[QStringLiteral("OPTIONS/HIGHLIGHT")] = QStringLiteral("dragon");
    auto game = Make();
    Alerts alerts;
    game->setAttention(&alerts);
    QWidget elsewhere;
    game->window().show();
    Activate(elsewhere);
    // A highlighted line has a block background brush, and other lines have none.
    const auto lastHighlighted = [&] {
        const QTextBlock b = game->window().chatBox().document()->lastBlock();
        return b.blockFormat().background().style() != Qt::NoBrush;
    };
    dispatcher.handleMessage(MessageBytes({"saymsg", "Bob: hello ME", "15"}));
    EXPECT_TRUE(lastHighlighted());
    EXPECT_EQ(alerts.asked.size(), 1u);
    dispatcher.handleMessage(MessageBytes({"saymsg", "Bob: hello Meadow", "15"}));
    EXPECT_FALSE(lastHighlighted());
    dispatcher.handleMessage(MessageBytes({"broadcastmsg", "[All] Bob: a Dragon!", "15"}));
    EXPECT_TRUE(lastHighlighted());
    dispatcher.handleMessage(MessageBytes({"saymsg", "Me: my own line", "15"}));
    EXPECT_FALSE(lastHighlighted());
    EXPECT_EQ(alerts.asked.size(), 2u);
}

// Sent lines are kept, so a new session recalls them with PageUp, newest first. A line typed but
// not sent is neither sent nor kept. PageDown returns to the draft that was typed before browsing.
TEST_F(Session, TheChatLineHistoryIsKeptAcrossARestart) {
    {
        auto game = Make();
        QWidget* keys = &game->window().screen();
        for (const char* line : {"hello there", "/who"}) {
            QTest::keyClicks(keys, QString::fromLatin1(line));
            QTest::keyClick(keys, Qt::Key_Return);
        }
        QTest::keyClicks(keys, QStringLiteral("not sent"));
    }
    state.ChatLine.clear(); // the program starts afresh
    auto game = Make();
    QWidget* keys = &game->window().screen();
    QTest::keyClicks(keys, QStringLiteral("draft"));
    QTest::keyClick(keys, Qt::Key_PageUp);
    // The first PageUp replaces the draft "draft" with the newest stored line.
    EXPECT_EQ(state.ChatLine, QStringLiteral("/who"));
    QTest::keyClick(keys, Qt::Key_PageUp);
    EXPECT_EQ(state.ChatLine, QStringLiteral("hello there"));
    QTest::keyClick(keys, Qt::Key_PageUp); // the oldest stays
    EXPECT_EQ(state.ChatLine, QStringLiteral("hello there"));
    QTest::keyClick(keys, Qt::Key_PageDown);
    QTest::keyClick(keys, Qt::Key_PageDown);
    EXPECT_EQ(state.ChatLine, QStringLiteral("draft"));
    EXPECT_EQ(Count(req::SayMsg(QStringLiteral("not sent"))), 0);
}

// KEYS/ATTACK set to Insert overrides the default, while unset actions keep their defaults.
// setKeyBindings passes the bindings to the window and writes them out, so restoring the defaults
// writes Control for attack.
TEST_F(Session, KeysAreReadAtStartAndKeptWhenChanged) {
    config[QStringLiteral("KEYS/ATTACK")] = QStringLiteral("Insert");
    auto game = Make();
    EXPECT_EQ(game->keyBindings().key(KeyAction::Attack, 0), (BoundKey{Qt::Key_Insert}));
    EXPECT_EQ(game->keyBindings().key(KeyAction::WalkUp, 0), (BoundKey{Qt::Key_Up}));
    KeyBindings keys = game->keyBindings();
    keys.restoreDefaults();
    game->setKeyBindings(keys);
    EXPECT_EQ(game->window().keyBindings(), KeyBindings());
    EXPECT_EQ(config.value(QStringLiteral("KEYS/ATTACK")), QStringLiteral("Control"));
}

} // namespace
} // namespace halvora
