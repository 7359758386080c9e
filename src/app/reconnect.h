#pragma once
// Reconnecting after the game lost its connection: the connection is opened again, the same
// account logs in with the password kept for this run, the same character slot is picked with
// "usechar", and the game goes on with its chat box as it was. Failed attempts wait longer
// each time (1, 2, 4, 8, 16 s, a little spread so many players do not come back at once), five
// at most; a progress window shows the wait and offers Cancel. Nothing reconnects by itself
// unless the player chose so, and never after a session shorter than 10 s.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;

namespace halvora {

class ClientState;
class Clock;
class Connection;
class Frontend;
class GameSession;
class Screen;
class SessionCredentials;

// The wait before the `wait`-th pause (0-based) of a run of attempts: unit x 2^wait, times
// `spread` (0.8 .. 1.2).
int BackoffDelayMs(int wait, int unitMs, double spread);

class Reconnector : public QObject {
    Q_OBJECT
public:
    static constexpr int Attempts = 5;
    static constexpr int BackoffUnitMs = 1000;
    static constexpr int MinimumSessionMs = 10000;
    static constexpr int AttemptTimeoutMs = 15000;
    static constexpr double MinSpread = 0.8;
    static constexpr double MaxSpread = 1.2;

    Reconnector(ClientState& state, Connection& connection, Frontend& frontend, GameSession& game,
                SessionCredentials& credentials, const Clock& clock, QObject* parent = nullptr);
    ~Reconnector() override;

    // For tests: shorter waits, a shorter least session, a shorter attempt.
    void setBackoffUnit(int ms) { unitMs_ = ms; }
    void setMinimumSession(int ms) { minimumSessionMs_ = ms; }
    void setAttemptTimeout(int ms) { attemptTimer_.setInterval(ms); }

    // The game was entered ("ingame"): its start is noted, and a reconnect under way is done.
    void entered();
    // The game found its connection gone. True when it reconnects by itself (the player chose
    // so, and the session lasted long enough); otherwise the notice offers the choice.
    bool lost();
    // The notice's Reconnect: an attempt at once, then waits between further ones.
    void start();
    // The progress window's Cancel: no further attempt; the notice offers the choice again.
    void cancel();

    bool active() const { return phase_ != Phase::Idle; }
    int attempt() const { return attempt_; }
    Screen* window() const;

    // The server's answers while logging in again; false when they are not for a reconnect.
    bool characterList(const QStringList& lines);
    bool alert(const QString& text);
    bool enteringGame();

signals:
    void attemptStarted(int attempt); // 1..Attempts
    void gaveUp();

private:
    enum class Phase { Idle, Waiting, LoggingIn };
    void waitThenTry();
    void tryNow();
    void failed();
    void stop();
    void fallBackToLogin(const QString& reason);
    void showProgress(const QString& status);
    void showCountdown();

    ClientState& state_;
    Connection& connection_;
    Frontend& frontend_;
    GameSession& game_;
    SessionCredentials& credentials_;
    const Clock& clock_;
    std::unique_ptr<Screen> window_;
    QLabel* status_ = nullptr;
    QTimer waitTimer_;
    QTimer countdown_;
    QTimer attemptTimer_;
    Phase phase_ = Phase::Idle;
    int attempt_ = 0;
    int waits_ = 0;
    int generation_ = 0; // a cancelled attempt's late answer is ignored
    std::int32_t waitEnds_ = 0;
    std::int32_t enteredAt_ = 0;
    bool everEntered_ = false;
    int unitMs_ = BackoffUnitMs;
    int minimumSessionMs_ = MinimumSessionMs;
};

} // namespace halvora
