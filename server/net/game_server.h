#pragma once
// The game server: accepts connections, keeps who is online and where, and answers every
// request. One thread; every request is handled to completion before the next.
#include "character.h"
#include "database.h"
#include "game.h"
#include "game_ports.h"
#include "latency.h"
#include "listener.h"
#include "options.h"
#include "password.h"
#include "request.h"
#include "session.h"
#include "settings.h"
#include "world.h"
#include <QElapsedTimer>
#include <QObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace halvora::server {

// The server's own time: steady since it started, and the system's date.
class ServerClock : public Clock {
public:
    ServerClock() { clock_.start(); }
    qint64 nowMs() const override { return clock_.elapsed(); }
    qint64 epochSeconds() const override;

private:
    QElapsedTimer clock_;
};

// A game request (field 0 its name, in any case) for the player in the slot as the server runs
// it: refused below its staff level, dropped when malformed. False when it is no game request.
bool RunGameRequest(Game& game, int slot, const std::vector<QByteArrayView>& fields);

class GameServer : public QObject, private Outbox {
    Q_OBJECT
public:
    GameServer(ServerOptions options, QObject* parent = nullptr);
    ~GameServer() override;

    // Prepares the data folder, database and world, then listens. False with a reason.
    bool start(QString* error);
    quint16 port() const;
    QHostAddress address() const;
    // Saves everyone in the game and closes every connection; how many were in the game.
    int shutDown();
    void saveAll() { game_.saveAll(); }

    // The certificate's SHA-256 fingerprint when the server speaks TLS, else empty.
    QString tlsFingerprint() const { return tlsFingerprint_; }
    // A copy of the database into backups/ now, keeping the newest backup_keep; its path.
    QString backUp(QString* error);

    const World& world() const { return game_.world(); }
    int onlineCount() const { return game_.onlineCount(); }
    // Connections held, handshakes in flight included.
    int connectionCount() const { return int(sessions_.size()) + listener_.handshakes(); }

private:
    friend struct Handlers;

    void onNewConnection();
    // Whether a connection from the address may come in; may close a waiting one for it.
    bool admit(const QString& addressKey);
    void onMessage(Session& s, QByteArrayView message);
    void onSessionLeaving(Session* s);
    void onSessionGone(Session* s);
    // Lets go of connections that never log in or fall silent.
    void reapIdle();
    qint64 nowMs() const { return clock_.nowMs(); }

    // Sending.
    void send(Session& s, const QByteArray& framed);
    void alert(Session& s, std::string_view text);
    void flushTouched();

    // Accounts and characters (handlers_account.cpp).
    void onNewAccount(Session& s, const Request& r);
    void onDelAccount(Session& s, const Request& r);
    void onLogin(Session& s, const Request& r);
    void onGetClasses(Session& s, const Request& r);
    void onAddChar(Session& s, const Request& r);
    void onDelChar(Session& s, const Request& r);
    void onUseChar(Session& s, const Request& r);
    void sendCharacterList(Session& s);
    // Password work: budgets by connection, address and server; the hashing thread.
    bool passwordAllowed(Session& s, bool creating);
    bool passwordQueued(Session& s, bool queued);
    bool checkPassword(Session& s, const QString& name, const QString& password,
                       std::function<void(Session&, std::optional<Account>)> then);
    void finishNewAccount(Session& s, const QString& name, const QByteArray& hash);
    bool characterWriteAllowed(Session& s);
    int accessFor(qint64 accountId, int stored) const;
    void bindStaffGrants(bool freshDatabase);
    bool accountOnline(qint64 accountId) const;

    // The outbox the game sends through.
    void send(int slot, const QByteArray& framed) override;
    void close(int slot) override;
    void closeAccount(qint64 accountId, const QByteArray& framed) override;
    int grantedLevel(qint64 accountId, int stored) const override {
        return accessFor(accountId, stored);
    }
    int menuLevel(qint64 accountId) const override;
    void setAccountLevel(qint64 accountId, int level) override;
    void enterGame(Session& s, Character ch);
    void leaveGame(Session& s);

    ServerOptions options_;
    ServerSettings settings_;
    Database db_;
    ServerClock clock_;
    Game game_;
    Listener listener_;
    std::set<Session*> sessions_;
    std::array<Session*, PlayerCapacity + 1> bySlot_{}; // the connection of each player
    std::vector<Session*> touched_;
    QTimer saveTimer_, worldTimer_, reapTimer_;
    QTimer backupTimer_;
    qint64 lastBackupMs_ = 0;
    QString tlsFingerprint_;
    bool startTls(QString* error);
    QRandomGenerator rng_{QRandomGenerator::securelySeeded()};
    LatencyLog latency_;
    std::vector<QByteArrayView> fields_; // reused for every request

    struct AddressBudget {
        TokenBucket bucket;
        qint64 lastMs = 0;
    };
    std::map<QString, AddressBudget> passwordsByAddress_, creationsByAddress_;
    TokenBucket passwordsServerWide_{40, 15}, creationsServerWide_{30, 5};
    QByteArray dummyHash_; // what unknown names are checked against
    // Staff grants from the settings, tied to accounts once they exist; names not yet
    // registered are kept back from strangers.
    std::map<qint64, int> staffByAccount_;
    std::map<QString, int> reservedStaff_;          // lower-case name -> level
    int firstAccountGrant_ = 0;                     // only for a database made in this run
    std::map<qint64, TokenBucket> characterWrites_; // by account
    std::unique_ptr<PasswordWorker> passwords_;
};

} // namespace halvora::server
