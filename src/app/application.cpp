/*
 * Owns the client's parts and wires them together through callbacks: the dispatcher, the server
 * connection, the login front end, the game session with its panels and map editor, the editors,
 * music and the reconnector. The constructor builds them in a fixed order because later parts hold
 * references to earlier ones; music comes before the game, and the game before the editors and the
 * reconnector. start() hands control to the front end, and enterWorld() switches to the game once
 * the server lets the player in. Traffic in both directions feeds link_, which readLink() turns
 * into timing figures for the game.
 */
#include "application.h"
#include "editors/editors.h"
#include "frontend/debug_window.h"
#include "frontend/ini_file.h"
#include "frontend/status_window.h"
#include "game/game_session.h"
#include "mapeditor/map_editor.h"
#include "panels/panels.h"
#include "reconnect.h"
#include "sound/fluid_music.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace halvora {

Application::Application(const QStringList& arguments, AppPaths paths)
    : connection_(dispatcher_), frontend_(state_, connection_, std::move(paths)) {
    frontend_.setShutDownHandler([this] { shutDownClient(); });
    frontend_.setCredentials(&credentials_);
    // Every framed message sent and every message name that arrives is timestamped into link_;
    // readLink() reads these figures back.
    connection_.setSendObserver(
        [this](const QByteArray& framed) { link_.sent(framed, clock_.now()); });
    dispatcher_.setArrivalHook([this](QByteArrayView name) { link_.arrived(name, clock_.now()); });
    RegisterLoginHandlers(dispatcher_, state_, *this);

    // The debug window exists only for a debug command line, and the trace hook dereferences
    // debug_, so it is set only here.
    if (IsDebugCommandLine(arguments)) {
        debug_ = std::make_unique<DebugWindow>();
        dispatcher_.setTraceHook([this](QByteArrayView name) { debug_->trace(name); });
        const AppPaths& paths = frontend_.paths();
        debug_->note(QStringLiteral("Program files: ") + paths.dataFolder());
        debug_->note(QStringLiteral("Your files: ") + paths.userFolder());
    }
    const ConfigReader readConfig = [this](const QString& section, const QString& key) {
        return ReadIniValue(section, key, frontend_.configPath());
    };
    // Built before createGameWindow(), which passes *music_ to GameSession.
    music_ = std::make_unique<FluidMusic>(
        ReadMusicSettings(readConfig, frontend_.paths().programFolder()), frontend_.paths());
    // The game must come first: createEditors() and the Reconnector both dereference game_.
    createGameWindow();
    createEditors();
    reconnector_ =
        std::make_unique<Reconnector>(state_, connection_, frontend_, *game_, credentials_, clock_);
    // Gives the game a way to start reconnecting and a query for whether the connection is lost.
    game_->setReconnect([this] { reconnector_->start(); }, [this] { return reconnector_->lost(); });
}

Application::~Application() {
    // The trace window goes before the dispatcher that points at it.
    dispatcher_.setTraceHook({});
    // Resetting here destroys the reconnector, which holds references to other members, before any
    // member is destroyed, whatever their declaration order.
    reconnector_.reset();
    credentials_.wipe();
}

void Application::start() {
    frontend_.StartClient();
}

// Shared by the front end's shut-down handler and the game's endProgram link. It wipes credentials
// before closing the connection and ends the event loop with code 0.
void Application::shutDownClient() {
    credentials_.wipe();
    connection_.close();
    QCoreApplication::exit(0);
}

// The hand-over to the game ---------------------------------------------------------------
// The game is made here, hidden, once; "ingame" enters it through enterWorld().

void Application::createGameWindow() {
    GameLinks links;
    links.send = [this](const QByteArray& m) { connection_.SendToServer(m); };
    links.isConnected = [this] { return connection_.IsConnectedToServer(); };
    links.readConfig = [this](const QString& section, const QString& key) {
        return ReadIniValue(section, key, frontend_.configPath());
    };
    links.writeConfig = [this](const QString& section, const QString& key, const QString& v) {
        WriteIniValue(section, key, v, frontend_.configPath());
    };
    links.hideStatus = [this] { frontend_.status()->hide(); };
    links.showStatus = [this](const QString& text) {
        frontend_.SetStatusText(text);
        Present(frontend_.status());
    };
    links.endProgram = [this] { shutDownClient(); };
    links.forgetAccount = [this] { frontend_.forgetAccount(); };
    links.linkReadout = [this] { return readLink(); };
    links.account = [this] { return frontend_.account(); };
    links.availableArea = [this] {
        // The screen the game window is on, once it has one.
        const QScreen* screen =
            game_ ? game_->window().QWidget::screen() : QGuiApplication::primaryScreen();
        // The screen pointer can be null, and then an empty QSize is returned.
        return screen ? screen->availableGeometry().size() : QSize();
    };
    // panels_ and the map editor are built after game_ because both take the game session.
    game_ = std::make_unique<GameSession>(state_, dispatcher_, clock_, *music_, frontend_.paths(),
                                          std::move(links));
    panels_ =
        std::make_unique<Panels>(state_, dispatcher_, clock_, *game_,
                                 [this](const QByteArray& m) { connection_.SendToServer(m); });
    createMapEditor();
}

void Application::createMapEditor() {
    mapEditor_ =
        std::make_unique<MapEditor>(state_, game_->window(), frontend_.paths(),
                                    [this](const QByteArray& m) { connection_.SendToServer(m); });
    RegisterMapEditorHandlers(dispatcher_, *mapEditor_);
    game_->setMapEditorCloser([this] { mapEditor_->closeForArrivedMap(); });
    mapEditor_->setSheets([this] { return game_->sheets(); });
    // Tells the map editor when the game reports a completed map.
    connect(game_.get(), &GameSession::mapCompleted, mapEditor_.get(), &MapEditor::mapCompleted);
}

void Application::createEditors() {
    EditorLinks links;
    links.send = [this](const QByteArray& m) { connection_.SendToServer(m); };
    links.window = [this] { return gameWindow(); };
    links.screenScale = [this] { return game_->window().scale(); };
    editors_ = std::make_unique<Editors>(state_, frontend_.paths(), std::move(links));
    RegisterEditorHandlers(dispatcher_, state_, frontend_.paths(), *editors_);
}

LinkReadout Application::readLink() {
    // All three figures are read at one clock value.
    const std::int32_t now = clock_.now();
    LinkReadout r;
    r.roundTripMs = link_.smoothedMs();
    r.worstMs = link_.worstMs(now);
    r.silentSeconds = link_.silentSeconds(now);
    // A silent server may be gone: let the system probe it, once per connection.
    if (r.silentSeconds > 0 && !keepAlive_) {
        // keepAlive_ is cleared again by enterWorld().
        keepAlive_ = true;
        connection_.enableKeepAlive();
    }
    return r;
}

void Application::showCharacterList(const QStringList& lines) {
    // The reconnector gets the first say; the front end shows the list only if the reconnector
    // does not take it.
    if (!reconnector_->characterList(lines))
        frontend_.showCharacterList(lines);
}

void Application::showEnteringGame(const QString& status) {
    if (!reconnector_->enteringGame())
        frontend_.showEnteringGame(status);
}

void Application::showAlert(const QString& text) {
    // An alert the reconnector handles is not shown at all.
    if (reconnector_->alert(text))
        return;
    // A player busy in another program learns of it while the game window is still shown.
    if (game_)
        game_->attend();
    frontend_.showAlert(text);
}

QWidget* Application::gameWindow() const {
    return &game_->window();
}

void Application::enterWorld() {
    // Timing restarts on entry so figures from before the player entered the world are not carried
    // into it.
    link_.reset(clock_.now());
    keepAlive_ = false;
    game_->EnterWorld();
    panels_->enterWorld();
    reconnector_->entered();
}

} // namespace halvora
