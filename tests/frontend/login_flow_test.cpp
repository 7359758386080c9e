/*
 * Drives the login path end to end against the in-process peer. Each test points config.ini at the
 * peer, starts the front end and logs in. It then feeds server messages through peer.send and
 * checks which screens are visible, what the boxes and lists show, and what the client sends back.
 * Messages are handled asynchronously through the connection's dispatcher, so every check that
 * depends on a reply first waits with WaitUntil or waitForTail. ClientState and the fixture's
 * enterWorld counter are how the tests observe the hand-over to the game.
 */
#include "menu_fixture.h"
#include <QListWidget>

using namespace halvora;
using namespace halvora::testing;

TEST_F(MenuTest, AllCharsShowsTheThreeSlotsWithTheFirstSelected) {
    pointAtPeer();
    start();
    reachCharacterList();
    EXPECT_FALSE(frontend->status()->isVisible());
    auto* list = frontend->chars()->findChild<QListWidget*>("lstChars");
    // The fixture's allchars message carries three slots of name, class and level. The middle one
    // has a blank name, an empty class and level 0, and it is shown as a free slot rather than as
    // a character.
    EXPECT_EQ(frontend->chars()->lines(),
              (QStringList{"Bob a level 5 Warrior", "Free Character Slot", "Ann a level 12 Mage"}));
    // Row 0 starts selected, so the Use button works at once without a click on the list.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(frontend->chars()->focusWidget(), list);
}

TEST_F(MenuTest, AlertOverTheCharacterListShowsTheMainMenuAndKeepsTheListOpen) {
    pointAtPeer();
    start();
    reachCharacterList();
    peer.send("alertmsg|You have been kicked.|#");
    ASSERT_TRUE(WaitUntil([&] { return OpenBox() != nullptr; }));
    EXPECT_EQ(OpenBox()->text(), "You have been kicked.");
    // The title is a single space, not an empty string.
    EXPECT_EQ(OpenBox()->windowTitle(), " ");
    EXPECT_TRUE(frontend->mainMenu()->isVisible());
    EXPECT_TRUE(frontend->chars()->isVisible());
    EXPECT_FALSE(frontend->status()->isVisible());
    // An alert only informs the user; it neither closes the character list nor drops the
    // connection.
    EXPECT_TRUE(connection.IsConnectedToServer());
}

// Messages keep flowing while a box is open: nothing waits for the user.
TEST_F(MenuTest, MessagesAfterAnAlertAreHandledWhileItsBoxIsOpen) {
    pointAtPeer();
    start();
    logIn();
    // Both messages go out in one write. The allchars list must be handled while the box opened by
    // the alert is still up, or the wait below times out.
    peer.send("alertmsg|Welcome back.|#allchars|A|B|1|C|D|2|E|F|3|#");
    ASSERT_TRUE(WaitUntil([&] { return frontend->chars()->isVisible(); }));
    EXPECT_NE(OpenBox(), nullptr);
    EXPECT_EQ(frontend->chars()->lines().size(), 3);
}

TEST_F(MenuTest, LoginOkThenInGameHandsOverToTheGame) {
    pointAtPeer();
    start();
    reachCharacterList();
    click(frontend->chars(), "picUseChar");
    // Row 0 is selected, and it travels as slot 1.
    ASSERT_TRUE(peer.waitForTail(Wire("usechar|1|")));
    peer.send("loginok|12|#");
    // LocalPlayer taking the index from loginok is the sign that the message was handled.
    ASSERT_TRUE(WaitUntil([&] { return state.LocalPlayer == 12; }));
    EXPECT_FALSE(frontend->chars()->isVisible());
    EXPECT_TRUE(frontend->status()->isVisible());
    EXPECT_EQ(frontend->status()->statusText(), "Receiving game data...");
    peer.send("ingame|#INGAME|x|#");
    ASSERT_TRUE(WaitUntil([&] { return ui.worldsEntered > 0; }));
    // The extra 50 ms gives a duplicate enterWorld call time to show up in the count.
    QTest::qWait(50);
    EXPECT_EQ(ui.worldsEntered, 1);
    EXPECT_TRUE(state.GameActive);
}

// The account just made is offered at the next Login; a refused one is not.
TEST_F(MenuTest, TheAccountJustMadeIsOfferedAtTheNextLogin) {
    pointAtPeer();
    start();
    struct Case {
        const char* name;
        const char* answer;
        const char* offered;
    };
    // A refused name must not be offered at the next Login, so its expected offer is empty. An
    // accepted name is offered.
    const Case cases[] = {
        {"taken", "That account name is already taken.", ""},
        {"carol", "Your account has been created. You may log in now.", "carol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(frontend->mainMenu(), "picNewAccount");
        type(frontend->newAccount(), "txtName", QString::fromLatin1(c.name));
        type(frontend->newAccount(), "txtPassword", "secret");
        click(frontend->newAccount(), "picConnect");
        ASSERT_TRUE(peer.waitForTail(Wire(QByteArray("newaccount|") + c.name + "|secret|")));
        // Clearing here keeps this round's answer and the next round's request from matching stale
        // bytes.
        peer.clear();
        peer.send(QByteArray("alertmsg|") + c.answer + "|#");
        ASSERT_TRUE(WaitUntil([&] { return OpenBox() != nullptr; }));
        // The box is closed before the main menu is checked, so the next click reaches it.
        CloseBoxes();
        ASSERT_TRUE(frontend->mainMenu()->isVisible());
        click(frontend->mainMenu(), "picLogin");
        EXPECT_EQ(frontend->login()->name(), QLatin1String(c.offered));
        // Cancelling returns to the main menu, where the next case starts.
        click(frontend->login(), "picCancel");
    }
}
