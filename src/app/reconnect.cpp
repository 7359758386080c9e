/*
 * Drives the reconnect cycle through three phases. In Idle nothing happens. In Waiting, a
 * single-shot timer counts down a randomized backoff while a repeating timer refreshes the
 * countdown text. In LoggingIn, the connection is reopened, the kept account and password are
 * sent, and the server's replies come in through characterList, alert and enteringGame until
 * entered() ends the cycle. Each way out of LoggingIn goes either to failed(), which schedules the
 * next wait, or to stop(), which returns to Idle. A generation counter, bumped on each stop and
 * failure, makes a connect callback from an abandoned attempt do nothing.
 */
#include "reconnect.h"
#include "data/client_state.h"
#include "data/clock.h"
#include "data/session_credentials.h"
#include "frontend/frontend.h"
#include "frontend/menu_texts.h"
#include "frontend/screen.h"
#include "frontend/status_window.h"
#include "frontend/style.h"
#include "game/game_session.h"
#include "game/link_texts.h"
#include "game/text_palette.h"
#include "net/connection.h"
#include "net/login_handlers.h"
#include "net/requests.h"
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace halvora {

namespace {

// The length is passed explicitly, so the view need not be null-terminated.
QString Text(std::string_view t) {
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

// Refresh period of the countdown text; the seconds shown are recomputed from the clock on each
// tick, so this only sets how promptly they change.
constexpr int CountdownMs = 200;

} // namespace

// The exponent is clamped to 0..16 so a runaway wait count cannot overflow, and the spread to
// MinSpread..MaxSpread. Example: wait 2, unit 1000, spread 1.1 gives 1000 × 4 × 1.1 = 4400 ms;
// wait 20 is treated as 16.
int BackoffDelayMs(int wait, int unitMs, double spread) {
    const double base = static_cast<double>(unitMs) * std::ldexp(1.0, std::clamp(wait, 0, 16));
    return static_cast<int>(
        std::lround(base * std::clamp(spread, Reconnector::MinSpread, Reconnector::MaxSpread)));
}

Reconnector::Reconnector(ClientState& state, Connection& connection, Frontend& frontend,
                         GameSession& game, SessionCredentials& credentials, const Clock& clock,
                         QObject* parent)
    : QObject(parent), state_(state), connection_(connection), frontend_(frontend), game_(game),
      credentials_(credentials), clock_(clock) {
    // The wait timer calls tryNow once per wait, the countdown repeats until stopped, and the
    // attempt timer counts a login that outlasts its interval as a failure.
    waitTimer_.setSingleShot(true);
    waitTimer_.setTimerType(Qt::PreciseTimer);
    connect(&waitTimer_, &QTimer::timeout, this, &Reconnector::tryNow);
    countdown_.setInterval(CountdownMs);
    connect(&countdown_, &QTimer::timeout, this, &Reconnector::showCountdown);
    attemptTimer_.setSingleShot(true);
    attemptTimer_.setInterval(AttemptTimeoutMs);
    connect(&attemptTimer_, &QTimer::timeout, this, &Reconnector::failed);
    // A drop during a login attempt counts as that attempt failing; in the other phases this hook
    // ignores it.
    connect(&connection_, &Connection::disconnected, this, [this] {
        if (phase_ == Phase::LoggingIn)
            failed();
    });
}

Reconnector::~Reconnector() = default;

Screen* Reconnector::window() const {
    return window_.get();
}

void Reconnector::entered() {
    // Recorded on every entry, reconnect or not, so lost() can judge how long the session lasted.
    enteredAt_ = clock_.now();
    everEntered_ = true;
    if (phase_ != Phase::LoggingIn)
        return;
    // stop() returns to Idle, stops every timer and hides the progress window before the chat line
    // confirms success.
    stop();
    game_.window().appendChat(Text(link_text::Reconnected), ColorBrightGreen);
}

bool Reconnector::lost() {
    // Declines when a cycle is already running, automatic reconnects are off, or there is no
    // complete account and password to send again.
    if (phase_ != Phase::Idle || !game_.options().autoReconnect || !credentials_.complete())
        return false;
    // A session that ends this soon is likely to end again: the player decides.
    if (!everEntered_ || TicksSince(clock_.now(), enteredAt_) < minimumSessionMs_)
        return false;
    // Both counters restart, so a new cycle gets all its attempts and its backoff starts again at
    // one unit.
    attempt_ = 0;
    waits_ = 0;
    waitThenTry();
    return true;
}

void Reconnector::start() {
    // Without stored credentials there is nothing to log in with, so the plain lost-connection
    // notice comes back.
    if (!credentials_.complete()) {
        game_.showConnectionLost();
        return;
    }
    attempt_ = 0;
    waits_ = 0;
    // Unlike lost(), the first attempt goes out at once; waits only follow failures.
    tryNow();
}

void Reconnector::cancel() {
    if (phase_ == Phase::Idle)
        return;
    stop();
    // Closing ends a connect still in progress; its callback then finds a changed generation and
    // returns.
    connection_.close();
    game_.showConnectionLost();
}

void Reconnector::stop() {
    // Any connect callback still pending will see a different generation and return.
    ++generation_;
    phase_ = Phase::Idle;
    waitTimer_.stop();
    countdown_.stop();
    attemptTimer_.stop();
    if (window_)
        window_->hide();
}

void Reconnector::waitThenTry() {
    // attempt_ counts the attempts already made, so with Attempts = 5 the call after the fifth
    // failure gives up.
    if (attempt_ >= Attempts) {
        stop();
        game_.showConnectionLost(Text(link_text::GaveUp).arg(Attempts));
        emit gaveUp();
        return;
    }
    // Uniform in [MinSpread, MaxSpread); a random draw of 0.25 gives 0.8 + 0.4 × 0.25 = 0.9.
    const double spread =
        MinSpread + (MaxSpread - MinSpread) * QRandomGenerator::global()->generateDouble();
    // Post-increment: the first wait uses exponent 0 (about 1 s), the fifth uses 4 (about 16 s).
    const int delay = BackoffDelayMs(waits_++, unitMs_, spread);
    phase_ = Phase::Waiting;
    // Added in unsigned 32-bit arithmetic, so a clock value near the top of the range wraps
    // instead of overflowing a signed integer.
    waitEnds_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(clock_.now()) +
                                          static_cast<std::uint32_t>(delay));
    waitTimer_.start(delay);
    countdown_.start();
    // Called once right away, so the window has its text before the first 200 ms tick.
    showCountdown();
}

void Reconnector::showCountdown() {
    // A tick that was queued just before the phase changed is dropped here.
    if (phase_ != Phase::Waiting)
        return;
    const std::int32_t left = std::max<std::int32_t>(0, TicksSince(waitEnds_, clock_.now()));
    // The milliseconds left are rounded up to whole seconds: 4400 shows 5, 1 shows 1, and only 0
    // shows 0.
    const int seconds = static_cast<int>((left + 999) / 1000);
    // attempt_ + 1 because the attempt being waited for has not been counted yet.
    showProgress(Text(link_text::ReconnectingIn).arg(seconds).arg(attempt_ + 1).arg(Attempts));
}

void Reconnector::tryNow() {
    // The wait is over, whether the timer ended it or start() skipped it.
    countdown_.stop();
    ++attempt_;
    phase_ = Phase::LoggingIn;
    // Captured for the callback below; any stop or failure before it answers makes the comparison
    // fail.
    const int generation = ++generation_;
    showProgress(Text(link_text::ReconnectingNow).arg(attempt_).arg(Attempts));
    emit attemptStarted(attempt_);
    // The world is sent afresh: nobody from the old session stays on the map.
    state_.ResetForStartup();
    // Movement and modifier keys are cleared, so none stays counted as held from the lost session.
    state_.UpHeld = state_.DownHeld = state_.LeftHeld = state_.RightHeld = false;
    state_.ShiftHeld = state_.ControlHeld = false;
    // If the login neither completes nor fails within the timeout, failed() ends this attempt.
    attemptTimer_.start();
    connection_.ConnectToServer([this, generation](bool connected) {
        // Also ignores a callback that arrives after entered(), cancel() or a refusal has moved
        // the phase on.
        if (generation != generation_ || phase_ != Phase::LoggingIn)
            return;
        if (!connected) {
            failed();
            return;
        }
        showProgress(Text(link_text::LoggingInAgain));
        connection_.SendToServer(req::Login(credentials_.account(), credentials_.password()));
    });
}

void Reconnector::failed() {
    // Only one failure counts per attempt: after the first report the phase is Waiting, so a
    // timeout firing after a disconnect does nothing.
    if (phase_ != Phase::LoggingIn)
        return;
    attemptTimer_.stop();
    // Keeps the closed attempt's connect callback from acting once a new attempt has started.
    ++generation_;
    connection_.close();
    waitThenTry();
}

bool Reconnector::characterList(const QStringList& lines) {
    if (phase_ != Phase::LoggingIn)
        return false;
    // The slot counts from 1 and the list from 0. An index past the end yields the free marker, so
    // a missing line counts as an empty slot.
    const int slot = credentials_.slot();
    if (lines.value(slot - 1, QString::fromLatin1(FreeCharacterSlot)) ==
        QLatin1String(FreeCharacterSlot)) {
        // With the character gone, the same game cannot be reached again; the credentials are
        // dropped and the login screen is shown.
        fallBackToLogin(Text(link_text::CharacterGone));
        return true;
    }
    showProgress(MenuRequestStatusText(MenuRequestKind::UseCharacter));
    connection_.SendToServer(req::UseChar(slot));
    return true;
}

bool Reconnector::alert(const QString& text) {
    if (phase_ != Phase::LoggingIn)
        return false;
    fallBackToLogin(text); // refused: trying again would be refused again
    return true;
}

bool Reconnector::enteringGame() {
    // True tells the caller that this answer belongs to a reconnect. The cycle ends only in
    // entered().
    return phase_ == Phase::LoggingIn;
}

void Reconnector::fallBackToLogin(const QString& reason) {
    // Copied before wipe() so the login screen can still fill in the account.
    const QString account = credentials_.account();
    credentials_.wipe();
    stop();
    connection_.close();
    frontend_.showLogin(account, reason);
}

void Reconnector::showProgress(const QString& status) {
    // Built once on first use and reused by every later attempt and cycle.
    if (!window_) {
        window_ =
            std::make_unique<Screen>("frmReconnect", QString::fromLatin1(text::StatusCaption));
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(24, 20, 24, 16);
        layout->setSpacing(10);
        auto* heading = MakeLabel(QString::fromLatin1(ConnectionLostText), "status", window_.get());
        heading->setAlignment(Qt::AlignCenter);
        status_ = MakeLabel(QString(), "help", window_.get());
        status_->setObjectName(QStringLiteral("lblReconnect"));
        status_->setAlignment(Qt::AlignCenter);
        status_->setMinimumWidth(380);
        auto* cancel = MakeButton("cmdCancel", Text(link_text::CancelButton), window_.get());
        // The button and the window's cancelled signal both lead to cancel(), so either one ends
        // the cycle the same way.
        connect(cancel, &QPushButton::clicked, this, &Reconnector::cancel);
        connect(window_.get(), &Screen::cancelled, this, &Reconnector::cancel);
        layout->addWidget(heading);
        layout->addWidget(status_);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        window_->fixSize();
    }
    status_->setText(status);
    // Presented only while hidden, so later updates just change the text.
    if (!window_->isVisible()) {
        Present(window_.get());
        frontend_.status()->hide(); // it said the game was being destroyed
    }
}

} // namespace halvora
