#pragma once
// The game as the application sees it: the game window (created hidden at start-up), the
// loop, the sheets, and the world-state and map-transfer handlers with the user interface
// they write. The application hands over with EnterWorld when the server says "ingame".
#include "attention.h"
#include "data/app_paths.h"
#include "data/chat_log.h"
#include "data/game_options.h"
#include "data/ignore_list.h"
#include "game_loop.h"
#include "game_window.h"
#include "net/world_handlers.h"
#include "play_input.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QMessageBox;

namespace halvora {

class ClientState;
class Clock;
class Dispatcher;
class Music;

// How the game reaches the rest of the program.
struct GameLinks {
    std::function<void(const QByteArray&)> send; // SendToServer
    std::function<bool()> isConnected;           // IsConnectedToServer
    std::function<QString(const QString& section, const QString& key)> readConfig;
    std::function<void(const QString& section, const QString& key, const QString& value)>
        writeConfig;
    std::function<void()> hideStatus;                    // the status window, on entering
    std::function<void(const QString& text)> showStatus; // ... and with a text on leaving
    std::function<void()> endProgram;                    // the process ends
    std::function<QSize()> availableArea;                // the screen's area free for windows
    std::function<void()> forgetAccount;      // the remembered account name, when remembering stops
    std::function<LinkReadout()> linkReadout; // the round trip and the server's silence
    std::function<QString()> account;         // the account that logged in (its ignore list)
};

// config.ini: the game's title, and our own section for the play screen's scale.
inline constexpr const char* ConfigSection = "IPCONFIG";
inline constexpr const char* GameNameKey = "GAME_NAME";
inline constexpr const char* DisplaySection = "DISPLAY";
inline constexpr const char* ScaleKey = "SCALE";

inline constexpr const char* MissingGraphicsText =
    "You dont have the graphics files in the gfx folder!";
inline constexpr const char* DestroyingText = "Destroying game data...";
inline constexpr const char* ConnectionLostText = "Connection to the server was lost.";
inline constexpr const char* ScreenshotFolder = "screenshots";
inline constexpr const char* ChatLogOffText =
    "The chat log is now off: %1. Turn it on again under Options.";

class GameSession : public QObject, private WorldUi, private GameLoopHost {
    Q_OBJECT
public:
    GameSession(ClientState& state, Dispatcher& dispatcher, const Clock& clock, Music& music,
                AppPaths paths, GameLinks links, QObject* parent = nullptr);
    ~GameSession() override;

    // Shows the game window, loads the sheets and starts the loop. Missing sheets are reported
    // and end the program.
    void EnterWorld();
    // Stops the music and ends the program.
    void ShutDownClient();

    GameWindow& window() { return *window_; }
    GameLoop& loop() { return loop_; }
    const AppPaths& paths() const { return paths_; }
    // The number of the map last made current; 0 before the first.
    int currentMapNumber() const { return currentMap_; }
    const Sheets* sheets() const { return sheets_ ? &*sheets_ : nullptr; }
    // The inventory panel's list; until it exists, nothing is rebuilt.
    void setInventoryListUpdater(std::function<void()> update) {
        updateInventory_ = std::move(update);
    }
    // Where the panels, the admin panel and the map editor plug into the keys and commands.
    PlayHooks& playHooks() { return input_->hooks(); }
    // Map data arrived while the map editor was open.
    void setMapEditorCloser(std::function<void()> close) { closeMapEditor_ = std::move(close); }

    // The options beside the screen size and the volume (those belong to the window). Each
    // change takes effect at once and is kept in config.ini.
    const GameOptions& options() const { return options_; }
    void setChatLog(bool on);
    void setRememberAccount(bool on);
    void setShowFps(bool on);
    void setAutoReconnect(bool on);
    void setChatTimes(bool on);
    void setHighlightWords(const QString& words);
    void setSmoothMotion(bool on);
    QString chatLogFolder() const;
    // The keys of the play window's actions, kept in our own section of config.ini.
    const KeyBindings& keyBindings() const { return window_->keyBindings(); }
    void setKeyBindings(const KeyBindings& keys);
    const IgnoreList& ignoreList() const { return ignores_; }

    // Who is asked for the player's attention (QApplication::alert unless a test says else).
    void setAttention(Attention* attention) {
        attention_ = attention ? attention : &systemAttention_;
    }
    // Asks for attention when the game window is shown but not active; true when it asked.
    bool attend();

    // A lost connection first asks `byItself` (true: it is being reconnected, no notice);
    // otherwise the notice offers a Reconnect button that runs `reconnect`.
    void setReconnect(std::function<void()> reconnect, std::function<bool()> byItself);
    // The notice of the lost connection (again), with `more` under its text when not empty.
    void showConnectionLost(const QString& more = {});

signals:
    // An option changed, by the player or because the chat log could not be written.
    void optionsChanged();
    // A map has become the current one; the map cache may hold a new file.
    void mapCompleted(int number);

private:
    // WorldUi
    void UpdateInventoryList() override;
    void showVital(VitalKind kind, const VitalDisplay& display) override;
    void AdvancePlayerStep(int index) override;
    // GameLoopHost
    bool isConnected() override;
    void sendVitalsRequest() override;
    void present(const QImage& backBuffer) override;
    void refreshStamina() override;
    LinkReadout linkReadout() override;

    void gameOver();
    void tellAndEnd(const QString& text, bool offerReconnect = false);
    void logChatLine(const QString& text);
    // A line of the server's chat: shown (highlighted when it names the player) unless ignored.
    void showChatLine(const QString& text, int colour);

    class MapLink;
    class ChatLink;
    ClientState& state_;
    const Clock& clock_;
    Music& music_;
    AppPaths paths_;
    GameLinks links_;
    std::unique_ptr<GameWindow> window_;
    GameLoop loop_;
    std::optional<Sheets> sheets_;
    std::unique_ptr<MapLink> mapLink_;
    std::unique_ptr<PlayInput> input_;   // keys, clicks, the chat line
    std::unique_ptr<ChatLink> chatLink_; // the chat messages' UI
    GameOptions options_;
    std::unique_ptr<ChatLog> chatLog_; // while the chat log is on
    IgnoreList ignores_;
    SystemAttention systemAttention_;
    Attention* attention_ = &systemAttention_;
    std::function<void()> updateInventory_;
    std::function<void()> closeMapEditor_;
    std::function<void()> reconnect_;
    std::function<bool()> reconnectsByItself_;
    QPointer<QMessageBox> notice_;
    bool ending_ = false;
    int currentMap_ = 0;
};

} // namespace halvora
