/*
 * Wires the game into the application. The constructor builds the hidden game window, the loop
 * with this session as its host, the input layer and the MapLink and ChatLink adapters. It also
 * reads the options and registers the world, map and chat message handlers. EnterWorld shows the
 * window, loads the sheets once and starts the loop. When the loop ends, gameOver either leaves
 * things to an automatic reconnect or shows one application-modal notice, which leads to
 * reconnect_ or ShutDownClient. Each option setter applies its change, writes it to config and
 * emits optionsChanged.
 */
#include "game_session.h"
#include "chat_box.h"
#include "data/chat_history.h"
#include "data/chat_words.h"
#include "data/client_state.h"
#include "data/fixed_text.h"
#include "link_texts.h"
#include "movement.h"
#include "net/map_handlers.h"
#include "net/requests.h"
#include "play_screen.h"
#include "sound/music.h"
#include "sound/music_settings.h"
#include "text_palette.h"
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace halvora {

// The map-transfer handlers' view of the program.
class GameSession::MapLink final : public MapUi {
public:
    explicit MapLink(GameSession& s) : s_(s) {}
    void SendToServer(const QByteArray& m) override { s_.links_.send(m); }
    void closeMapEditor() override {
        if (s_.closeMapEditor_)
            s_.closeMapEditor_();
    }
    void startMusic(int number) override { s_.music_.PlayMusic(MusicFileName(number)); }
    void stopMusic() override { s_.music_.StopMusic(); }
    // Stored first, so a slot connected to mapCompleted already sees the new currentMapNumber.
    void mapCompleted(int number) override {
        s_.currentMap_ = number;
        emit s_.mapCompleted(number);
    }

private:
    GameSession& s_;
};

// The chat messages' view of the program: lines go to the chat box through the input layer,
// which also learns the names in them; a private message may ask for attention.
class GameSession::ChatLink final : public ChatUi {
public:
    explicit ChatLink(GameSession& s) : s_(s) {}
    void appendChat(const QString& text, int colour) override { s_.showChatLine(text, colour); }
    void privateMessageArrived() override { s_.attend(); }
    // Uses the ignore list that EnterWorld loads for the logged-in account.
    bool ignores(const QString& text) const override { return s_.ignores_.ignores(text); }

private:
    GameSession& s_;
};

namespace {

// Builds the window's options from config. A scale outside MinScreenScale..MaxScreenScale becomes
// MinScreenScale. The scale and volume savers are set only when a config writer exists.
GameWindowOptions WindowOptions(const AppPaths& paths, const GameLinks& links, Music& music) {
    GameWindowOptions o;
    const QString display = QString::fromLatin1(DisplaySection);
    const QString scaleKey = QString::fromLatin1(ScaleKey);
    if (links.readConfig) {
        o.gameName =
            links.readConfig(QString::fromLatin1(ConfigSection), QString::fromLatin1(GameNameKey));
        const int scale = links.readConfig(display, scaleKey).trimmed().toInt();
        o.scale = scale >= MinScreenScale && scale <= MaxScreenScale ? scale : MinScreenScale;
    }
    if (links.writeConfig)
        o.saveScale = [write = links.writeConfig, display, scaleKey](int s) {
            write(display, scaleKey, QString::number(s));
        };
    o.availableArea = links.availableArea;
    o.fullScreen = ReadGameOptions(links.readConfig).fullScreen;
    o.saveFullScreen = [write = links.writeConfig](bool on) {
        WriteGameOption(write, FullScreenKey, on);
    };
    o.volume = music.volume();
    // Captures music by reference: the Music given to the session must outlive the window's use of
    // this setter.
    o.setVolume = [&music](int v) { music.setVolume(v); };
    if (links.writeConfig)
        o.saveVolume = [write = links.writeConfig](int v) {
            write(QString::fromLatin1(SoundSection), QString::fromLatin1(VolumeKey),
                  QString::number(v));
        };
    o.screenshotFolder =
        QDir(paths.programFolder()).filePath(QString::fromLatin1(ScreenshotFolder));
    return o;
}

} // namespace

// WindowOptions reads the members paths_ and links_, not the moved-from parameters. This works
// because declaration order initializes them before window_, and initializes window_ and loop_
// before input_, which uses both.
GameSession::GameSession(ClientState& state, Dispatcher& dispatcher, const Clock& clock,
                         Music& music, AppPaths paths, GameLinks links, QObject* parent)
    : QObject(parent), state_(state), clock_(clock), music_(music), paths_(std::move(paths)),
      links_(std::move(links)),
      window_(std::make_unique<GameWindow>(WindowOptions(paths_, links_, music_))),
      loop_(state, clock, *this), mapLink_(std::make_unique<MapLink>(*this)),
      input_(std::make_unique<PlayInput>(state, clock, links_.send, *window_, loop_)),
      chatLink_(std::make_unique<ChatLink>(*this)), options_(ReadGameOptions(links_.readConfig)) {
    // The game window answers which keys are physically down.
    loop_.setKeyState(window_.get());
    loop_.setMusic(&music_);
    loop_.setShowFps(options_.showFps);
    window_->chatView().setShowTimes(options_.chatTimes);
    window_->setKeyBindings(KeyBindings::Read(links_.readConfig));
    input_->setIgnoreList(&ignores_);
    // The history file lives in the chat log folder and is loaded before the input layer takes it
    // over.
    ChatHistory history(QDir(chatLogFolder()).filePath(QString::fromLatin1(ChatHistoryFile)));
    history.load();
    input_->setHistory(std::move(history));
    loop_.setSmoothMotion(options_.smoothMotion);
    if (options_.chatLog)
        chatLog_ = std::make_unique<ChatLog>(chatLogFolder());
    // Called for lines the window reports; logChatLine does nothing while the chat log is off.
    window_->setChatObserver([this](const QString& text) { logChatLine(text); });
    // The world handlers write to this session through its WorldUi side.
    RegisterWorldHandlers(dispatcher, state_, clock_, *this);
    RegisterMapHandlers(dispatcher, state_, paths_, *mapLink_);
    RegisterChatHandlers(dispatcher, state_, *chatLink_, links_.send);
    // The window asks for the statistics from the moment it exists.
    connect(window_.get(), &GameWindow::statsTimerTick, this,
            [this] { links_.send(req::GetStats()); });
    connect(window_.get(), &GameWindow::closeRequested, this, &GameSession::ShutDownClient);
    // The loop emits ended when it finds GameActive false.
    connect(&loop_, &GameLoop::ended, this, &GameSession::gameOver);
    // Only the in-memory option changes here; the window's saveFullScreen writes it to config.
    connect(window_.get(), &GameWindow::fullScreenChanged, this, [this](bool on) {
        options_.fullScreen = on;
        emit optionsChanged();
    });
}

GameSession::~GameSession() {
    // Cleared first because members are destroyed in reverse order: chatLog_ and the other state
    // go before window_, which must not call logChatLine during its teardown.
    window_->setChatObserver({});
    // notice_ is a QPointer and is null once the box has deleted itself, so this deletes only a
    // box that is still open.
    delete notice_; // a notice left open must not call back into a game that is gone
}

QString GameSession::chatLogFolder() const {
    return paths_.resolve(QString::fromLatin1(ChatLogFolder));
}

void GameSession::setChatLog(bool on) {
    options_.chatLog = on;
    // Turning the log on while it is already on keeps the open log rather than starting a new one.
    if (!on)
        chatLog_.reset();
    else if (!chatLog_)
        chatLog_ = std::make_unique<ChatLog>(chatLogFolder());
    WriteGameOption(links_.writeConfig, ChatLogKey, on);
    emit optionsChanged();
}

void GameSession::setRememberAccount(bool on) {
    options_.rememberAccount = on;
    WriteGameOption(links_.writeConfig, RememberAccountKey, on);
    // The remembered account name is dropped only when remembering is switched off.
    if (!on && links_.forgetAccount)
        links_.forgetAccount();
    emit optionsChanged();
}

void GameSession::setShowFps(bool on) {
    options_.showFps = on;
    loop_.setShowFps(on);
    WriteGameOption(links_.writeConfig, ShowFpsKey, on);
    emit optionsChanged();
}

void GameSession::setAutoReconnect(bool on) {
    options_.autoReconnect = on;
    WriteGameOption(links_.writeConfig, AutoReconnectKey, on);
    emit optionsChanged();
}

void GameSession::setChatTimes(bool on) {
    options_.chatTimes = on;
    window_->chatView().setShowTimes(on);
    WriteGameOption(links_.writeConfig, ChatTimesKey, on);
    emit optionsChanged();
}

void GameSession::setHighlightWords(const QString& words) {
    // simplified trims the ends and collapses runs of whitespace; for example, "  foo   bar "
    // becomes "foo bar".
    options_.highlightWords = words.simplified();
    if (links_.writeConfig)
        links_.writeConfig(QString::fromLatin1(OptionsSection), QString::fromLatin1(HighlightKey),
                           options_.highlightWords);
    emit optionsChanged();
}

void GameSession::setKeyBindings(const KeyBindings& keys) {
    window_->setKeyBindings(keys);
    keys.write(links_.writeConfig);
    emit optionsChanged();
}

void GameSession::showChatLine(const QString& text, int colour) {
    // Highlights gets the local player's trimmed name and the word list. A highlighted line also
    // asks for attention, and input_ notes every line shown here.
    const bool highlight = Highlights(text, TrimBlanks(state_.GetPlayerName(state_.LocalPlayer)),
                                      SplitWordList(options_.highlightWords));
    window_->appendChat(text, colour, highlight);
    input_->noteChatLine(text);
    if (highlight)
        attend();
}

void GameSession::setSmoothMotion(bool on) {
    options_.smoothMotion = on;
    loop_.setSmoothMotion(on);
    WriteGameOption(links_.writeConfig, SmoothMotionKey, on);
    emit optionsChanged();
}

void GameSession::logChatLine(const QString& text) {
    // Returns when no log is open or the append succeeded; otherwise the log is shut and the
    // option turned off.
    if (!chatLog_ || chatLog_->append(text))
        return;
    // A full disk or a folder we may not write to costs the log, never the game.
    const QString why = chatLog_->error();
    chatLog_.reset();
    options_.chatLog = false;
    WriteGameOption(links_.writeConfig, ChatLogKey, false);
    // chatLog_ is already null, so if the window reports this line to its observer, logChatLine
    // returns at once.
    window_->appendChat(QString::fromLatin1(ChatLogOffText).arg(why), ColorBrightRed);
    emit optionsChanged();
}

bool GameSession::attend() {
    return AttendIfInactive(*attention_, *window_);
}

void GameSession::EnterWorld() {
    // Without an account link the ignore list is not loaded.
    if (links_.account)
        ignores_.load(links_.readConfig, links_.writeConfig, links_.account());
    window_->showChosen();
    window_->raise();
    window_->activateWindow();
    if (links_.hideStatus)
        links_.hideStatus();
    // Sheets are loaded only the first time; a later EnterWorld reuses them.
    if (!sheets_) // entered again after a reconnect: the sheets are there
        sheets_ = LoadSheets(paths_);
    if (!sheets_) {
        // No reconnect is offered, so closing this notice ends the program.
        tellAndEnd(QString::fromLatin1(MissingGraphicsText));
        return;
    }
    // The pointer stays valid for as long as sheets_ holds its value, which it keeps from here on.
    loop_.setSheets(&*sheets_);
    // Qualified because GameWindow's own screen() returns the play screen widget that gets focus
    // below.
    if (const QScreen* on = window_->QWidget::screen())
        loop_.setRefreshRate(on->refreshRate());
    window_->screen().setFocus();
    loop_.start();
}

void GameSession::ShutDownClient() {
    // Makes repeated calls do nothing, for example a close request followed by the notice closing.
    if (ending_)
        return;
    ending_ = true;
    loop_.stop();
    music_.StopMusic();
    if (links_.endProgram)
        links_.endProgram();
}

void GameSession::gameOver() {
    // Read before hide, which would change it.
    const bool wasActive = window_->isActiveWindow();
    window_->hide();
    // True means an automatic reconnect is under way, so no notice is shown.
    if (reconnectsByItself_ && reconnectsByItself_())
        return;
    // Tell the player why the game is gone rather than vanishing without a word.
    showConnectionLost();
    // The notice stands where the game window was; a player busy elsewhere is told too.
    if (!wasActive && notice_)
        attention_->requestAttention(*notice_);
}

void GameSession::setReconnect(std::function<void()> reconnect, std::function<bool()> byItself) {
    reconnect_ = std::move(reconnect);
    reconnectsByItself_ = std::move(byItself);
}

void GameSession::showConnectionLost(const QString& more) {
    if (links_.showStatus)
        links_.showStatus(QString::fromLatin1(DestroyingText));
    QString text = QString::fromLatin1(ConnectionLostText);
    if (!more.isEmpty())
        text += QStringLiteral("\n\n") + more;
    tellAndEnd(text, true);
}

void GameSession::tellAndEnd(const QString& text, bool offerReconnect) {
    loop_.stop();
    // Only one notice at a time: a second call just stops the loop and leaves the first notice and
    // its text in place.
    if (notice_)
        return;
    notice_ = new QMessageBox(QMessageBox::NoIcon, QStringLiteral(" "), text, QMessageBox::Ok);
    notice_->setObjectName(QStringLiteral("gameNotice"));
    // The box deletes itself on close, which nulls the notice_ QPointer.
    notice_->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* again = nullptr;
    if (offerReconnect && reconnect_) {
        again =
            notice_->addButton(QString::fromLatin1(link_text::ReconnectButton.data(),
                                                   qsizetype(link_text::ReconnectButton.size())),
                               QMessageBox::ActionRole);
        again->setObjectName(QStringLiteral("cmdReconnect"));
        // Enter still ends the program, as it did before there was a choice.
        notice_->setDefaultButton(QMessageBox::Ok);
        notice_->setEscapeButton(QMessageBox::Ok);
    }
    // The box is captured as a raw pointer because notice_ is cleared inside. again is non-null
    // only when a reconnect was offered, so every other close ends the program.
    connect(notice_, &QMessageBox::finished, this, [this, box = notice_.data(), again] {
        notice_ = nullptr; // going; a later notice is a new one
        if (again && box->clickedButton() == again)
            reconnect_();
        else
            ShutDownClient();
    });
    // Modal for the whole program, without a nested event loop (open() would block only the
    // parent window).
    notice_->setWindowModality(Qt::ApplicationModal);
    notice_->show();
}

void GameSession::UpdateInventoryList() {
    if (updateInventory_)
        updateInventory_();
}

void GameSession::showVital(VitalKind kind, const VitalDisplay& d) {
    window_->showVital(kind, d.caption, d.barUnits);
}

void GameSession::AdvancePlayerStep(int index) {
    // Qualified so it calls the free step function, not this member; true means stamina changed.
    if (halvora::AdvancePlayerStep(state_, index))
        refreshStamina();
}

bool GameSession::isConnected() {
    // With no isConnected link the game counts as connected, so the loop never ends on its own.
    return !links_.isConnected || links_.isConnected();
}

void GameSession::sendVitalsRequest() {
    links_.send(req::PlayersHpMp());
}

void GameSession::present(const QImage& backBuffer) {
    window_->screen().setFrame(backBuffer);
}

LinkReadout GameSession::linkReadout() {
    return links_.linkReadout ? links_.linkReadout() : LinkReadout{};
}

void GameSession::refreshStamina() {
    const int me = state_.LocalPlayer;
    // FormatVital gives nothing for some values, and then the bar is left as it was.
    if (const auto d = FormatVital(state_.GetPlayerSP(me), state_.GetPlayerMaxSP(me)))
        window_->showVital(VitalKind::SP, d->caption, d->barUnits);
}

} // namespace halvora
