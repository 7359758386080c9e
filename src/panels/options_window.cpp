/*
 * Builds the options dialog as two tabs: a Game page of screen scale, music volume, check boxes
 * and highlight words, and the Keys page. Each control writes a change straight to GameSession or
 * its window as soon as the user makes it. Values flow back through refresh(), which the session's
 * and window's change signals trigger. refresh() sets every control under a QSignalBlocker, so
 * reloading a value is not sent back as a new change. The constructor wires these signals and then
 * calls refresh() once, so every control opens showing the current values.
 */
#include "options_window.h"
#include "game/game_session.h"
#include "game/slider_style.h"
#include "keys_page.h"
#include "panel_widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace halvora {

namespace {

namespace texts {
constexpr std::string_view Caption = "Options";
constexpr std::string_view ScreenSize = "Screen size";
constexpr std::string_view MusicVolume = "Music volume";
constexpr std::string_view ChatLog = "Keep a chat log";
constexpr std::string_view ChatLogWhere = "A file a day in %1";
constexpr std::string_view RememberAccount = "Remember the account name";
constexpr std::string_view ShowFps = "Show the frame rate and round trip on the play screen";
constexpr std::string_view AutoReconnect = "Reconnect by itself";
constexpr std::string_view ChatTimes = "Show the time of each line";
constexpr std::string_view Highlight = "Highlight lines with";
constexpr std::string_view HighlightHint = "e.g. guild, gold";
constexpr std::string_view GamePage = "Game";
constexpr std::string_view FullScreen = "Full screen";
constexpr std::string_view SmoothMotion = "Smooth motion (drawn at the display's rate)";
constexpr std::string_view Close = "Close";
} // namespace texts

// Caps the chat log folder label's width and, plus 40, gives the dialog's minimum width of 340.
constexpr int CaptionWidth = 300;

// What the game dialogs' look leaves out: check boxes in the same colours.
const char* const OptionsStyle = R"(
.GameDialog QCheckBox { color: #e8dcc0; spacing: 8px; }
.GameDialog QCheckBox::indicator { width: 12px; height: 12px; background: #0b0a08;
    border: 1px solid #6b5d43; border-radius: 2px; }
.GameDialog QCheckBox::indicator:checked { background: #f0c860; border: 3px solid #0b0a08;
    width: 8px; height: 8px; }
.GameDialog QCheckBox:focus { color: #f0c860; }
.GameDialog QLineEdit { background: #0b0a08; color: #f0e6cc; border: 1px solid #6b5d43;
    border-radius: 3px; padding: 2px; }
.GameDialog QLineEdit:focus { border-color: #f0c860; }
.GameDialog QTabWidget::pane { background: #1b1a17; border: 1px solid #6b5d43;
    border-radius: 3px; top: -1px; padding: 8px; }
.GameDialog QTabBar::tab { background: #2a251c; color: #c9b98f; border: 1px solid #6b5d43;
    border-bottom: none; padding: 4px 16px; margin-right: 2px;
    border-top-left-radius: 3px; border-top-right-radius: 3px; }
.GameDialog QTabBar::tab:selected { background: #3b3428; color: #f0c860; }
)";

// Makes a named check box for this dialog. Its text passes through Caption like every other
// caption here, and it shows a pointing-hand cursor.
QCheckBox* Switch(QWidget* parent, const char* name, std::string_view text) {
    auto* c = new QCheckBox(Caption(text), parent);
    c->setObjectName(QLatin1String(name));
    c->setCursor(Qt::PointingHandCursor);
    return c;
}

} // namespace

OptionsWindow::OptionsWindow(GameSession& game, QWidget* parent) : QDialog(parent), game_(game) {
    MakeGameDialog(this, "frmOptions", Caption(texts::Caption));
    // Appended to the sheet MakeGameDialog already set, so these rules add to the shared panel
    // look rather than replace it.
    setStyleSheet(styleSheet() + QString::fromLatin1(OptionsStyle));
    GameWindow& window = game_.window();

    scale_ = new QComboBox(this);
    scale_->setObjectName(QStringLiteral("cmbOptionsScale"));
    // activated is emitted only for a user's choice, not for refresh() setting the index. Each
    // row's data holds the scale number, so picking the row "2x" passes 2.
    connect(scale_, &QComboBox::activated, this,
            [this](int row) { game_.window().chooseScale(scale_->itemData(row).toInt()); });

    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setStyleSheet(QLatin1String(SliderStyle));
    volume_->setObjectName(QStringLiteral("sldOptionsVolume"));
    // Volume runs 0..100, and Page Up/Down moves it by 10.
    volume_->setRange(0, 100);
    volume_->setPageStep(10);
    volumeValue_ = PanelLabel(this, "lblVolume", QString(), "value");
    // Sized for the widest value "100", so the label keeps one width as the value goes from 9 to
    // 10 to 100.
    volumeValue_->setMinimumWidth(
        volumeValue_->fontMetrics().horizontalAdvance(QStringLiteral("100")));
    volumeValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Heard while dragging, written where the slider comes to rest.
    connect(volume_, &QSlider::valueChanged, this, [this](int v) {
        volumeValue_->setText(QString::number(v));
        // The second argument is true only when the handle is not held. Keyboard, wheel and
        // click-on-groove changes are therefore written at once, while a drag is only heard.
        game_.window().setVolume(v, !volume_->isSliderDown());
    });
    // During a drag every valueChanged passed false, so the release writes the value where the
    // handle stopped.
    connect(volume_, &QSlider::sliderReleased, this,
            [this] { game_.window().setVolume(volume_->value(), true); });

    chatLog_ = Switch(this, "chkChatLog", texts::ChatLog);
    // Shows the log folder with the platform's separators. The text is selectable, so the path can
    // be copied.
    auto* where = PanelLabel(
        this, "lblChatLogFolder",
        Caption(texts::ChatLogWhere).arg(QDir::toNativeSeparators(game_.chatLogFolder())),
        "caption");
    where->setWordWrap(true);
    where->setMaximumWidth(CaptionWidth);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rememberAccount_ = Switch(this, "chkRememberAccount", texts::RememberAccount);
    showFps_ = Switch(this, "chkShowFps", texts::ShowFps);
    autoReconnect_ = Switch(this, "chkAutoReconnect", texts::AutoReconnect);
    // These toggled handlers run only for the user's clicks, because refresh() blocks the boxes'
    // signals while it sets them.
    connect(autoReconnect_, &QCheckBox::toggled, this,
            [this](bool on) { game_.setAutoReconnect(on); });
    connect(chatLog_, &QCheckBox::toggled, this, [this](bool on) { game_.setChatLog(on); });
    connect(rememberAccount_, &QCheckBox::toggled, this,
            [this](bool on) { game_.setRememberAccount(on); });
    connect(showFps_, &QCheckBox::toggled, this, [this](bool on) { game_.setShowFps(on); });
    chatTimes_ = Switch(this, "chkChatTimes", texts::ChatTimes);
    connect(chatTimes_, &QCheckBox::toggled, this, [this](bool on) { game_.setChatTimes(on); });
    highlight_ = new QLineEdit(this);
    highlight_->setObjectName(QStringLiteral("txtHighlight"));
    highlight_->setPlaceholderText(Caption(texts::HighlightHint));
    // editingFinished fires on Enter or when the box loses focus, not on each keystroke, so the
    // words are sent once per edit.
    connect(highlight_, &QLineEdit::editingFinished, this,
            [this] { game_.setHighlightWords(highlight_->text()); });
    fullScreen_ = Switch(this, "chkFullScreen", texts::FullScreen);
    smoothMotion_ = Switch(this, "chkSmoothMotion", texts::SmoothMotion);
    // Full screen is held by the window, not the session options, and refresh() reads it back from
    // there too.
    connect(fullScreen_, &QCheckBox::toggled, this,
            [this](bool on) { game_.window().setFullScreen(on); });
    connect(smoothMotion_, &QCheckBox::toggled, this,
            [this](bool on) { game_.setSmoothMotion(on); });

    auto* close = DialogButton(this, "picClose", Caption(texts::Close));
    // DialogButton turns off autoDefault, so this default button is the one that answers Enter
    // anywhere in the dialog.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(PanelLabel(this, "lblScale", Caption(texts::ScreenSize)), 0, 0);
    grid->addWidget(scale_, 0, 1, Qt::AlignLeft);
    grid->addWidget(PanelLabel(this, "lblMusic", Caption(texts::MusicVolume)), 1, 0);
    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(volume_, 1);
    volumeRow->addWidget(volumeValue_);
    grid->addLayout(volumeRow, 1, 1);
    // Lets the slider column take all spare width while the caption column stays at its text
    // width.
    grid->setColumnStretch(1, 1);

    auto* general = new QWidget(this);
    general->setObjectName(QStringLiteral("pageGeneral"));
    auto* v = new QVBoxLayout(general);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addLayout(grid);
    v->addSpacing(6);
    v->addWidget(chatLog_);
    auto* whereRow = new QHBoxLayout;
    whereRow->addSpacing(22); // under the box's text, not its indicator
    whereRow->addWidget(where, 1);
    v->addLayout(whereRow);
    v->addWidget(rememberAccount_);
    v->addWidget(showFps_);
    v->addWidget(autoReconnect_);
    v->addWidget(fullScreen_);
    v->addWidget(smoothMotion_);
    v->addWidget(chatTimes_);
    auto* highlightRow = new QHBoxLayout;
    highlightRow->addWidget(PanelLabel(this, "lblHighlight", Caption(texts::Highlight)));
    highlightRow->addWidget(highlight_, 1);
    v->addLayout(highlightRow);
    v->addStretch();

    // Built over the same session, so key changes made on this page apply at once.
    keys_ = new KeysPage(game_, this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabOptions"));
    tabs_->addTab(general, Caption(texts::GamePage));
    tabs_->addTab(keys_, Caption(keys_text::PageCaption));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 12, 18, 14);
    outer->setSpacing(8);
    outer->addWidget(PanelLabel(this, "lblTitle", Caption(texts::Caption), "title"), 0,
                     Qt::AlignHCenter);
    outer->addWidget(tabs_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    outer->addLayout(buttons);
    setMinimumWidth(CaptionWidth + 40);

    // Any of these window or session signals reloads the whole Game page, whichever setting
    // actually changed.
    connect(&window, &GameWindow::scaleChanged, this, &OptionsWindow::refresh);
    connect(&window, &GameWindow::scalesOffered, this, &OptionsWindow::refresh);
    connect(&window, &GameWindow::volumeChanged, this, &OptionsWindow::refresh);
    connect(&game_, &GameSession::optionsChanged, this, &OptionsWindow::refresh);
    // The Keys page reloads itself separately when the options change; refresh() below does not
    // touch it.
    connect(&game_, &GameSession::optionsChanged, keys_, &KeysPage::refresh);
    connect(&window, &GameWindow::fullScreenChanged, this, &OptionsWindow::refresh);
    refresh();
    // The keyboard goes back to the window the options were opened over.
    if (parent)
        connect(this, &QDialog::finished, parent, [parent] { parent->window()->activateWindow(); });
}

// Reloads every control from the session and window, blocking each control's signals so the
// handlers above do not fire.
void OptionsWindow::refresh() {
    const GameWindow& window = game_.window();
    {
        const QSignalBlocker block(scale_);
        scale_->clear();
        for (const int s : window.offeredScales())
            scale_->addItem(QStringLiteral("%1x").arg(s), s);
        // findData gives -1 when the current scale is not among the offered ones, which leaves the
        // box with no selection.
        scale_->setCurrentIndex(scale_->findData(window.scale()));
    }
    // Skipped while the handle is held, so an incoming volume change does not pull the handle from
    // under the pointer.
    if (!volume_->isSliderDown()) {
        const QSignalBlocker block(volume_);
        volume_->setValue(window.volume());
    }
    // Set from the slider rather than the window, so during a drag the label shows the dragged
    // value.
    volumeValue_->setText(QString::number(volume_->value()));
    const GameOptions& o = game_.options();
    // Pairs each box with the value it should show. Full screen comes from the window, and the
    // rest come from the session options.
    for (const auto& [box, on] :
         {std::pair{chatLog_, o.chatLog}, std::pair{rememberAccount_, o.rememberAccount},
          std::pair{showFps_, o.showFps}, std::pair{autoReconnect_, o.autoReconnect},
          std::pair{fullScreen_, game_.window().fullScreen()},
          std::pair{smoothMotion_, o.smoothMotion}, std::pair{chatTimes_, o.chatTimes}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    // Left alone while the user is typing, since the edit has not been sent yet and would
    // otherwise be overwritten.
    if (!highlight_->hasFocus())
        highlight_->setText(o.highlightWords);
}

void OptionsWindow::showKeys() {
    tabs_->setCurrentWidget(keys_);
}

// Unlike ShowGameDialog, sets no modality, so the game window keeps working behind the options.
void ShowOptionsWindow(OptionsWindow* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace halvora
