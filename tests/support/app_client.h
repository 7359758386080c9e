#pragma once
// The real program's Application in this process (offscreen), in a program folder of its own
// whose config.ini points at a server on 127.0.0.1, driven through its widgets as a user would.
#include "app/application.h"
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QListWidget;
class QMessageBox;

namespace halvora {
class GameWindow;
}

namespace halvora::testing {

class AppClient {
public:
    // With the picture sheets of the build folder (HALVORA_BIN).
    explicit AppClient(quint16 port);
    // With these picture sheets.
    AppClient(quint16 port, const QImage& tiles, const QImage& sprites, const QImage& items);
    ~AppClient();

    Application& app() { return *app_; }
    ClientState& state() { return app_->state(); }
    GameWindow& window();
    const AppPaths& paths() const { return paths_; }

    // The main menu's Login with a name and a password; the answer is the server's.
    void logIn(const QString& name, const QString& password);
    // A real server's whole way in: a new account, a login, a new character of class
    // `classIndex` and into the world, until the map is shown.
    void playThrough(const QString& account, const QString& character, int classIndex = 0);

    // A widget of the game window (panels and dialogs included) by its name; null when none.
    template <typename T> T* find(const QString& name) {
        return qobject_cast<T*>(findWidget(name));
    }
    // Clicks the named button of the game window (its side buttons, panels and dialogs).
    void click(const QString& name);
    // The chat box's text.
    QString chat();
    // Waits until the chat box holds `text`.
    bool chatSays(const QString& text, int ms = 20000);
    // HALVORA_E2E_SCREENSHOT=file.png keeps a picture of the game window to look at.
    void keepScreenshot();
    // The local player's fields.
    const PlayerRecord& me() const { return *app_->state().localPlayer(); }

private:
    void build(quint16 port);
    QWidget* findWidget(const QString& name);

    QTemporaryDir folder_;
    AppPaths paths_;
    std::unique_ptr<Application> app_;
};

// A mouse click on row `row` of a list.
void ClickRow(QListWidget& list, int row);

// The message box that is open, waited for; null when none opens in time.
QMessageBox* WaitForBox(int ms = 20000);
// Waits for a condition, the event loop running meanwhile; generous for a loaded machine.
bool WaitUntil(const std::function<bool()>& condition, int ms = 20000);

} // namespace halvora::testing
