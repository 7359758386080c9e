/*
 * Checks the requests the account and character screens send, and what the front end does when a
 * request cannot be made or the server cannot be reached. Most tests start from the fixture's peer
 * connection and fill screens through their named child widgets. Each test then compares the exact
 * bytes the peer received, the status window's text and visibility, and any message box. Other
 * tests use a closed port, a server that never accepts, or a dropped connection, to see the main
 * menu come back with the server-down message. The rest cover blank, non-ASCII or untravellable
 * input that must never open a connection, and how names are kept while passwords are not.
 */
#include "menu_fixture.h"
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

using namespace halvora;
using namespace halvora::testing;

namespace {
// One request kind. It holds a label for the failure trace, an action performed on the screens,
// the exact bytes the peer must then hold, and the status text that must be showing.
struct KindCase {
    const char* what;
    std::function<void(MenuTest&, Frontend&)> act;
    QByteArray wire;
    const char* status;
};
} // namespace

// Each kind sends exactly its message, with the fields as the screens hold them at that moment.
TEST_F(MenuTest, EachRequestKindSendsItsMessageAndShowsItsStatus) {
    pointAtPeer();
    start();
    reachCharacterList();
    // Two classes for character creation.
    peer.send("newcharclasses|1|Warrior|1|2|3|4|5|6|7|1|2|Mage|1|2|3|4|5|6|7|3|7|#");
    ASSERT_TRUE(WaitUntil([&] { return frontend->newChar()->isVisible(); }));
    frontend->newChar()->hide();

    // The cases run in order on one live connection and share the character list that
    // reachCharacterList produced.
    const KindCase cases[] = {
        {"new account",
         [](MenuTest& t, Frontend& f) {
             // Surrounding spaces are trimmed from both fields. The punctuation in the name is
             // kept and sent as is.
             t.type(f.newAccount(), "txtName", "  bob1!  ");
             t.type(f.newAccount(), "txtPassword", " pw ");
             t.click(f.newAccount(), "picConnect");
         },
         Wire("newaccount|bob1!|pw|"), "Connected, sending new account information..."},
        {"delete account",
         [](MenuTest& t, Frontend& f) {
             // Untrimmed input is passed through unchanged.
             t.type(f.deleteAccount(), "txtName", "bob");
             t.type(f.deleteAccount(), "txtPassword", "pw");
             t.click(f.deleteAccount(), "picConnect");
         },
         Wire("delaccount|bob|pw|"), "Connected, sending account deletion request ..."},
        {"login",
         [](MenuTest& t, Frontend& f) {
             // Login trims its fields the same way.
             t.type(f.login(), "txtName", " bob ");
             t.type(f.login(), "txtPassword", " pw ");
             t.click(f.login(), "picConnect");
         },
         Wire("login|bob|pw|4|1|5|"), "Connected, sending login information..."},
        {"new character", [](MenuTest& t, Frontend& f) { t.click(f.chars(), "picNewChar"); },
         Wire("getclasses|"), "Connected, getting available classes..."},
        {"add character",
         [](MenuTest& t, Frontend& f) {
             // The add-character request is made with row 1, the free slot, selected.
             f.chars()->findChild<QListWidget*>("lstChars")->setCurrentRow(1);
             t.type(f.newChar(), "txtName", " Zed ");
             f.newChar()->findChild<QComboBox*>("cmbClass")->setCurrentIndex(1);
             f.newChar()->findChild<QRadioButton*>("optFemale")->click();
             t.click(f.newChar(), "picAddChar");
         },
         Wire("addchar|Zed|1|1|2|"), "Connected, sending character addition data..."},
        {"delete character",
         [](MenuTest& t, Frontend& f) {
             // Row 2 is sent as slot 3, and row 0 below as slot 1.
             f.chars()->findChild<QListWidget*>("lstChars")->setCurrentRow(2);
             t.click(f.chars(), "picDelChar");
             // Deleting asks first; the request leaves only after Yes.
             t.Answer(QMessageBox::Yes);
         },
         Wire("delchar|3|"), "Connected, sending character deletion request..."},
        {"use character",
         [](MenuTest& t, Frontend& f) {
             f.chars()->findChild<QListWidget*>("lstChars")->setCurrentRow(0);
             t.click(f.chars(), "picUseChar");
         },
         Wire("usechar|1|"), "Connected, sending char data..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing before each action lets the equality check below prove that nothing was sent
        // beyond this one request.
        peer.clear();
        c.act(*this, *frontend);
        // On timeout the bytes that did arrive are printed, to show what went wrong.
        ASSERT_TRUE(peer.waitForTail(c.wire)) << peer.received().toStdString();
        EXPECT_EQ(peer.received(), c.wire);
        EXPECT_TRUE(frontend->status()->isVisible());
        EXPECT_EQ(frontend->status()->statusText(), c.status);
    }
    // Seven requests opened no second connection.
    EXPECT_EQ(peer.connections(), 1); // the live connection is reused
}

TEST_F(MenuTest, WithTheServerDownTheMainMenuComesBackWithTheMessage) {
    // Binding port 0 gets a free port from the system. Closing the listener at once leaves a port
    // that refuses connections.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 deadPort = closed.serverPort();
    closed.close();
    WriteIniValue("IPCONFIG", "IP", "127.0.0.1", configPath());
    WriteIniValue("IPCONFIG", "PORT", QString::number(deadPort), configPath());
    // A short limit keeps the test fast in case the refusal is not reported at once.
    connection.setConnectTimeout(300);
    start();
    click(frontend->mainMenu(), "picLogin");
    type(frontend->login(), "txtName", "bob");
    type(frontend->login(), "txtPassword", "pw");
    click(frontend->login(), "picConnect");
    // The status window replaces the login screen synchronously on the click, before any network
    // result.
    EXPECT_TRUE(frontend->status()->isVisible());
    EXPECT_EQ(frontend->status()->statusText(), "Connecting to server...");
    EXPECT_FALSE(frontend->login()->isVisible());

    ASSERT_TRUE(WaitUntil([&] { return OpenBox() != nullptr; }));
    EXPECT_EQ(OpenBox()->text(),
              "Sorry, the server seems to be down.  Please try to reconnect in a few minutes");
    EXPECT_EQ(OpenBox()->windowTitle(), " ");
    EXPECT_TRUE(frontend->mainMenu()->isVisible());
    EXPECT_FALSE(frontend->status()->isVisible());
    // After the failure only the main menu and the box are up. The password has been emptied and
    // the name kept.
    EXPECT_FALSE(frontend->login()->isVisible()); // the login screen is not shown again
    EXPECT_EQ(frontend->login()->password(), "");
    EXPECT_EQ(frontend->login()->name(), "bob");
}

// The next person to open a screen never finds the last one's password; names stay.
TEST_F(MenuTest, APasswordIsEmptiedWhenItsScreenIsLeftAndTheNameStays) {
    pointAtPeer();
    start();
    // Each row pairs a main-menu button with a pointer to the Frontend accessor for its screen,
    // called at the start of each pass.
    const struct {
        const char* button;
        AccountScreen* (Frontend::*screen)();
    } screens[] = {{"picNewAccount", &Frontend::newAccount},
                   {"picDeleteAccount", &Frontend::deleteAccount},
                   {"picLogin", &Frontend::login}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.button);
        AccountScreen* screen = (frontend.get()->*s.screen)();
        click(frontend->mainMenu(), s.button);
        // Only the delete-account path opens a question here, so a box is answered only when one
        // appears.
        if (OpenBox() != nullptr)
            Answer(QMessageBox::Yes); // the delete path asks first
        ASSERT_TRUE(screen->isVisible());
        type(screen, "txtName", "bob");
        type(screen, "txtPassword", "secret");
        click(screen, "picCancel");
        EXPECT_FALSE(screen->isVisible());
        // Leaving with Cancel empties the password at once, not only when the screen is opened
        // again.
        EXPECT_EQ(screen->password(), "");
        EXPECT_EQ(screen->name(), "bob");
        click(frontend->mainMenu(), s.button);
        if (OpenBox() != nullptr)
            Answer(QMessageBox::Yes);
        // The edit itself is checked too, not only the accessor.
        EXPECT_EQ(screen->findChild<QLineEdit*>("txtPassword")->text(), "");
        click(screen, "picCancel");
    }

    // Sent: the request carries the password, the screen keeps none.
    click(frontend->mainMenu(), "picLogin");
    type(frontend->login(), "txtPassword", "secret");
    click(frontend->login(), "picConnect");
    // The name bob is left over from the loop above; only the password was typed here.
    ASSERT_TRUE(peer.waitForTail(Wire("login|bob|secret|4|1|5|")));
    EXPECT_EQ(frontend->login()->password(), "");
    EXPECT_EQ(frontend->login()->name(), "bob");
}

TEST_F(MenuTest, ASilentServerIsGivenUpAfterTheConnectLimit) {
    // The silent server's full accept queue leaves the connect attempt hanging until the
    // connection's own limit.
    SilentServer silent;
    WriteIniValue("IPCONFIG", "IP", "127.0.0.1", configPath());
    WriteIniValue("IPCONFIG", "PORT", QString::number(silent.port()), configPath());
    // The limit is 1500 ms, well inside the 15-second wait below.
    connection.setConnectTimeout(1500);
    start();
    click(frontend->mainMenu(), "picNewAccount");
    type(frontend->newAccount(), "txtName", "bob");
    type(frontend->newAccount(), "txtPassword", "pw");
    click(frontend->newAccount(), "picConnect");
    QTest::qWait(100);
    // Still waiting after 100 ms. The status window is up and no box has appeared, so the attempt
    // has not been given up early.
    EXPECT_EQ(OpenBox(), nullptr); // still waiting, and the screens stay alive meanwhile
    EXPECT_TRUE(frontend->status()->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return OpenBox() != nullptr; }, 15000));
    EXPECT_TRUE(frontend->mainMenu()->isVisible());
    EXPECT_FALSE(frontend->newAccount()->isVisible());
}

TEST_F(MenuTest, NewCharacterOnADroppedConnectionReportsTheServerDown) {
    pointAtPeer();
    start();
    reachCharacterList();
    // Closing from the client side makes the next request find no connection.
    connection.close();
    click(frontend->chars(), "picNewChar");
    // The status text is set before the send fails, so it still shows the connected message.
    EXPECT_EQ(frontend->status()->statusText(), "Connected, getting available classes...");
    // No wait is used: the failure is reported synchronously within the click.
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_TRUE(OpenBox()->text().startsWith("Sorry, the server seems to be down."));
    EXPECT_TRUE(frontend->mainMenu()->isVisible());
    EXPECT_FALSE(frontend->chars()->isVisible());
}

TEST_F(MenuTest, BlankAccountFieldsDoNothingAtAll) {
    pointAtPeer();
    start();
    // Each screen is shown directly, without the main menu, so only its own Connect check is
    // exercised.
    for (AccountScreen* s :
         {frontend->login(), frontend->deleteAccount(), frontend->newAccount()}) {
        s->show();
        // A name of spaces counts as blank, and so does a password of spaces below. Each click
        // must do nothing.
        type(s, "txtName", "   ");
        type(s, "txtPassword", "pw");
        click(s, "picConnect");
        type(s, "txtName", "bob");
        type(s, "txtPassword", "  ");
        click(s, "picConnect");
        EXPECT_TRUE(s->isVisible());
        EXPECT_FALSE(frontend->status()->isVisible());
        EXPECT_FALSE(frontend->requestPending());
        EXPECT_EQ(OpenBox(), nullptr);
    }
    QTest::qWait(50);
    // The 50 ms wait gives a stray connection time to reach the peer; none did.
    EXPECT_EQ(peer.connections(), 0);
}

TEST_F(MenuTest, ANewAccountNameOutsidePlainAsciiIsRefusedAndEmptied) {
    pointAtPeer();
    start();
    click(frontend->mainMenu(), "picNewAccount");
    // ë is outside plain ASCII, so the name is refused.
    type(frontend->newAccount(), "txtName", QString::fromUtf8("Zo\u00eb"));
    type(frontend->newAccount(), "txtPassword", "pw");
    click(frontend->newAccount(), "picConnect");
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->text(), "You cannot use high ascii chars in your name, please reenter.");
    EXPECT_EQ(OpenBox()->windowTitle(), " ");
    // The refused name is emptied, and the screen stays open for another try.
    EXPECT_EQ(frontend->newAccount()->name(), QString());
    EXPECT_TRUE(frontend->newAccount()->isVisible());
    EXPECT_FALSE(frontend->requestPending());
}

// Code 237 would end the message early; such a password is refused, never sent cut.
TEST_F(MenuTest, APasswordThatCannotTravelIsRefusedWithAMessage) {
    pointAtPeer();
    start();
    click(frontend->mainMenu(), "picLogin");
    type(frontend->login(), "txtName", "bob");
    // Unlike a refused name, a refused password is left in the field.
    type(frontend->login(), "txtPassword", QString::fromUtf8("cl\u00edmb"));
    click(frontend->login(), "picConnect");
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->text(), CannotTravelMessage());
    EXPECT_TRUE(frontend->login()->isVisible());
    EXPECT_EQ(frontend->login()->password(), QString::fromUtf8("cl\u00edmb"));
    QTest::qWait(50);
    // The check happens before connecting, so the peer never sees a connection.
    EXPECT_EQ(peer.connections(), 0);
}

TEST_F(MenuTest, CancelOnTheCharacterListClosesTheConnectionAndShowsTheLogin) {
    pointAtPeer();
    start();
    reachCharacterList();
    click(frontend->chars(), "picCancel");
    // The client-side close is synchronous. The peer notices the disconnect later, hence the wait
    // at the end.
    EXPECT_FALSE(connection.IsConnectedToServer());
    EXPECT_TRUE(frontend->login()->isVisible());
    EXPECT_FALSE(frontend->chars()->isVisible());
    EXPECT_FALSE(frontend->mainMenu()->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return !peer.connected(); }));
}

TEST_F(MenuTest, DeletingACharacterAsksFirstAndNoSendsNothing) {
    pointAtPeer();
    start();
    reachCharacterList();
    click(frontend->chars(), "picDelChar");
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->text(), "Are you sure you wish to delete this character?");
    EXPECT_EQ(OpenBox()->windowTitle(), " ");
    // No sends nothing and leaves the list open. The 50 ms wait gives stray bytes time to arrive.
    Answer(QMessageBox::No);
    QTest::qWait(50);
    EXPECT_TRUE(peer.received().isEmpty());
    EXPECT_TRUE(frontend->chars()->isVisible());
}

TEST_F(MenuTest, TheLastAccountThatLoggedInIsRememberedWithoutItsPassword) {
    pointAtPeer();
    start();
    reachCharacterList();
    // The name is stored under HALVORA/LAST_ACCOUNT once the login has reached the character list.
    EXPECT_EQ(ReadIniValue("HALVORA", "LAST_ACCOUNT", configPath()), "bob");
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The password is never written to the file.
    EXPECT_FALSE(f.readAll().contains("secret"));

    // The next run offers the name and waits for the password.
    CloseBoxes();
    // A second Frontend on the same folder reads the stored name at construction. Assigning it to
    // the unique_ptr destroys the first one.
    frontend = std::make_unique<Frontend>(state, connection, AppPaths(dir.path()));
    EXPECT_EQ(frontend->login()->name(), "bob");
    frontend->login()->show();
    // With the name already filled in, focus goes to the password field.
    EXPECT_EQ(frontend->login()->focusWidget()->objectName(), "txtPassword");
}

TEST_F(MenuTest, WithRememberingOffNoAccountNameIsKeptOrOffered) {
    pointAtPeer();
    // A name is written by hand and remembering is switched off before start.
    WriteIniValue("HALVORA", "LAST_ACCOUNT", "carol", configPath());
    WriteIniValue("OPTIONS", "REMEMBER_ACCOUNT", "0", configPath());
    start();
    EXPECT_EQ(frontend->login()->name(), ""); // a name left in the file by hand is not offered
    reachCharacterList();
    // A successful login with remembering off leaves the stored name as it was, neither replaced
    // nor removed.
    EXPECT_EQ(ReadIniValue("HALVORA", "LAST_ACCOUNT", configPath()), "carol");
    frontend->forgetAccount(); // what turning remembering off in the options does
    EXPECT_EQ(ReadIniValue("HALVORA", "LAST_ACCOUNT", configPath()), "");
}
