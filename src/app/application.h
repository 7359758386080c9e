#pragma once
// The program as a whole: owns the client state, the clock, the dispatcher, the connection and
// the windows, implements the user interfaces the message handlers talk to, and wires them.
#include "data/client_state.h"
#include "data/clock.h"
#include "data/session_credentials.h"
#include "frontend/frontend.h"
#include "net/connection.h"
#include "net/dispatcher.h"
#include "net/link_monitor.h"
#include "net/login_handlers.h"
#include "sound/music.h"
#include <QObject>
#include <QStringList>
#include <memory>

class QWidget;

namespace halvora {

class DebugWindow;
class Editors;
class GameSession;
class MapEditor;
class Panels;
class Reconnector;
struct LinkReadout;

class Application : public QObject, public LoginUi {
    Q_OBJECT
public:
    Application(const QStringList& arguments, AppPaths paths);
    ~Application() override;

    // StartClient: the status window, the configuration, then the main menu.
    void start();
    // Ends the program at once.
    void shutDownClient();

    // LoginUi
    void showAlert(const QString& text) override;
    void showCharacterList(const QStringList& lines) override;
    void showEnteringGame(const QString& status) override;
    void showNewCharacter(const QStringList& names) override { frontend_.showNewCharacter(names); }
    void enterWorld() override;

    ClientState& state() { return state_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    Connection& connection() { return connection_; }
    Frontend& frontend() { return frontend_; }
    QWidget* gameWindow() const;
    GameSession* game() const { return game_.get(); }
    Panels* panels() const { return panels_.get(); }
    DebugWindow* debugWindow() const { return debug_.get(); }
    Editors* editors() const { return editors_.get(); }
    MapEditor* mapEditor() const { return mapEditor_.get(); }
    const LinkMonitor& link() const { return link_; }
    const SessionCredentials& credentials() const { return credentials_; }
    Reconnector& reconnector() { return *reconnector_; }

private:
    void createGameWindow();
    void createEditors();
    void createMapEditor();
    LinkReadout readLink();

    ClientState state_;
    SteadyClock clock_;
    // Before the dispatcher and the connection, whose hooks feed it.
    LinkMonitor link_;
    bool keepAlive_ = false; // asked for on this connection
    SessionCredentials credentials_;
    Dispatcher dispatcher_;
    Connection connection_;
    Frontend frontend_;
    std::unique_ptr<DebugWindow> debug_;
    std::unique_ptr<Music> music_; // before the game, which plays through it
    // The game with its window frmOstrel, created hidden at start-up; enterWorld() enters it.
    std::unique_ptr<GameSession> game_;
    // Its panels and dialogs; they go before the game they plug into.
    std::unique_ptr<Panels> panels_;
    // The index picker and the content editors, opened by their server messages.
    std::unique_ptr<Editors> editors_;
    // The map editor's panel lives in the game window; "editmap" opens it.
    std::unique_ptr<MapEditor> mapEditor_;
    // Logging in again after a lost connection; it goes first, as it uses the rest.
    std::unique_ptr<Reconnector> reconnector_;
};

} // namespace halvora
