/*
 * Applies the program's style to the running application and checks that the login screen's
 * password field uses '*' as its password character.
 */
#include "frontend/account_screen.h"
#include "frontend/style.h"
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <gtest/gtest.h>

using namespace halvora;

TEST(Style, PasswordsShowAStarPerCharacter) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ApplyHalvoraStyle(*app);
    {
        AccountScreen login(AccountScreen::Kind::Login);
        login.show();
        auto* password = login.findChild<QLineEdit*>("txtPassword");
        EXPECT_EQ(
            password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
            '*');
    }
    // Clears the application style sheet so later tests in the same process start without it.
    app->setStyleSheet(QString());
}
