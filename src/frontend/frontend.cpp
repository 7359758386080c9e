/*
 * Runs the menu phase. StartClient loads the settings and replaces the status window with the main
 * menu. Each screen getter creates its screen on first use and connects its buttons either to a
 * swap between screens or to RunMenuRequest. RunMenuRequest takes the password, shows the status
 * window, starts the answer wait, connects and sends the bytes from buildRequest. The show*
 * handlers then stop the wait and bring up the next screen. pending_, retrying_, password_,
 * loginName_ and madeName_ carry a request from its start to its answer.
 */
#include "frontend.h"
#include "account_screen.h"
#include "answer_wait.h"
#include "chars_screen.h"
#include "credits_screen.h"
#include "data/client_state.h"
#include "data/fixed_text.h"
#include "data/game_options.h"
#include "data/session_credentials.h"
#include "ini_file.h"
#include "ip_config_screen.h"
#include "main_menu.h"
#include "menu_texts.h"
#include "net/connection.h"
#include "net/numeric.h"
#include "net/requests.h"
#include "new_char_screen.h"
#include "status_window.h"
#include "style.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace halvora {

// The dynamic "placed" property makes the centring happen only once per widget. Later calls only
// show, raise and activate it, so a window the player moved stays where it is. Without a primary
// screen, the widget is still marked as placed.
void Present(QWidget* w) {
    // Every screen opens in the middle of the screen, where the one before it was.
    if (!w->property("placed").toBool()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = w->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            w->move(frame.topLeft());
        }
        w->setProperty("placed", true);
    }
    w->show();
    w->raise();
    w->activateWindow();
}

// The answer wait reports its end through giveUpWaiting, passing whether the clock ran out.
Frontend::Frontend(ClientState& state, Connection& connection, AppPaths paths, QObject* parent)
    : QObject(parent), state_(state), connection_(connection), paths_(std::move(paths)),
      answerWait_(std::make_unique<AnswerWait>(
          connection, [this](bool timedOut) { giveUpWaiting(timedOut); })) {}

Frontend::~Frontend() = default;

QString Frontend::configPath() const {
    return paths_.resolve(text::ConfigFile);
}

// Uses the installed handler if there is one; otherwise the event loop ends with code 0.
void Frontend::shutDown() {
    if (shutDown_)
        shutDown_();
    else
        QCoreApplication::exit(0);
}

void Frontend::swap(QWidget* current, QWidget* next) {
    Present(next);
    current->hide();
}

// Start-up -------------------------------------------------------------------------------

void Frontend::StartClient() {
    // The status window stays in front with the start-up text while the settings load. Only then
    // does the main menu replace it.
    paths_.EnsureMapsFolder();
    state_.ResetForStartup();
    Present(status());
    SetStatusText(text::StatusInitializing);
    LoadNetworkSettings();
    swap(status(), mainMenu());
}

void Frontend::LoadNetworkSettings() {
    const QString config = configPath();
    QString ip, port;
    // A missing file gets the default address and port written to it, so the next start reads them
    // back. A file that exists but lacks the keys yields empty strings.
    if (paths_.AppFileExists(text::ConfigFile)) {
        ip = ReadIniValue(text::IpSection, text::IpKey, config);
        port = ReadIniValue(text::IpSection, text::PortKey, config);
    } else {
        ip = text::DefaultIp;
        port = text::DefaultPort;
        WriteIniValue(text::IpSection, text::IpKey, ip, config);
        WriteIniValue(text::IpSection, text::PortKey, port, config);
    }
    // A port outside 0..65535 cannot be reached; 0 makes every connection attempt fail
    // instead of wrapping round to some other port.
    const std::int32_t number = RoundToI32(ReadNumber(port.toLatin1()));
    // Examples: "70000" and "-1" both become port 0, while "65535" is kept as it is.
    connection_.setServer(ip, number >= 0 && number <= 65535 ? static_cast<quint16>(number) : 0);
    LoadTlsSettings();
}

void Frontend::SetStatusText(const QString& text) {
    status()->SetStatusText(text);
}

// The menu request ---------------------------------------------------------------------------

QWidget* Frontend::screenOf(MenuRequestKind kind) {
    // Each request kind maps to the screen it is sent from. All three character requests come from
    // the character list.
    switch (kind) {
    case MenuRequestKind::NewAccount:
        return newAccount();
    case MenuRequestKind::DeleteAccount:
        return deleteAccount();
    case MenuRequestKind::Login:
        return login();
    case MenuRequestKind::AddCharacter:
        return newChar();
    case MenuRequestKind::NewCharacter:
    case MenuRequestKind::DeleteCharacter:
    case MenuRequestKind::UseCharacter:
        return chars();
    }
    // Reached only for a value outside the listed enumerators.
    return chars();
}

// The fields are read from the screens at the moment of sending; a password was taken before
// its screen was hidden, as hiding empties it.
QByteArray Frontend::buildRequest(MenuRequestKind kind) {
    // Cleared on every build, so only a NewAccount request leaves madeName_ set for showAlert to
    // use.
    madeName_.clear();
    switch (kind) {
    case MenuRequestKind::NewAccount:
        // The trimmed name is kept so it can be offered at the next login, but the request itself
        // carries the name exactly as typed.
        madeName_ = TrimBlanks(newAccount()->name());
        return req::NewAccount(newAccount()->name(), password_);
    case MenuRequestKind::DeleteAccount:
        return req::DelAccount(deleteAccount()->name(), password_);
    case MenuRequestKind::Login:
        loginName_ = TrimBlanks(login()->name());
        // Without a credentials store, the login is sent but nothing is kept for a reconnect.
        if (credentials_)
            credentials_->setAccount(login()->name(), password_);
        return req::Login(login()->name(), password_);
    case MenuRequestKind::NewCharacter:
        return req::GetClasses();
    case MenuRequestKind::AddCharacter:
        return req::AddChar(newChar()->name(), newChar()->sex(), newChar()->classIndex(),
                            chars()->selectedSlot());
    case MenuRequestKind::DeleteCharacter:
        return req::DelChar(chars()->selectedSlot());
    case MenuRequestKind::UseCharacter:
        if (credentials_)
            credentials_->setSlot(chars()->selectedSlot());
        return req::UseChar(chars()->selectedSlot());
    }
    return {};
}

// Each request follows the same order: take the password, put the status window in front, hide the
// sending screen, start the answer wait, then connect and send.
void Frontend::RunMenuRequest(MenuRequestKind kind) {
    if (pending_)
        return; // one connection attempt at a time; the status window is in front meanwhile
    // On a retry after the trust question, the field has already emptied on hiding, so the
    // password taken the first time is reused.
    if (auto* account = qobject_cast<AccountScreen*>(screenOf(kind)); account && !retrying_)
        password_ = account->password();
    retrying_ = false;
    Present(status());
    SetStatusText(text::StatusConnecting);
    // This hide comes after the password was read, because hiding empties the field.
    screenOf(kind)->hide();
    answerWait_->start();
    // No new connection is made for this kind. If the login's connection has closed, finishRequest
    // sends the player back to the main menu with the server-down message.
    if (kind == MenuRequestKind::NewCharacter) {
        // Sent on the connection the login opened, if it is still there.
        SetStatusText(MenuRequestStatusText(kind));
        connection_.SendToServer(buildRequest(kind));
        finishRequest();
        return;
    }
    // pending_ blocks a second request and makes giveUpWaiting ignore the clock until the callback
    // runs.
    pending_ = true;
    // The QPointer turns the callback into a no-op if the Frontend was destroyed before the
    // connection attempt finished.
    connection_.ConnectToServer([self = QPointer<Frontend>(this), kind](bool connected) {
        if (!self)
            return;
        self->pending_ = false;
        // On this path password_ is not cleared here, so the trust question's Yes can run the
        // request again with it.
        if (!connected && self->connection_.tlsFailure().kind != TlsFailure::Kind::None) {
            self->answerWait_->stop(); // the player decides now, not the clock
            return self->onTlsFailure(kind);
        }
        if (connected) {
            self->SetStatusText(MenuRequestStatusText(kind));
            self->connection_.SendToServer(self->buildRequest(kind));
        }
        // The password is dropped after each finished attempt, whether or not anything was sent.
        self->password_.clear();
        self->finishRequest();
    });
}

// While connected, the wait keeps running and a server answer decides the next screen. A closed
// connection ends the request at the main menu.
void Frontend::finishRequest() {
    if (connection_.IsConnectedToServer())
        return; // the server's answer decides what comes next
    answerWait_->stop();
    swap(status(), mainMenu());
    ShowMessage(mainMenu(), text::ServerDown);
}

// When this runs after the connection attempt, the connection is closed and the player returns to
// the main menu. A timeout names the host, the port and the limit in whole seconds: a timeoutMs of
// 15500 shows 15.
void Frontend::giveUpWaiting(bool timedOut) {
    if (pending_)
        return; // still connecting: the connection's own limit reports it
    connection_.close();
    password_.clear();
    swap(status(), mainMenu());
    if (!timedOut) {
        ShowMessage(mainMenu(), text::ServerDown);
        return;
    }
    ShowMessage(mainMenu(), QString::fromLatin1(text::NoAnswerFrom)
                                .arg(connection_.host())
                                .arg(connection_.port())
                                .arg(answerWait_->timeoutMs() / 1000));
}

// Stops the wait first, so the clock cannot send the player to the main menu over the login
// screen.
void Frontend::showLogin(const QString& account, const QString& reason) {
    answerWait_->stop();
    login()->setName(account);
    status()->hide();
    Present(login());
    ShowMessage(login(), reason);
}

// Only screens that already exist are looked at; null entries are skipped, so nothing gets created
// here. The status window, the main menu and the address screen are left as they are.
void Frontend::CloseMenuScreens() {
    if (credentials_)
        credentials_->wipe(); // logging out
    connection_.close();
    for (QWidget* w :
         std::initializer_list<QWidget*>{chars_.get(), credits_.get(), deleteAccount_.get(),
                                         login_.get(), newAccount_.get(), newChar_.get()})
        if (w && w->isVisible())
            w->hide();
}

// The server's answers ---------------------------------------------------------------------

void Frontend::showAlert(const QString& text) {
    // madeName_ is set only by a NewAccount request. Only an alert starting with the
    // account-created text fills in the login name, and any other alert just drops madeName_.
    answerWait_->stop();
    // The account just made is the one to log in with next, as a remembered one is.
    if (!madeName_.isEmpty() && text.startsWith(QLatin1String(text::AccountCreatedAlert)))
        login()->setName(madeName_);
    madeName_.clear();
    status()->hide();
    Present(mainMenu());
    ShowMessage(mainMenu(), text);
}

namespace {

// The game options are read through a lookup that reads each section and key from this file.
bool RemembersAccount(const QString& config) {
    return ReadGameOptions([&config](const QString& section, const QString& key) {
               return ReadIniValue(section, key, config);
           })
        .rememberAccount;
}

} // namespace

void Frontend::forgetAccount() {
    // Writes an empty value, so the key stays in the file but names no account.
    WriteIniValue(text::ClientSection, text::LastAccountKey, QString(), configPath());
}

void Frontend::showCharacterList(const QStringList& lines) {
    answerWait_->stop();
    // loginName_ is set only when a login is built. A character list that follows other requests
    // leaves account_ unchanged and writes nothing.
    if (!loginName_.isEmpty()) {
        account_ = loginName_;
        if (RemembersAccount(configPath()))
            WriteIniValue(text::ClientSection, text::LastAccountKey, loginName_, configPath());
        loginName_.clear();
    }
    swap(status(), chars());
    chars()->setLines(lines);
}

void Frontend::showEnteringGame(const QString& statusText) {
    answerWait_->stop();
    // Entering the game is reached from the character list, so that list is what the status window
    // replaces.
    swap(chars(), status());
    SetStatusText(statusText);
}

void Frontend::showNewCharacter(const QStringList& classNames) {
    answerWait_->stop();
    swap(status(), newChar());
    newChar()->setClasses(classNames);
}

// The screens ------------------------------------------------------------------------------

StatusWindow* Frontend::status() {
    // Cancelling on the status window ends the program rather than returning to a menu.
    if (!status_) {
        status_ = std::make_unique<StatusWindow>();
        connect(status_.get(), &Screen::cancelled, this, &Frontend::shutDown);
    }
    return status_.get();
}

MainMenu* Frontend::mainMenu() {
    if (!mainMenu_) {
        mainMenu_ = std::make_unique<MainMenu>();
        MainMenu* m = mainMenu_.get();
        // The game name is read once, when the menu is created; later changes to the file do not
        // reach it.
        m->setGameName(ReadIniValue(text::IpSection, text::GameNameKey, configPath()));
        connect(m, &MainMenu::newAccountChosen, this, [this] { swap(mainMenu(), newAccount()); });
        connect(m, &MainMenu::deleteAccountChosen, this,
                [this] { swap(mainMenu(), deleteAccount()); });
        connect(m, &MainMenu::loginChosen, this, [this] { swap(mainMenu(), login()); });
        connect(m, &MainMenu::creditsChosen, this, [this] { swap(mainMenu(), credits()); });
        connect(m, &MainMenu::ipConfigChosen, this, [this] { swap(mainMenu(), ipConfig()); });
        connect(m, &MainMenu::quitChosen, this, &Frontend::shutDown);
    }
    return mainMenu_.get();
}

// The int is cast back to AccountScreen::Kind. Any kind other than NewAccount or DeleteAccount
// sends a Login request on confirm.
AccountScreen* Frontend::makeAccountScreen(std::unique_ptr<AccountScreen>& slot, int kind) {
    if (!slot) {
        const auto k = static_cast<AccountScreen::Kind>(kind);
        slot = std::make_unique<AccountScreen>(k);
        AccountScreen* s = slot.get();
        const MenuRequestKind request =
            k == AccountScreen::Kind::NewAccount      ? MenuRequestKind::NewAccount
            : k == AccountScreen::Kind::DeleteAccount ? MenuRequestKind::DeleteAccount
                                                      : MenuRequestKind::Login;
        connect(s, &AccountScreen::confirmed, this, [this, request] { RunMenuRequest(request); });
        connect(s, &Screen::cancelled, this, [this, s] { swap(s, mainMenu()); });
    }
    return slot.get();
}

AccountScreen* Frontend::newAccount() {
    return makeAccountScreen(newAccount_, static_cast<int>(AccountScreen::Kind::NewAccount));
}

AccountScreen* Frontend::deleteAccount() {
    return makeAccountScreen(deleteAccount_, static_cast<int>(AccountScreen::Kind::DeleteAccount));
}

AccountScreen* Frontend::login() {
    if (!login_) {
        makeAccountScreen(login_, static_cast<int>(AccountScreen::Kind::Login));
        // The remembered account is filled in only when the screen is created. Later setName calls
        // from showAlert or showLogin replace it.
        if (RemembersAccount(configPath()))
            login_->setName(ReadIniValue(text::ClientSection, text::LastAccountKey, configPath()));
    }
    return login_.get();
}

CharsScreen* Frontend::chars() {
    if (!chars_) {
        chars_ = std::make_unique<CharsScreen>();
        CharsScreen* c = chars_.get();
        connect(c, &CharsScreen::useChosen, this,
                [this] { RunMenuRequest(MenuRequestKind::UseCharacter); });
        connect(c, &CharsScreen::newChosen, this,
                [this] { RunMenuRequest(MenuRequestKind::NewCharacter); });
        connect(c, &CharsScreen::deleteChosen, this,
                [this] { RunMenuRequest(MenuRequestKind::DeleteCharacter); });
        // Cancel on the character list logs out: it wipes the credentials, closes the connection
        // and hides the menu screens, then brings up the login screen.
        connect(c, &Screen::cancelled, this, [this] {
            CloseMenuScreens();
            Present(login());
            chars()->hide();
        });
    }
    return chars_.get();
}

NewCharScreen* Frontend::newChar() {
    if (!newChar_) {
        // The new-character screen gets the client state and the sprite sheet path from the
        // application folder.
        newChar_ = std::make_unique<NewCharScreen>(state_, paths_.resolve(text::SpriteSheet));
        NewCharScreen* n = newChar_.get();
        connect(n, &NewCharScreen::confirmed, this,
                [this] { RunMenuRequest(MenuRequestKind::AddCharacter); });
        connect(n, &Screen::cancelled, this, [this, n] { swap(n, chars()); });
    }
    return newChar_.get();
}

CreditsScreen* Frontend::credits() {
    if (!credits_) {
        credits_ = std::make_unique<CreditsScreen>();
        connect(credits_.get(), &Screen::cancelled, this, [this] { swap(credits(), mainMenu()); });
    }
    return credits_.get();
}

IpConfigScreen* Frontend::ipConfig() {
    if (!ipConfig_) {
        ipConfig_ = std::make_unique<IpConfigScreen>(configPath());
        IpConfigScreen* s = ipConfig_.get();
        // The three values have already been written by the screen; here only the secure setting
        // and the known fingerprints are reloaded.
        connect(s, &IpConfigScreen::saved, this, [this, s] {
            LoadTlsSettings(); // at once, unlike the address
            swap(s, mainMenu());
        });
        connect(s, &Screen::cancelled, this, [this, s] { swap(s, mainMenu()); });
    }
    return ipConfig_.get();
}

} // namespace halvora
