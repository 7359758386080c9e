#pragma once
// The program as a whole: owns the client state, the clock, the dispatcher, the connection and
// the windows, implements the user interfaces the message handlers talk to, and wires them.
#include "data/client_state.h"
#include "data/clock.h"
#include "frontend/frontend.h"
#include "net/connection.h"
#include "net/dispatcher.h"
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
    void showCharacterList(const QStringList& lines) override {
        frontend_.showCharacterList(lines);
    }
    void showEnteringGame(const QString& status) override { frontend_.showEnteringGame(status); }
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

private:
    void createGameWindow();
    void createEditors();
    void createMapEditor();

    ClientState state_;
    SteadyClock clock_;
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
};

} // namespace halvora
