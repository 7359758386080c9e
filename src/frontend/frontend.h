#pragma once
// The menu phase: start-up, the screens and the one routine through which they connect and
// send. The status window and the main menu exist from start-up on; every other screen is
// created the first time it is needed and afterwards only shown and hidden, keeping its fields.
#include "data/app_paths.h"
#include "menu_request.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace halvora {

class AccountScreen;
class AnswerWait;
class CharsScreen;
class ClientState;
class Connection;
class CreditsScreen;
class IpConfigScreen;
class MainMenu;
class NewCharScreen;
class SessionCredentials;
class StatusWindow;

class Frontend : public QObject {
    Q_OBJECT
public:
    Frontend(ClientState& state, Connection& connection, AppPaths paths, QObject* parent = nullptr);
    ~Frontend() override;

    // What ends the program at once (Esc on the status window, Quit on the main menu).
    void setShutDownHandler(std::function<void()> shutDown) { shutDown_ = std::move(shutDown); }

    void StartClient();
    void LoadNetworkSettings();
    void RunMenuRequest(MenuRequestKind kind);
    void CloseMenuScreens();
    void SetStatusText(const QString& text);

    // The answers of the server (the login handlers' user interface).
    void showAlert(const QString& text);
    void showCharacterList(const QStringList& lines);
    void showEnteringGame(const QString& statusText);
    void showNewCharacter(const QStringList& classNames);

    // The player stopped remembering the account name: the remembered one goes.
    void forgetAccount();
    // The account whose login the server accepted; empty before.
    const QString& account() const { return account_; }

    // Where a login keeps its account and password and "usechar" its slot for a reconnect;
    // logging out (the character list's Cancel) wipes them.
    void setCredentials(SessionCredentials* credentials) { credentials_ = credentials; }
    // The login screen with the account name filled in, over a message saying why.
    void showLogin(const QString& account, const QString& reason);
    // How long a request waits for the server's answer.
    AnswerWait& answerWait() { return *answerWait_; }

    QString configPath() const;
    const AppPaths& paths() const { return paths_; }
    bool requestPending() const { return pending_; }

    StatusWindow* status();
    MainMenu* mainMenu();
    AccountScreen* newAccount();
    AccountScreen* deleteAccount();
    AccountScreen* login();
    CharsScreen* chars();
    NewCharScreen* newChar();
    CreditsScreen* credits();
    IpConfigScreen* ipConfig();

private:
    void shutDown();
    void finishRequest();
    void giveUpWaiting(bool timedOut);
    QByteArray buildRequest(MenuRequestKind kind);
    QWidget* screenOf(MenuRequestKind kind);
    AccountScreen* makeAccountScreen(std::unique_ptr<AccountScreen>& slot, int kind);
    // Shows `next` in front, then hides `current` (the order the screens change in).
    void swap(QWidget* current, QWidget* next);
    // A secure attempt that failed: the trust question, or a message box (frontend_tls.cpp).
    void onTlsFailure(MenuRequestKind kind);
    void LoadTlsSettings();

    ClientState& state_;
    Connection& connection_;
    AppPaths paths_;
    std::function<void()> shutDown_;
    bool pending_ = false;
    bool retrying_ = false; // the request runs again with the password taken before
    QString loginName_;     // the account of a login in flight, remembered once it succeeds
    QString madeName_;      // the account of a creation in flight, offered at the next Login
    QString account_;       // the account logged in
    QString password_;      // the password of a request in flight; its field empties on hiding
    SessionCredentials* credentials_ = nullptr;
    std::unique_ptr<AnswerWait> answerWait_;

    std::unique_ptr<StatusWindow> status_;
    std::unique_ptr<MainMenu> mainMenu_;
    std::unique_ptr<AccountScreen> newAccount_;
    std::unique_ptr<AccountScreen> deleteAccount_;
    std::unique_ptr<AccountScreen> login_;
    std::unique_ptr<CharsScreen> chars_;
    std::unique_ptr<NewCharScreen> newChar_;
    std::unique_ptr<CreditsScreen> credits_;
    std::unique_ptr<IpConfigScreen> ipConfig_;
};

// Shows a window in front of the others.
void Present(QWidget* w);

} // namespace halvora
