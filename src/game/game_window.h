#pragma once
// The game window `frmOstrel`: the play screen, the chat box, the vitals panel, the title and
// the side buttons. It is created hidden at start-up; from then on its `Timer1` asks for the
// statistics every 50 ms.
#include "game_loop.h"
#include "key_bindings.h"
#include "net/world_handlers.h"
#include "sound/music.h"
#include <QList>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSlider;
class QTextEdit;

namespace halvora {

class ChatBoxView;
class PlayScreen;

// A form unit is a fifteenth of a pixel.
inline constexpr double FormUnitsPerPixel = 15;

// Key and mouse events of the game window, for the input layer.
class WindowInput {
public:
    virtual ~WindowInput() = default;
    virtual void keyDown(QKeyEvent& e) = 0;
    virtual void keyUp(QKeyEvent& e) = 0;
    // Positions are play-screen pixels (0..511, 0..383 inside), whatever the scale.
    virtual void screenMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods,
                                 QPoint pixel) = 0;
    virtual void screenMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods,
                                 QPoint pixel) = 0;
};

struct GameWindowOptions {
    QString gameName;                   // "GAME_NAME" of config.ini; empty gives our own title
    int scale = 1;                      // 1..3
    std::function<void(int)> saveScale; // remembers a chosen scale
    // The screen's area free for windows; scales whose window would not fit it are not offered.
    // Unset: every scale is offered.
    std::function<QSize()> availableArea;
    int volume = DefaultMusicVolume;     // music volume 0..100
    std::function<void(int)> setVolume;  // at once, while the slider moves
    std::function<void(int)> saveVolume; // remembers where it was left
    QString screenshotFolder;            // where F12 saves
};

class GameWindow : public QWidget, public KeyState {
    Q_OBJECT
public:
    static constexpr const char* DefaultTitle = "Halvora Online";
    static constexpr int StatsTimerMs = 50;

    explicit GameWindow(GameWindowOptions options, QWidget* parent = nullptr);

    PlayScreen& screen() { return *screen_; }
    QTextEdit& chatBox() { return *chat_; }
    // Timestamps, highlighting and copying of the chat box.
    ChatBoxView& chatView() { return *chatView_; }
    void setInput(WindowInput* input) { input_ = input; }

    // The keys of the play window's actions; applied at once.
    const KeyBindings& keyBindings() const { return keys_; }
    void setKeyBindings(const KeyBindings& keys) { keys_ = keys; }

    // Palette colour 0..15; a highlighted line is drawn on the highlight background.
    void appendChat(const QString& text, int colour, bool highlight = false);
    // Told every line that reaches the chat box, after it is shown (the chat log).
    void setChatObserver(std::function<void(const QString& text)> observer) {
        chatObserver_ = std::move(observer);
    }
    // Caption and bar of a vital; the bar width is in form units.
    void showVital(VitalKind v, const QString& caption, double barUnits);
    double vitalBarUnits(VitalKind v) const;

    void setScale(int scale);
    int scale() const;
    // A border of whole tiles around the play screen (the map editor's), what draws it, and
    // the size at each scale of the panel shown beside the play screen meanwhile; the window
    // grows with them, and the sizes offered are those that still fit.
    void setPlayBorder(int tiles, std::function<const QImage&(const QImage&)> drawing,
                       std::function<QSize(int scale)> besideAt = {});
    // The scales the Screen size choice offers (those that fit the screen), smallest first.
    QList<int> offeredScales() const { return offered_; }
    // A scale the player chose: shown at once and remembered.
    void chooseScale(int scale);
    // The music volume as the slider shows it. Setting it moves the slider and plays it at
    // once; `remember` writes it too (not while another slider is being dragged).
    int volume() const;
    void setVolume(int volume, bool remember = true);
    // The window's size (its frame included) at a scale.
    QSize windowSizeAt(int scale) const;
    // Offers only the scales that fit the available area, and falls back to the largest that
    // fits when the current one no longer does.
    void fitScalesToScreen();
    // Saves the play screen as a PNG and says so in the chat box; the saved path or empty.
    QString saveScreenshot();

    // KeyState: the keys physically down, as far as this window has seen them.
    bool isDown(HeldKey key) const override;
    // The Options button, as its key does it.
    void requestOptions();

signals:
    void statsTimerTick();                             // Timer1
    void sideButtonClicked(const QString& objectName); // F10 counts as picOptions
    void scaleChanged(int scale);
    void scalesOffered(); // offeredScales() may have changed
    void volumeChanged(int volume);
    void closeRequested();       // window closed or Quit clicked
    void fullScreenKeyPressed(); // the full screen action's key (F11)

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buildSidePanel();
    QPushButton* sideButton(const char* name, const QString& caption);
    // Shows a scale without making it the one asked for.
    void applyScale(int scale);
    void keepChatEndInView();
    // Screenshot, Options or FullScreen: the keys the window keeps from the game.
    std::optional<KeyAction> windowActionOf(const QKeyEvent& e) const;

    GameWindowOptions options_;
    PlayScreen* screen_ = nullptr;
    QTextEdit* chat_ = nullptr;
    ChatBoxView* chatView_ = nullptr;
    KeyBindings keys_;
    bool chatAtEnd_ = true;
    bool followsScreen_ = false;
    QBoxLayout* root_ = nullptr;
    QBoxLayout* left_ = nullptr;
    QWidget* side_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* captions_[3] = {};
    QWidget* bars_[3] = {};
    double barUnits_[3] = {};
    QComboBox* scaleBox_ = nullptr;
    QSlider* volumeSlider_ = nullptr;
    QList<int> offered_;
    int wanted_ = 1; // the scale asked for; a smaller one is shown while it does not fit
    std::function<QSize(int)> besideAt_;
    bool holdVolumeSave_ = false;
    std::function<void(const QString&)> chatObserver_;
    WindowInput* input_ = nullptr;
    QTimer statsTimer_;
    QSet<int> keysDown_;
};

} // namespace halvora
