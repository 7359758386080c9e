/*
 * Checks what starting the client does to the program folder, the config file and the shared
 * ClientState. It covers creating the maps folder, writing default IP settings, resetting the game
 * state and showing the game name. It also covers reading the port and which close paths call the
 * shut-down handler.
 */
#include "menu_fixture.h"
#include <QDir>
#include <QLabel>

using namespace halvora;
using namespace halvora::testing;

TEST_F(MenuTest, FirstStartInAnEmptyFolderCreatesMapsAndTheDefaultConfiguration) {
    start();
    EXPECT_TRUE(QDir(dir.filePath("maps")).exists());
    EXPECT_EQ(ReadIniValue("IPCONFIG", "IP", configPath()), "0.0.0.0");
    EXPECT_EQ(ReadIniValue("IPCONFIG", "PORT", configPath()), "0");
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("GAME_NAME"));

    EXPECT_TRUE(frontend->mainMenu()->isVisible());
    EXPECT_FALSE(frontend->status()->isVisible());
    // The status text is already set at start, while its window stays hidden.
    EXPECT_EQ(frontend->status()->statusText(), "Initializing TCP settings...");
    EXPECT_EQ(frontend->mainMenu()->findChild<QLabel*>("txtTitle")->text(), QString());
    EXPECT_EQ(frontend->mainMenu()->findChild<QLabel*>("lblLogo")->text(), "Halvora");
}

TEST_F(MenuTest, AMapsFolderInCapitalsIsTheMapsFolder) {
    QDir(dir.path()).mkdir("MAPS");
    start();
    // An existing MAPS folder is taken as the maps folder, so no second, lower-case folder
    // appears.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"MAPS"});
}

TEST_F(MenuTest, StartUpResetsTheStateAndShowsTheGameName) {
    // The state is set away from its start values first, so the reset is visible.
    state.GameActive = true;
    state.AwaitingMap = false;
    state.SetPlayerName(3, QStringLiteral("Old"));
    WriteIniValue("IPCONFIG", "GAME_NAME", "Isle of Stars", configPath());
    start();
    EXPECT_FALSE(state.GameActive);
    EXPECT_TRUE(state.AwaitingMap);
    EXPECT_FALSE(state.IsPlayerSlotInUse(3));
    EXPECT_EQ(frontend->mainMenu()->findChild<QLabel*>("txtTitle")->text(), "Isle of Stars");
    EXPECT_EQ(frontend->mainMenu()->windowTitle(), "MMORPG");
    EXPECT_EQ(frontend->status()->windowTitle(), "Halvora");
}

TEST_F(MenuTest, ThePortCountsByItsLeadingNumber) {
    WriteIniValue("IPCONFIG", "IP", "127.0.0.1", configPath());
    // Only the leading digits count: a value like 40000abc connects to port 40000.
    WriteIniValue("IPCONFIG", "PORT", QString::number(peer.port()) + "abc", configPath());
    start();
    logIn();
    EXPECT_EQ(peer.connections(), 1);
}

TEST_F(MenuTest, EscOnTheStatusWindowAndQuitOnTheMainMenuShutDown) {
    start();
    // Each of the four close paths calls the handler once. Escape on the main menu is the one that
    // does not.
    QTest::keyClick(frontend->status(), Qt::Key_Escape);
    EXPECT_EQ(shutDowns, 1);
    frontend->status()->close(); // the frame's close button
    EXPECT_EQ(shutDowns, 2);
    click(frontend->mainMenu(), "picQuit");
    EXPECT_EQ(shutDowns, 3);
    frontend->mainMenu()->close();
    EXPECT_EQ(shutDowns, 4);
    QTest::keyClick(frontend->mainMenu(), Qt::Key_Escape); // Esc alone never quits
    EXPECT_EQ(shutDowns, 4);
}
