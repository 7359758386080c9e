#pragma once
// The Options window (side button "Options", F10): screen size, music volume, the chat log,
// remembering the account name, the frame rate and round trip on the play screen,
// reconnecting by itself, full screen, smooth motion, the chat box's times and highlights, and
// the keys. Every change takes effect at once and is kept in config.ini; the window never
// blocks the game.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTabWidget;

namespace halvora {

class GameSession;
class KeysPage;

class OptionsWindow final : public QDialog {
    Q_OBJECT
public:
    OptionsWindow(GameSession& game, QWidget* parent);

    KeysPage& keysPage() { return *keys_; }
    // Shows the Keys page.
    void showKeys();

private:
    // Shows what the game and its window hold now.
    void refresh();

    GameSession& game_;
    QComboBox* scale_ = nullptr;
    QSlider* volume_ = nullptr;
    QLabel* volumeValue_ = nullptr;
    QCheckBox* chatLog_ = nullptr;
    QCheckBox* rememberAccount_ = nullptr;
    QCheckBox* showFps_ = nullptr;
    QCheckBox* autoReconnect_ = nullptr;
    QCheckBox* chatTimes_ = nullptr;
    QLineEdit* highlight_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    KeysPage* keys_ = nullptr;
    QCheckBox* fullScreen_ = nullptr;
    QCheckBox* smoothMotion_ = nullptr;
};

// Shows the window in front without making it modal; its keys stay its own until it closes,
// then the game window has them again.
void ShowOptionsWindow(OptionsWindow* window);

} // namespace halvora
