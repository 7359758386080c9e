/*
 * Builds the game window: the play screen with the chat box under it, and a fixed-width side panel
 * with the title, three vital bars, the command buttons, a scale choice and a music slider. Every
 * control except the play screen refuses focus, so the keyboard stays with the game. Mouse and key
 * events reach the input layer through input_, except Screenshot, Options and FullScreen, which
 * the window handles itself. Scale changes go through setScale or chooseScale into applyScale,
 * which rescales the play screen, the other widgets and the hand-placed vital bars, and keeps the
 * chat box at its end if it was there.
 */
#include "game_window.h"
#include "append_chat.h"
#include "chat_box.h"
#include "data/constants.h"
#include "play_screen.h"
#include "slider_style.h"
#include "text_palette.h"
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>

namespace halvora {
namespace {

constexpr int ChatBoxHeight = 150;
constexpr int SidePanelWidth = 170;
constexpr int BarHeight = 10;
constexpr int BarFullPixels = static_cast<int>(VitalBarUnits / FormUnitsPerPixel); // 121
constexpr int SideButtonHeight = 26;

// Object names of the caption label and the bar, the heading text and the bar colour; VitalIndex
// turns a VitalKind straight into an index here, so the entries must follow the enum's order.
struct VitalControls {
    const char* caption;
    const char* bar;
    const char* label;
    const char* color;
};
// Three entries, one for each slot of captions_, tracks_, bars_ and barUnits_.
constexpr std::array<VitalControls, 3> VitalNames = {{{"lblHP", "HpBar", "HP", "#c62828"},
                                                      {"lblMP", "MpBar", "MP", "#1e5bd6"},
                                                      {"lblSP", "SpBar", "SP", "#d4a017"}}};

struct SideButton {
    const char* name;
    const char* caption;
};
// The panel shows the buttons in this order; picQuit gets an extra gap above it and also asks for
// the window to close.
constexpr std::array<SideButton, 8> SideButtons = {{{"picInventory", "Inventory"},
                                                    {"picSpells", "Spells"},
                                                    {"picStats", "Stats"},
                                                    {"picTrain", "Train"},
                                                    {"picTrade", "Trade"},
                                                    {"picAtlas", "Atlas"},
                                                    {"picOptions", "Options"},
                                                    {"picQuit", "Quit"}}};
// Shared by requestOptions, so the Options key and the button send the same sideButtonClicked
// name.
constexpr const char* OptionsButton = "picOptions";

// Keyed on the object names set below; .VitalTrack matches the tracks through their "class"
// property.
const char* const WindowStyle = R"(
#frmOstrel { background: #1b1a17; }
#frmOstrel QLabel { color: #e8dcc0; }
#txtGN { color: #f0c860; font-size: 15px; font-weight: bold; padding: 4px 0 8px 0; }
#txtChat { background: #000000; border: 1px solid #4a4336; font-family: "DejaVu Sans Mono";
           font-size: 12px; }
#frmOstrel QPushButton { background: #3b3428; color: #f0e6cc; border: 1px solid #6b5d43;
           border-radius: 3px; padding: 5px; font-weight: bold; }
#frmOstrel QPushButton:hover { background: #4d4433; }
#frmOstrel QPushButton:pressed { background: #2a251c; }
.VitalTrack { background: #3a0d0d; border: 1px solid #4a4336; }
)";

// Set on the scroll bar itself: it is styled when the text box makes it, before the box has its
// name, so rules for the box's descendants never reach it.
const char* const ChatScrollBarStyle = R"(
QScrollBar:vertical { background: #14130f; width: 12px; margin: 0; border: none;
           border-left: 1px solid #4a4336; }
QScrollBar::handle:vertical { background: #6b5d43; min-height: 20px;
           border-radius: 3px; margin: 2px; }
QScrollBar::handle:vertical:hover { background: #8a7855; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)";

int VitalIndex(VitalKind v) {
    return static_cast<int>(v);
}

} // namespace

// Order matters: title_ must exist before buildSidePanel adds it, and scaleBox_ must exist before
// the first applyScale selects a row in it.
GameWindow::GameWindow(GameWindowOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), uiScale_(*this) {
    setObjectName(QStringLiteral("frmOstrel"));
    setStyleSheet(QString::fromLatin1(WindowStyle));
    // A blank or all-space game name falls back to DefaultTitle, for both the window title and the
    // title label.
    const QString name = options_.gameName.trimmed();
    const QString title = name.isEmpty() ? QString::fromLatin1(DefaultTitle) : name;
    setWindowTitle(title);

    screen_ = new PlayScreen(this);
    chat_ = new QTextEdit(this);
    chat_->setObjectName(QStringLiteral("txtChat"));
    chat_->setReadOnly(true);
    chat_->setFocusPolicy(Qt::NoFocus); // the keyboard always belongs to the play screen
    chat_->setFixedSize(ScreenWidth, ChatBoxHeight);
    // Once the limit is reached, Qt drops the oldest line for each new one.
    chat_->document()->setMaximumBlockCount(ChatBoxLineLimit);
    chat_->verticalScrollBar()->setStyleSheet(QString::fromLatin1(ChatScrollBarStyle));
    chatView_ = new ChatBoxView(*chat_, this);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(screen_);
    left->addWidget(chat_);
    left_ = left;

    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("txtGN"));
    title_->setAlignment(Qt::AlignHCenter);
    title_->setWordWrap(true);

    auto* root = new QHBoxLayout(this);
    // With a fixed-size constraint the window always takes the layout's size, so a new scale
    // resizes the window; full screen lifts it.
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(6);
    root_ = root;
    root->addLayout(left);
    side_ = buildSidePanel();
    root->addWidget(side_, 0, Qt::AlignTop);
    // A click on a control of the side panel must not take the keys from the play screen.
    for (QWidget* w : side_->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    // Connected before the first scale change, so that relayout already keeps the newest line in
    // view.
    keepChatEndInView();

    connect(screen_, &PlayScreen::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
                // Until setInput is called, mouse events from the play screen are dropped.
                if (input_)
                    input_->screenMouseDown(b, m, p);
            });
    connect(screen_, &PlayScreen::mouseMoved, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) {
                if (input_)
                    input_->screenMouseMove(b, m, p);
            });

    chosen_ = std::clamp(options_.scale, MinScreenScale, MaxScreenScale);
    fullScreen_ = options_.fullScreen;
    if (fullScreen_)
        root_->setSizeConstraint(QLayout::SetNoConstraint);
    // In a window, setScale applies the scale at once; in full screen it only records it, and
    // fitScalesToScreen applies the full-screen scale and fills the Screen size choice.
    setScale(fullScreen_ ? fullScreenScale() : chosen_);
    fitScalesToScreen();
    screen_->setFocus();

    // The timer runs from construction, whether or not the window is shown, and emits
    // statsTimerTick every StatsTimerMs.
    statsTimer_.setObjectName(QStringLiteral("Timer1"));
    statsTimer_.setInterval(StatsTimerMs);
    connect(&statsTimer_, &QTimer::timeout, this, &GameWindow::statsTimerTick);
    statsTimer_.start();
}

QPushButton* GameWindow::sideButton(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(SideButtonHeight);
    // sideButtonClicked comes first, so listeners see Quit before closeRequested follows.
    connect(b, &QPushButton::clicked, this, [this, b] {
        emit sideButtonClicked(b->objectName());
        // Whatever the button opened, the arrows keep walking.
        screen_->setFocus();
        if (b->objectName() == QLatin1String("picQuit"))
            emit closeRequested();
    });
    return b;
}

// Fills captions_, tracks_, bars_, scaleBox_ and volumeSlider_. The scale list offers every scale
// here; fitScalesToScreen later rebuilds it with only those that fit.
QWidget* GameWindow::buildSidePanel() {
    auto* panel = new QWidget(this);
    panel->setFixedWidth(SidePanelWidth);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(title_);

    for (std::size_t i = 0; i < VitalNames.size(); ++i) {
        const VitalControls& c = VitalNames[i];
        auto* head = new QLabel(QString::fromLatin1(c.label), panel);
        captions_[i] = new QLabel(panel);
        captions_[i]->setObjectName(QString::fromLatin1(c.caption));
        auto* row = new QHBoxLayout;
        row->addWidget(head);
        row->addStretch();
        row->addWidget(captions_[i]);
        v->addLayout(row);

        auto* track = new QWidget(panel);
        track->setProperty("class", "VitalTrack");
        track->setAttribute(Qt::WA_StyledBackground);
        MarkScalesItself(track); // the bar inside is placed by hand
        tracks_[i] = track;
        // The bar is a child of the track with no layout; layOutVitalBars places and sizes it.
        bars_[i] = new QWidget(track);
        bars_[i]->setObjectName(QString::fromLatin1(c.bar));
        bars_[i]->setAttribute(Qt::WA_StyledBackground);
        bars_[i]->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(c.color)));
        MarkScalesItself(bars_[i]);
        v->addWidget(track, 0, Qt::AlignHCenter);
    }
    v->addSpacing(10);

    for (const SideButton& b : SideButtons) {
        if (QLatin1String(b.name) == QLatin1String("picQuit"))
            v->addSpacing(10);
        v->addWidget(sideButton(b.name, QString::fromLatin1(b.caption)));
    }

    v->addSpacing(10);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(tr("Screen size"), panel));
    scaleBox_ = new QComboBox(panel);
    scaleBox_->setObjectName(QStringLiteral("cmbScale"));
    scaleBox_->setFocusPolicy(Qt::NoFocus);
    // Each row carries its scale as data, so a choice is read back by data and not by row number
    // once some rows are dropped.
    for (int s = MinScreenScale; s <= MaxScreenScale; ++s)
        scaleBox_->addItem(QStringLiteral("%1x").arg(s), s);
    // activated fires only when the player picks a row, not when applyScale selects one, so
    // showing a scale never loops back into chooseScale.
    connect(scaleBox_, &QComboBox::activated, this, [this](int row) {
        chooseScale(scaleBox_->itemData(row).toInt());
        screen_->setFocus();
    });
    scaleRow->addWidget(scaleBox_);
    v->addLayout(scaleRow);

    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(new QLabel(tr("Music"), panel));
    volumeSlider_ = new QSlider(Qt::Horizontal, panel);
    volumeSlider_->setObjectName(QStringLiteral("sldVolume"));
    volumeSlider_->setStyleSheet(QLatin1String(SliderStyle));
    volumeSlider_->setFocusPolicy(Qt::NoFocus); // the arrow keys keep walking
    volumeSlider_->setRange(0, 100);
    volumeSlider_->setPageStep(10);
    // Set before valueChanged is connected, so the starting value neither plays nor is saved
    // again.
    volumeSlider_->setValue(std::clamp(options_.volume, 0, 100));
    volumeSlider_->setToolTip(tr("Music volume"));
    // Heard at once while dragging; written to config.ini where the slider comes to rest.
    connect(volumeSlider_, &QSlider::valueChanged, this, [this](int value) {
        if (options_.setVolume)
            options_.setVolume(value);
        // While the handle is held, nothing is saved; the release below saves once. Clicks on the
        // groove, or keys, change the value with the handle up and are saved here.
        if (!volumeSlider_->isSliderDown() && !holdVolumeSave_ && options_.saveVolume)
            options_.saveVolume(value);
        emit volumeChanged(value);
    });
    connect(volumeSlider_, &QSlider::sliderReleased, this, [this] {
        if (options_.saveVolume)
            options_.saveVolume(volumeSlider_->value());
        screen_->setFocus();
    });
    volumeRow->addWidget(volumeSlider_, 1);
    v->addLayout(volumeRow);
    return panel;
}

// The observer sees the raw text after the line is in the box.
void GameWindow::appendChat(const QString& text, int colour, bool highlight) {
    chatView_->append(text, colour, highlight);
    if (chatObserver_)
        chatObserver_(text);
}

void GameWindow::showVital(VitalKind v, const QString& caption, double barUnits) {
    const int i = VitalIndex(v);
    captions_[i]->setText(caption);
    // The raw value is kept; clamping happens only when it is drawn.
    barUnits_[i] = barUnits;
    layOutVitalBars();
}

// At scale k the track is (BarFullPixels + 2) * k wide, leaving a k-pixel border. With k = 2 and
// 900 units, the bar starts at (2, 2) and is lround(900 / 15) * 2 = 120 pixels wide. Rounding
// before multiplying keeps every width a multiple of k.
void GameWindow::layOutVitalBars() {
    const int k = scale();
    for (std::size_t i = 0; i < VitalNames.size(); ++i) {
        tracks_[i]->setFixedSize((BarFullPixels + 2) * k, (BarHeight + 2) * k);
        // The bar never leaves its track, whatever the numbers say.
        const double units =
            std::isfinite(barUnits_[i]) ? std::clamp(barUnits_[i], 0.0, VitalBarUnits) : 0;
        bars_[i]->setGeometry(k, k, static_cast<int>(std::lround(units / FormUnitsPerPixel)) * k,
                              BarHeight * k);
    }
}

double GameWindow::vitalBarUnits(VitalKind v) const {
    // Returns the value as it was given, not clamped.
    return barUnits_[VitalIndex(v)];
}

void GameWindow::setScale(int scale) {
    // Always records the choice, but in full screen it waits until the window is left.
    chosen_ = std::clamp(scale, MinScreenScale, MaxScreenScale);
    if (!fullScreen_)
        applyScale(chosen_);
}

void GameWindow::applyScale(int scale) {
    // Kept so scaleChanged is emitted only when the shown scale really changes.
    const int before = screen_->scale();
    // Relaying the chat box at the new size may clamp its scroll position on the way; a reader
    // scrolled back stays where they were.
    const bool atEnd = chatAtEnd_;
    // While set, the scroll handler stops recording whether the reader is at the end, so a clamp
    // during relayout cannot change it.
    holdChatEnd_ = true;
    screen_->setScale(scale);
    // The play screen's own value is read back, so the rest of the window follows whatever the
    // play screen settled on.
    uiScale_.setScale(screen_->scale());
    layOutVitalBars();
    // Relays the window now rather than once events run, so the scroll range is already updated
    // when the position is restored below.
    layout()->activate();
    holdChatEnd_ = false;
    chatAtEnd_ = atEnd;
    if (atEnd)
        chat_->verticalScrollBar()->setValue(chat_->verticalScrollBar()->maximum());
    if (scaleBox_)
        scaleBox_->setCurrentIndex(scaleBox_->findData(fullScreen_ ? chosen_ : screen_->scale()));
    if (screen_->scale() != before)
        emit scaleChanged(screen_->scale());
}

int GameWindow::scale() const {
    return screen_->scale();
}

void GameWindow::setPlayBorder(int tiles, std::function<const QImage&(const QImage&)> drawing) {
    screen_->setBorder(tiles, std::move(drawing));
    // The chat box stays as wide as the play screen: its 1x width, then the scale again.
    chat_->setFixedSize(PlayScreenSize(MinScreenScale, screen_->borderTiles()).width(),
                        ChatBoxHeight);
    uiScale_.setScale(scale());
    layout()->activate();
    // A larger border may no longer fit; refitToScreen may step the scale down and report it in
    // the chat box.
    refitToScreen();
}

void GameWindow::chooseScale(int scale) {
    // Only scales in the current Screen size list are accepted; any other value is ignored and not
    // saved.
    if (!offered_.contains(scale))
        return;
    chosen_ = scale;
    if (!fullScreen_)
        applyScale(scale);
    // Saved even in full screen, where it will apply when the window is left.
    if (options_.saveScale)
        options_.saveScale(scale);
}

int GameWindow::volume() const {
    return volumeSlider_->value();
}

void GameWindow::setVolume(int volume, bool remember) {
    const int v = std::clamp(volume, 0, 100);
    // Suppresses the save in the valueChanged handler, which still plays the volume and emits
    // volumeChanged. Setting the same value triggers neither.
    holdVolumeSave_ = true;
    volumeSlider_->setValue(v);
    holdVolumeSave_ = false;
    if (remember && options_.saveVolume)
        options_.saveVolume(v);
}

QString GameWindow::saveScreenshot() {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString file = QStringLiteral("halvora-%1.png").arg(stamp);
    QDir dir(options_.screenshotFolder);
    // mkpath(".") creates the folder if it is missing; a failure to create it or to write the PNG
    // is reported in red, and an empty path is returned.
    if (!dir.mkpath(QStringLiteral(".")) || !screen_->frame().save(dir.filePath(file), "PNG")) {
        appendChat(tr("The screenshot could not be saved in %1.").arg(dir.path()), ColorBrightRed);
        return {};
    }
    appendChat(tr("Screenshot saved as screenshots/%1").arg(file), ColorYellow);
    return dir.filePath(file);
}

bool GameWindow::isDown(HeldKey held) const {
    // Indexed by the HeldKey value, so this order must follow that enum; for example, HeldKey 4
    // reads Attack.
    constexpr std::array<KeyAction, 6> Actions = {KeyAction::WalkUp,   KeyAction::WalkDown,
                                                  KeyAction::WalkLeft, KeyAction::WalkRight,
                                                  KeyAction::Attack,   KeyAction::Run};
    const KeyAction action = Actions[static_cast<std::size_t>(held)];
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    for (int slot = 0; slot < KeyBindings::Slots; ++slot) {
        const BoundKey k = keys_.key(action, slot);
        // The modifiers as the system has them now; other keys as this window saw them.
        if (k == BoundKey{Qt::Key_Control} && mods.testFlag(Qt::ControlModifier))
            return true;
        if (k == BoundKey{Qt::Key_Shift} && mods.testFlag(Qt::ShiftModifier))
            return true;
        if (k == BoundKey{Qt::Key_Alt} && mods.testFlag(Qt::AltModifier))
            return true;
        // A zero key code means an empty binding and matches nothing.
        for (const int code : EventKeysOf(k))
            if (code != 0 && keysDown_.contains(code))
                return true;
    }
    return false;
}

void GameWindow::requestOptions() {
    emit sideButtonClicked(QString::fromLatin1(OptionsButton));
}

bool GameWindow::focusNextPrevChild(bool) {
    // Returning false keeps Tab from moving focus, so it reaches keyPressEvent.
    return false; // Tab and Backtab are keys of the game, not focus moves
}

void GameWindow::keyPressEvent(QKeyEvent* e) {
    // Repeats count too: a key still held when the window gets the keyboard back arrives only
    // as repeats.
    keysDown_.insert(e->key());
    // The window's own keys: the options are a window of their own, not a game key.
    if (const auto action = windowActionOf(*e)) {
        // A held window key acts once; its repeats are still recorded in keysDown_ above.
        if (e->isAutoRepeat())
            return;
        if (*action == KeyAction::Screenshot)
            saveScreenshot();
        else if (*action == KeyAction::Options)
            requestOptions();
        else
            toggleFullScreen();
        return;
    }
    if (input_)
        input_->keyDown(*e);
}

std::optional<KeyAction> GameWindow::windowActionOf(const QKeyEvent& e) const {
    // Any other action, or none, leaves the key to the game.
    const auto action = keys_.actionOfEvent(e.key(), e.modifiers());
    if (action == KeyAction::Screenshot || action == KeyAction::Options ||
        action == KeyAction::FullScreen)
        return action;
    return std::nullopt;
}

void GameWindow::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats its key-down only, as the game expects.
    if (e->isAutoRepeat())
        return;
    keysDown_.remove(e->key());
    // A window key's release is kept from the game, just as its press was.
    if (!windowActionOf(*e) && input_)
        input_->keyUp(*e);
}

void GameWindow::closeEvent(QCloseEvent* e) {
    // The base class accepts the close; closeRequested is then sent, the same signal Quit sends.
    QWidget::closeEvent(e);
    emit closeRequested();
}

void GameWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    fitScalesToScreen(); // the screen the window opened on
    // Connected only once, on the first show that has a native window; later shows only refit.
    if (!followsScreen_ && windowHandle()) {
        connect(windowHandle(), &QWindow::screenChanged, this, &GameWindow::fitScalesToScreen);
        followsScreen_ = true;
    }
}

bool GameWindow::event(QEvent* e) {
    // Panels docked beside the play screen (the map editor's) are watched as they come and go.
    if (e->type() == QEvent::ChildAdded) {
        // Every widget child gets the filter, the side panel included; eventFilter excludes it.
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWidget::event(e);
}

bool GameWindow::eventFilter(QObject* watched, QEvent* e) {
    // Only widgets placed directly in the root layout count. The recount is queued so it runs
    // after the show or hide has finished.
    if ((e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) &&
        watched != side_ && root_ && root_->indexOf(static_cast<QWidget*>(watched)) >= 0)
        QMetaObject::invokeMethod(this, &GameWindow::dockedPanelsChanged, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, e);
}

void GameWindow::keepChatEndInView() {
    // A new width or height lays the lines out afresh; when the newest line was in view it
    // stays wholly in view, and a reader scrolled back is not pulled to the end.
    QScrollBar* bar = chat_->verticalScrollBar();
    // The reader is at the end when the position equals the maximum; while holdChatEnd_ is set,
    // this is not updated.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (!holdChatEnd_)
            chatAtEnd_ = value >= bar->maximum();
    });
    // A new maximum, from more lines or from relayout, pulls the view to the end only when the
    // reader was already there.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (chatAtEnd_)
            bar->setValue(maximum);
    });
}

void GameWindow::changeEvent(QEvent* e) {
    // Keys released while another window had the keyboard are never seen: forget them all.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        keysDown_.clear();
    QWidget::changeEvent(e);
}

} // namespace halvora
