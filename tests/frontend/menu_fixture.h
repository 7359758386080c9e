#pragma once
// A front end in a temporary program folder, wired to a dispatcher and a real connection that
// talks to an in-process peer.
#include "data/app_paths.h"
#include "data/client_state.h"
#include "frontend/account_screen.h"
#include "frontend/chars_screen.h"
#include "frontend/credits_screen.h"
#include "frontend/frontend.h"
#include "frontend/ini_file.h"
#include "frontend/ip_config_screen.h"
#include "frontend/main_menu.h"
#include "frontend/new_char_screen.h"
#include "frontend/status_window.h"
#include "net/connection.h"
#include "net/dispatcher.h"
#include "net/login_handlers.h"
#include "net/text_check.h"
#include "peer.h"
#include "support/open_box.h"
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace halvora::testing {

// What the application does with the login handlers' requests.
struct FrontendLoginUi : LoginUi {
    Frontend* frontend = nullptr;
    int worldsEntered = 0;
    void showAlert(const QString& t) override { frontend->showAlert(t); }
    void showCharacterList(const QStringList& l) override { frontend->showCharacterList(l); }
    void showEnteringGame(const QString& s) override { frontend->showEnteringGame(s); }
    void showNewCharacter(const QStringList& n) override { frontend->showNewCharacter(n); }
    void enterWorld() override { ++worldsEntered; }
};

class MenuTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Peer peer;
    ClientState state;
    Dispatcher dispatcher;
    Connection connection{dispatcher};
    FrontendLoginUi ui;
    std::unique_ptr<Frontend> frontend;
    int shutDowns = 0;

    QString configPath() const { return dir.filePath(QStringLiteral("config.ini")); }

    // A config.ini that points at the peer.
    void pointAtPeer() {
        WriteIniValue("IPCONFIG", "IP", "127.0.0.1", configPath());
        WriteIniValue("IPCONFIG", "PORT", QString::number(peer.port()), configPath());
    }

    // The front end as the program starts it.
    void start() {
        frontend = std::make_unique<Frontend>(state, connection, AppPaths(dir.path()));
        frontend->setShutDownHandler([this] { ++shutDowns; });
        ui.frontend = frontend.get();
        RegisterLoginHandlers(dispatcher, state, ui);
        frontend->StartClient();
    }

    void TearDown() override {
        CloseBoxes();
        frontend.reset();
    }

    // Logs in as bob and waits until the request has arrived.
    void logIn() {
        frontend->mainMenu()->findChild<QPushButton*>("picLogin")->click();
        type(frontend->login(), "txtName", "bob");
        type(frontend->login(), "txtPassword", "secret");
        click(frontend->login(), "picConnect");
        ASSERT_TRUE(peer.waitForTail(Wire("login|bob|secret|4|1|5|")));
        peer.clear();
    }

    // Logs in and lets the peer answer with a character list.
    void reachCharacterList() {
        logIn();
        peer.send("allchars|Bob|Warrior|5|   ||0|Ann|Mage|12|#");
        ASSERT_TRUE(WaitUntil([&] { return frontend->chars()->isVisible(); }));
    }

    static void type(QWidget* screen, const char* field, const QString& text) {
        auto* edit = screen->findChild<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr) << field;
        edit->setText(text);
    }
    static void click(QWidget* screen, const char* button) {
        auto* b = screen->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    static void CloseBoxes() {
        while (QMessageBox* box = OpenBox())
            box->done(QMessageBox::Ok);
    }
    // Answers the open Yes/No question.
    static void Answer(QMessageBox::StandardButton b) {
        QMessageBox* box = OpenBox();
        ASSERT_NE(box, nullptr);
        box->button(b)->click();
    }
};

} // namespace halvora::testing
