// The Options window on a real (offscreen) game window: opened by its button and F10 without
// blocking, every change applied at once and kept in config.ini beside the keys it must not
// touch, and the chat log turning itself off on a folder it cannot write.
#include "data/client_state.h"
#include "data/clock.h"
#include "frontend/ini_file.h"
#include "game/game_session.h"
#include "game/play_screen.h"
#include "game/test_sheets.h"
#include "net/dispatcher.h"
#include "panels/keys_page.h"
#include "panels/options_window.h"
#include "panels/panels.h"
#include "sound/music.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace halvora {
namespace {

// The keys the player's config.ini holds before the options are touched.
constexpr const char* StartingConfig = "; my server\n"
                                       "[IPCONFIG]\n"
                                       "IP = \"play.example.org\"\n"
                                       "PORT=4000 ; the usual one\n"
                                       "GAME_NAME=Northwind\n";

// Each test gets its own temporary folder with the test sheets and a config.ini seeded from
// StartingConfig, and player 1 as the local player "Me". Nothing is built until Start. A second
// Start rebuilds the session from the same folder, which is how the tests check restarts.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() {
        EXPECT_TRUE(testing::SaveTestSheets(dir.path()));
        QFile f(config());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(StartingConfig);
        f.close();
        state.LocalPlayer = 1;
        state.SetPlayerName(1, QStringLiteral("Me"));
    }
    ~OptionsTest() override {
        panels.reset();
        game.reset();
    }
    QString config() const { return dir.filePath(QStringLiteral("config.ini")); }
    // Reads from the file on disk, so a check passes only if the change was really written to
    // config.ini.
    QString ini(const char* section, const char* key) const {
        return ReadIniValue(QString::fromLatin1(section), QString::fromLatin1(key), config());
    }
    // A session as the program makes one at start-up, reading config.ini.
    void Start() {
        // Any earlier session is torn down first, panels before the game they hold a reference to,
        // so a second call acts as a fresh start-up.
        panels.reset();
        game.reset();
        GameLinks links;
        // Outgoing messages are dropped, since these tests look only at the window, the music and
        // config.ini.
        links.send = [](const QByteArray&) {};
        links.isConnected = [] { return true; };
        // Both config links use the temporary config.ini, so what one session writes the next one
        // reads back.
        links.readConfig = [this](const QString& s, const QString& k) {
            return ReadIniValue(s, k, config());
        };
        links.writeConfig = [this](const QString& s, const QString& k, const QString& v) {
            WriteIniValue(s, k, v, config());
        };
        links.availableArea = [] { return QSize(4000, 3000); };
        // Counts calls, so the test can check that turning off remembering forgets the account
        // exactly once.
        links.forgetAccount = [this] { ++forgotten; };
        game = std::make_unique<GameSession>(state, dispatcher, clock, music, AppPaths(dir.path()),
                                             links);
        panels = std::make_unique<Panels>(state, dispatcher, clock, *game, links.send);
    }
    GameWindow& window() { return game->window(); }
    // Clicks the game window's own Options button. EXPECT_NE is used because gtest's fatal
    // assertions cannot sit in a function that returns a value, so callers ASSERT on the result.
    OptionsWindow* Open() {
        QTest::mouseClick(window().findChild<QPushButton*>("picOptions"), Qt::LeftButton);
        OptionsWindow* o = panels->optionsWindow();
        EXPECT_NE(o, nullptr);
        return o;
    }
    template <typename T> T* find(QWidget* in, const char* name) {
        auto* w = in->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString chat() { return window().chatBox().toPlainText(); }

    QTemporaryDir dir;
    ClientState state;
    Dispatcher dispatcher;
    ManualClock clock{100000};
    SilentMusic music;
    std::unique_ptr<GameSession> game;
    std::unique_ptr<Panels> panels;
    int forgotten = 0;
};

TEST_F(OptionsTest, TheButtonAndF10OpenItWithoutBlockingTheGame) {
    Start();
    window().show();
    OptionsWindow* o = Open();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isVisible());
    // Non-modal, with no modal widget active: the game keeps taking input while the window is
    // open.
    EXPECT_EQ(o->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(o->windowTitle(), QStringLiteral("Options"));
    // A second press shows the same window rather than another.
    EXPECT_EQ(Open(), o);
    o->close();
    QTest::qWait(0); // closing deletes it
    EXPECT_EQ(panels->optionsWindow(), nullptr);

    // F10 goes to the play screen, the widget that also takes typed chat, so it must be caught
    // there as a shortcut.
    QTest::keyClick(&window().screen(), Qt::Key_F10);
    ASSERT_NE(panels->optionsWindow(), nullptr);
    EXPECT_TRUE(panels->optionsWindow()->isVisible());
    EXPECT_TRUE(state.ChatLine.isEmpty()); // F10 is not typed into the chat line
}

TEST_F(OptionsTest, ChangesTakeEffectAtOnceAndAreKeptInOurOwnSections) {
    Start();
    state.GameActive = true;
    game->EnterWorld();
    OptionsWindow* o = Open();
    ASSERT_NE(o, nullptr);

    // The screen sizes are the ones the window offers, and choosing one is the same choice.
    auto* scale = find<QComboBox>(o, "cmbOptionsScale");
    ASSERT_EQ(scale->count(), 3);
    // Qt emits activated only for a user's pick, not for setCurrentIndex, so the test emits it by
    // hand. Index 1, the second of three sizes, must give scale 2, "2x" in the game window's own
    // box and 2 in DISPLAY/SCALE.
    scale->setCurrentIndex(1);
    emit scale->activated(1);
    EXPECT_EQ(window().scale(), 2);
    EXPECT_EQ(window().findChild<QComboBox*>("cmbScale")->currentText(), QStringLiteral("2x"));
    EXPECT_EQ(ini("DISPLAY", "SCALE"), QStringLiteral("2"));

    // The volume is the game window's slider's own setting.
    auto* volume = find<QSlider>(o, "sldOptionsVolume");
    // The slider must reach the music, the game window's slider and SOUND/VOLUME. The lines after
    // check the link the other way.
    volume->setValue(30);
    EXPECT_EQ(music.volume(), 30);
    EXPECT_EQ(window().findChild<QSlider*>("sldVolume")->value(), 30);
    EXPECT_EQ(ini("SOUND", "VOLUME"), QStringLiteral("30"));
    window().findChild<QSlider*>("sldVolume")->setValue(60);
    EXPECT_EQ(volume->value(), 60);

    // The frame rate appears in the play screen's corner.
    const auto whiteInCorner = [&] {
        game->loop().runPass();
        const QImage& back = game->loop().backBuffer();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                if (back.pixel(x, y) == qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_FALSE(whiteInCorner());
    find<QCheckBox>(o, "chkShowFps")->click();
    EXPECT_TRUE(game->loop().showsFps());
    EXPECT_TRUE(whiteInCorner());
    EXPECT_EQ(ini("OPTIONS", "SHOW_FPS"), QStringLiteral("1"));

    // The chat log writes from the next line on.
    find<QCheckBox>(o, "chkChatLog")->click();
    EXPECT_EQ(ini("OPTIONS", "CHAT_LOG"), QStringLiteral("1"));
    window().appendChat(QStringLiteral("Bob: hello"), 15);
    QFile log(
        QDir(dir.filePath(QStringLiteral("logs")))
            .filePath(QDate::currentDate().toString(QStringLiteral("'chat-'yyyy-MM-dd'.txt'"))));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith("] Bob: hello\n"));

    // Remembering the account name stops, and the remembered one goes.
    auto* remember = find<QCheckBox>(o, "chkRememberAccount");
    EXPECT_TRUE(remember->isChecked());
    remember->click();
    EXPECT_EQ(ini("OPTIONS", "REMEMBER_ACCOUNT"), QStringLiteral("0"));
    EXPECT_EQ(forgotten, 1);

    // The keys the player set are left exactly as they were.
    QFile f(config());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(StartingConfig));

    // And a new start takes them all up again.
    o->close();
    // The second Start reads only config.ini, so each value below shows that a change was stored
    // and is taken up again.
    Start();
    EXPECT_EQ(window().scale(), 2);
    EXPECT_TRUE(game->loop().showsFps());
    EXPECT_TRUE(game->options().chatLog);
    EXPECT_FALSE(game->options().rememberAccount);
    o = Open();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(find<QCheckBox>(o, "chkShowFps")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(o, "chkChatLog")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(o, "chkRememberAccount")->isChecked());
    EXPECT_EQ(find<QComboBox>(o, "cmbOptionsScale")->currentText(), QStringLiteral("2x"));
}

TEST_F(OptionsTest, AnUnwritableLogFolderTurnsTheLogOffWithOneLine) {
    // Written before Start, so the session starts with the log already on.
    WriteIniValue(QStringLiteral("OPTIONS"), QStringLiteral("CHAT_LOG"), QStringLiteral("1"),
                  config());
    // A file where the logs folder would go: it cannot be made, whoever runs the test.
    QFile blocker(dir.filePath(QStringLiteral("logs")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Start();
    state.GameActive = true;
    game->EnterWorld();
    OptionsWindow* o = Open();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(find<QCheckBox>(o, "chkChatLog")->isChecked());

    // None of the three lines can be written. A single notice shows the log turns off after the
    // first failure, and the chat still ends with the last line.
    for (const char* line : {"Bob: hello", "Ann: hi", "Bob: bye"})
        window().appendChat(QString::fromLatin1(line), 15);
    EXPECT_EQ(chat().count(QStringLiteral("The chat log is now off")), 1) << chat().toStdString();
    EXPECT_TRUE(chat().endsWith(QStringLiteral("Bob: bye")));
    EXPECT_FALSE(find<QCheckBox>(o, "chkChatLog")->isChecked());
    EXPECT_FALSE(game->options().chatLog);
    EXPECT_EQ(ini("OPTIONS", "CHAT_LOG"), QStringLiteral("0"));
    EXPECT_TRUE(game->loop().isRunning()); // the game goes on
}

} // namespace
} // namespace halvora

namespace halvora {
namespace {

TEST_F(OptionsTest, TheKeysPageBindsRefusesAndRestores) {
    Start();
    OptionsWindow* o = Open();
    ASSERT_NE(o, nullptr);
    // The keys table has one row per KeyActionTable entry: the action name in column 0 and its two
    // keys in columns 1 and 2.
    o->showKeys();
    KeysPage& page = o->keysPage();
    auto* table = find<QTableWidget>(o, "tblKeys");
    ASSERT_EQ(table->rowCount(), static_cast<int>(KeyActionTable().size()));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Walk up"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Up"));
    EXPECT_EQ(table->item(6, 1)->text(), QStringLiteral("Enter"));

    struct Case {
        const char* what;
        KeyAction action;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* line;
        const char* attackKey; // the Attack row's key afterwards
    };
    const Case cases[] = {
        {"a free key", KeyAction::Attack, Qt::Key_Insert, Qt::NoModifier,
         "Insert is now the key of \"Attack\".", "Insert"},
        {"a key bound elsewhere", KeyAction::Attack, Qt::Key_F9, Qt::NoModifier,
         "F9 is already the key of \"Atlas\".", "Insert"},
        {"a character key", KeyAction::Attack, Qt::Key_Q, Qt::NoModifier,
         "\"q\" types a character, and typed characters belong to the chat line.", "Insert"},
        {"Esc", KeyAction::Attack, Qt::Key_Escape, Qt::NoModifier,
         "Click a key (or press Enter on it), then press the new key.", "Insert"},
    };
    const int attackRow = static_cast<int>(KeyAction::Attack);
    // The cases run in order on shared state. The first binds Insert to Attack's first key, and
    // each later refusal or Esc must leave it there, hence "Insert" in every later row. Every
    // press ends capturing.
    for (const Case& c : cases) {
        page.capture(c.action, 0);
        EXPECT_TRUE(page.capturing()) << c.what;
        QTest::keyClick(table, c.key, c.mods);
        EXPECT_FALSE(page.capturing()) << c.what;
        EXPECT_EQ(page.note(), QString::fromLatin1(c.line)) << c.what;
        EXPECT_EQ(table->item(attackRow, 1)->text(), QString::fromLatin1(c.attackKey)) << c.what;
    }
    EXPECT_TRUE(o->isVisible()); // Esc left the window open
    // Applied at once and kept.
    EXPECT_EQ(window().keyBindings().key(KeyAction::Attack, 0), (BoundKey{Qt::Key_Insert}));
    EXPECT_EQ(ini("KEYS", "ATTACK"), QStringLiteral("Insert"));

    // A click on a key cell waits for the key; Enter there does too.
    const QRect cell = table->visualItemRect(table->item(attackRow, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(page.capturing());
    QTest::keyClick(table, Qt::Key_Alt);
    EXPECT_EQ(table->item(attackRow, 2)->text(), QStringLiteral("Alt"));

    // Keypad 8 becomes Walk up's second key, and KEYS/WALK_UP stores both, joined by a comma and a
    // space.
    find<QPushButton>(o, "cmdKeypadWalking")->click();
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("Keypad 8"));
    EXPECT_EQ(ini("KEYS", "WALK_UP"), QStringLiteral("Up, Keypad 8"));

    // Defaults must equal a default-built KeyBindings, show Attack as Control with no second key,
    // and rewrite KEYS/ATTACK.
    find<QPushButton>(o, "cmdKeyDefaults")->click();
    EXPECT_EQ(window().keyBindings(), KeyBindings());
    EXPECT_EQ(table->item(attackRow, 1)->text(), QStringLiteral("Control"));
    EXPECT_TRUE(table->item(attackRow, 2)->text().isEmpty());
    EXPECT_EQ(ini("KEYS", "ATTACK"), QStringLiteral("Control"));
}

TEST_F(OptionsTest, TimeStampsAndHighlightWordsAreOptions) {
    Start();
    OptionsWindow* o = Open();
    ASSERT_NE(o, nullptr);
    // A new line must then end the chat as two-digit hours and minutes in brackets, followed by
    // the text.
    find<QCheckBox>(o, "chkChatTimes")->click();
    EXPECT_EQ(ini("OPTIONS", "CHAT_TIMES"), QStringLiteral("1"));
    window().appendChat(QStringLiteral("stamped"), 15);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\[\\d\\d:\\d\\d\\] stamped$")).match(chat()).hasMatch())
        << chat().toStdString();
    auto* words = find<QLineEdit>(o, "txtHighlight");
    words->setText(QStringLiteral("dragon, gold"));
    // setText does not emit editingFinished, so it is emitted here as leaving the field would. The
    // words are stored exactly as typed.
    emit words->editingFinished();
    EXPECT_EQ(ini("OPTIONS", "HIGHLIGHT"), QStringLiteral("dragon, gold"));
    o->close();
    Start();
    EXPECT_TRUE(game->options().chatTimes);
    EXPECT_EQ(game->options().highlightWords, QStringLiteral("dragon, gold"));
}

} // namespace
} // namespace halvora
