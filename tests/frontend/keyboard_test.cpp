/*
 * Checks keyboard use of the menu screens: captions and Alt mnemonics on the main menu buttons,
 * Enter and Esc on the login screen, and closing a sub-screen by its frame. It also covers the
 * question asked before account deletion and Enter and Delete in the character list.
 */
#include "menu_fixture.h"
#include <QKeySequence>
#include <QListWidget>

using namespace halvora;
using namespace halvora::testing;

TEST_F(MenuTest, MainMenuButtonsCarryTheirCaptionsAndMnemonics) {
    start();
    const struct {
        const char* name;
        const char* caption;
        const char* keys;
    } buttons[] = {
        {"picNewAccount", "New Account", "Alt+N"},
        {"picDeleteAccount", "Delete Account", "Alt+D"},
        {"picLogin", "Login", "Alt+L"},
        {"picCredits", "Credits", "Alt+C"},
        {"picIpConfig", "Ip Config", "Alt+I"},
        {"picQuit", "Quit", "Alt+Q"},
    };
    for (const auto& [name, caption, keys] : buttons) {
        auto* b = frontend->mainMenu()->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        // QKeySequence::mnemonic reads the Alt key from the letter after & in the text. Removing
        // every & must leave the plain caption.
        EXPECT_EQ(QKeySequence::mnemonic(b->text()), QKeySequence(keys)) << name;
        EXPECT_EQ(QString(b->text()).remove('&'), QString::fromLatin1(caption)) << name;
        // Tab focus lets the buttons be reached from the keyboard.
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << name;
        EXPECT_TRUE(b->autoDefault()) << name; // Enter fires it
    }
}

TEST_F(MenuTest, EnterInTheLoginFieldsConnectsAndEscIsCancel) {
    pointAtPeer();
    start();
    click(frontend->mainMenu(), "picLogin");
    EXPECT_EQ(frontend->login()->focusWidget()->objectName(), "txtName");
    type(frontend->login(), "txtName", "bob");
    type(frontend->login(), "txtPassword", "pw");
    // Return in the password field submits, and the peer must receive the login message carrying
    // the typed name and password.
    QTest::keyClick(frontend->login()->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
    ASSERT_TRUE(peer.waitForTail(Wire("login|bob|pw|4|1|5|")));

    // The screen is shown again so Esc can be tested from the name field.
    frontend->login()->show();
    QTest::keyClick(frontend->login()->findChild<QLineEdit*>("txtName"), Qt::Key_Escape);
    EXPECT_FALSE(frontend->login()->isVisible());
    EXPECT_TRUE(frontend->mainMenu()->isVisible());
}

TEST_F(MenuTest, ClosingASubScreenByItsFrameIsItsCancel) {
    start();
    click(frontend->mainMenu(), "picCredits");
    EXPECT_TRUE(frontend->credits()->isVisible());
    // close() stands for the frame's close button. It must return to the main menu without
    // shutting the program down, which shutDowns counts.
    frontend->credits()->close();
    EXPECT_FALSE(frontend->credits()->isVisible());
    EXPECT_TRUE(frontend->mainMenu()->isVisible());
    EXPECT_EQ(shutDowns, 0);
}

TEST_F(MenuTest, TheDeleteAccountPathAsksFirst) {
    start();
    click(frontend->mainMenu(), "picDeleteAccount");
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->text(), "You are on the path for a character deletion, are you sure you "
                                 "want to go through with this?");
    // No leaves the main menu in place. Yes opens the delete screen with focus in its name field.
    Answer(QMessageBox::No);
    EXPECT_TRUE(frontend->mainMenu()->isVisible());
    click(frontend->mainMenu(), "picDeleteAccount");
    Answer(QMessageBox::Yes);
    EXPECT_TRUE(frontend->deleteAccount()->isVisible());
    EXPECT_FALSE(frontend->mainMenu()->isVisible());
    EXPECT_EQ(frontend->deleteAccount()->focusWidget()->objectName(), "txtName");
}

TEST_F(MenuTest, EnterUsesAndDeleteAsksInTheCharacterList) {
    pointAtPeer();
    start();
    reachCharacterList();
    auto* list = frontend->chars()->findChild<QListWidget*>("lstChars");
    // Delete asks before deleting. After No, two Downs and Return must send usechar|3| to the
    // peer.
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->text(), "Are you sure you wish to delete this character?");
    Answer(QMessageBox::No);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(peer.waitForTail(Wire("usechar|3|")));
}
