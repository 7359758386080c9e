#pragma once
// The game window `frmOstrel`: the play screen, the chat box, the vitals panel, the title and
// the side buttons. It is created hidden at start-up; from then on its `Timer1` asks for the
// statistics every 50 ms.
#include "game_loop.h"
#include "key_bindings.h"
#include "net/world_handlers.h"
#include "sound/music.h"
#include "ui_scale.h"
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

// Said when the map editor opens beside a play screen too large for both to fit the screen.
inline constexpr const char* EditorStepDownText =
    "The window is at %1x while the map editor is open: at %2x it would not fit the screen.";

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
    // The whole screen, for full screen. Unset: the window's screen.
    std::function<QSize()> screenArea;
    bool fullScreen = false;                  // starts in full screen
    std::function<void(bool)> saveFullScreen; // remembers the choice
    int volume = DefaultMusicVolume;          // music volume 0..100
    std::function<void(int)> setVolume;       // at once, while the slider moves
    std::function<void(int)> saveVolume;      // remembers where it was left
    QString screenshotFolder;                 // where F12 saves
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

    // Everything in the window, and every window opened from it, at this scale.
    void setScale(int scale);
    int scale() const;
    // A border of whole tiles around the play screen (the map editor's) and what draws it; the
    // window grows with it, and the sizes offered are those that still fit.
    void setPlayBorder(int tiles, std::function<const QImage&(const QImage&)> drawing);
    // The scales the Screen size choice offers (those that fit the screen), smallest first.
    QList<int> offeredScales() const { return offered_; }
    // A scale the player chose: shown at once (in the window; full screen keeps its own) and
    // remembered.
    void chooseScale(int scale);
    // The scale the player chose for the window.
    int chosenScale() const { return chosen_; }

    // Full screen: the largest scale that fits the whole screen, centred on the dark
    // background; back to the window's place, size and chosen scale when left.
    void toggleFullScreen();
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    // Shows the window as it was last chosen: full screen or in a window.
    void showChosen();
    // The music volume as the slider shows it. Setting it moves the slider and plays it at
    // once; `remember` writes it too (not while another slider is being dragged).
    int volume() const;
    void setVolume(int volume, bool remember = true);
    // The window's size at a scale: its contents (every panel docked beside the play screen
    // counted) with the frame around them.
    QSize windowSizeAt(int scale) const;
    QSize contentSizeAt(int scale) const;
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
    void fullScreenChanged(bool on);
    void scalesOffered(); // offeredScales() may have changed
    void volumeChanged(int volume);
    void closeRequested(); // window closed or Quit clicked

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The scale full screen takes on this screen.
    int fullScreenScale() const;
    // Full screen where no window manager carries out the request.
    void coverScreen();
    void layOutVitalBars();
    int dockedPanels() const;
    void dockedPanelsChanged();
    // Offers the sizes that fit again; a window that had to step down says so.
    void refitToScreen();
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
    bool holdChatEnd_ = false;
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
    int chosen_ = 1;
    bool fullScreen_ = false;
    QRect windowedGeometry_;
    int docked_ = 0;
    UiScale uiScale_;
    QWidget* tracks_[3] = {};
    bool holdVolumeSave_ = false;
    std::function<void(const QString&)> chatObserver_;
    WindowInput* input_ = nullptr;
    QTimer statsTimer_;
    QSet<int> keysDown_;
};

} // namespace halvora
