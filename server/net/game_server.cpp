// The network side: connections, the request table with phases and staff levels, reaping.
#include "game_server.h"
#include "net/message_builder.h"
#include "password.h"
#include "protocol.h"
#include "rules.h"
#include "session.h"
#include "world_edits.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <unordered_map>

namespace halvora::server {

namespace {

// Where a request may come from: any connection, a logged-in account in the menus, or a
// player in the game.
enum class Phase { Any, Account, Game };

// A request is answered either by the connections' side (accounts, characters) or by the game.
struct Route {
    // Set only for requests answered on the connections' side; game routes leave it null and use
    // rule instead.
    void (GameServer::*fn)(Session&, const Request&);
    Phase phase;
    // Read only for game routes. 0 lets every player through.
    int access = 0; // the lowest staff level allowed (the client's own tables)
    void (Game::*rule)(int, const Request&) = nullptr;
    // Connection-side routes have no staff level; onMessage and RunGameRequest tell the two kinds
    // apart by whether rule is null.
    Route(void (GameServer::*f)(Session&, const Request&), Phase p) : fn(f), phase(p) {}
    Route(void (Game::*r)(int, const Request&), Phase p, int level = 0)
        : fn(nullptr), phase(p), access(level), rule(r) {}
};

} // namespace

// The request table: lower-case wire name, handler, and the phase it belongs to.
struct Handlers {
    // Built once on first use as a function-local static and never changed afterwards, so pointers
    // into it stay valid.
    static const std::unordered_map<std::string_view, Route>& table() {
        using S = GameServer;
        using G = Game;
        // Keys must be lower case because find folds the incoming name before looking it up. Two
        // names may share one handler, as requestmapreport and mapreport do.
        static const std::unordered_map<std::string_view, Route> t = {
            {"newaccount", {&S::onNewAccount, Phase::Any}},
            {"delaccount", {&S::onDelAccount, Phase::Any}},
            {"login", {&S::onLogin, Phase::Any}},
            {"getclasses", {&S::onGetClasses, Phase::Account}},
            {"addchar", {&S::onAddChar, Phase::Account}},
            {"delchar", {&S::onDelChar, Phase::Account}},
            {"usechar", {&S::onUseChar, Phase::Account}},
            {"needmap", {&G::onNeedMap, Phase::Game}},
            {"playermove", {&G::onPlayerMove, Phase::Game}},
            {"playerdir", {&G::onPlayerDir, Phase::Game}},
            {"requestnewmap", {&G::onRequestNewMap, Phase::Game}},
            {"saymsg", {&G::onSay, Phase::Game}},
            {"emotemsg", {&G::onEmote, Phase::Game}},
            {"broadcastmsg", {&G::onBroadcast, Phase::Game}},
            {"globalmsg", {&G::onGlobal, Phase::Game}},
            {"adminmsg", {&G::onAdminMsg, Phase::Game}},
            {"playermsg", {&G::onPlayerMsg, Phase::Game}},
            {"whosonline", {&G::onWhosOnline, Phase::Game}},
            {"playerinforequest", {&G::onPlayerInfo, Phase::Game}},
            {"party", {&G::onParty, Phase::Game}},
            {"joinparty", {&G::onJoinParty, Phase::Game}},
            {"leaveparty", {&G::onLeaveParty, Phase::Game}},
            {"gmtime", {&G::onGmTime, Phase::Game}},
            {"mapgetitem", {&G::onMapGetItem, Phase::Game}},
            {"search", {&G::onSearch, Phase::Game}},
            {"playershpmp", {&G::onPlayersHpMp, Phase::Game}},
            {"getstats", {&G::onGetStats, Phase::Game}},
            {"useitem", {&G::onUseItem, Phase::Game}},
            // Staff tools and editors.
            {"kickplayer", {&G::onKick, Phase::Game, 1}},
            {"killtheplayer", {&G::onKillThePlayer, Phase::Game, 1}},
            {"requestlocation", {&G::onRequestLocation, Phase::Game, 2}},
            {"warpmeto", {&G::onWarpMeTo, Phase::Game, 2}},
            {"warptome", {&G::onWarpToMe, Phase::Game, 2}},
            {"warpto", {&G::onWarpTo, Phase::Game, 2}},
            {"setsprite", {&G::onSetSprite, Phase::Game, 2}},
            {"maprespawn", {&G::onMapRespawn, Phase::Game, 2}},
            {"setmotd", {&G::onSetMotd, Phase::Game, 2}},
            {"requestmapreport", {&G::onMapReport, Phase::Game, 2}},
            {"mapreport", {&G::onMapReport, Phase::Game, 2}},
            {"reportmap", {&G::onReportMap, Phase::Game, 2}},
            {"banplayer", {&G::onBan, Phase::Game, 2}},
            {"banlist", {&G::onBanList, Phase::Game, 2}},
            {"bandestroy", {&G::onBanDestroy, Phase::Game, 3}},
            {"setaccess", {&G::onSetAccess, Phase::Game, 4}},
            {"requesteditmap", {&G::onRequestEditMap, Phase::Game, 2}},
            {"mapdata", {&G::onMapData, Phase::Game, 2}},
            {"requestedititem", {&G::onRequestEditItem, Phase::Game, 3}},
            {"requesteditnpc", {&G::onRequestEditNpc, Phase::Game, 3}},
            {"requesteditshop", {&G::onRequestEditShop, Phase::Game, 3}},
            {"requesteditspell", {&G::onRequestEditSpell, Phase::Game, 3}},
            {"edititem", {&G::onEditItem, Phase::Game, 3}},
            {"editnpc", {&G::onEditNpc, Phase::Game, 3}},
            {"editshop", {&G::onEditShop, Phase::Game, 3}},
            {"editspell", {&G::onEditSpell, Phase::Game, 3}},
            {"saveitem", {&G::onSaveItem, Phase::Game, 3}},
            {"savenpc", {&G::onSaveNpc, Phase::Game, 3}},
            {"saveshop", {&G::onSaveShop, Phase::Game, 3}},
            {"savespell", {&G::onSaveSpell, Phase::Game, 3}},
            // Game rules: fighting, items, spells, training, shops and inns.
            {"attack", {&G::onAttack, Phase::Game}},
            {"mapdropitem", {&G::onMapDropItem, Phase::Game}},
            {"spells", {&G::onSpells, Phase::Game}},
            {"cast", {&G::onCast, Phase::Game}},
            {"usestatpoint", {&G::onUseStatPoint, Phase::Game}},
            {"trade", {&G::onTrade, Phase::Game}},
            {"traderequest", {&G::onTradeRequest, Phase::Game}},
            {"fixitem", {&G::onFixItem, Phase::Game}},
            {"innsleep", {&G::onInnSleep, Phase::Game}},
        };
        return t;
    }

    // The route of a wire name in any case; null for none.
    static const std::pair<const std::string_view, Route>* find(QByteArrayView name) {
        // Longer names cannot be in the table and would overrun the 33-byte buffer.
        if (name.size() > 32)
            return nullptr;
        char lower[33];
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char c = name[i];
            // Only ASCII letters are folded, so "PlayerMove" becomes "playermove" and other bytes
            // pass through unchanged.
            lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        // The view carries its own length, so the buffer needs no terminator.
        const auto it =
            table().find(std::string_view(lower, static_cast<std::size_t>(name.size())));
        return it == table().end() ? nullptr : &*it;
    }

    // A game request of a player in the game: refused below its staff level, dropped whole when
    // malformed (nothing was changed before the fields were read).
    static void runRule(Game& game, int slot, const Route& route,
                        const std::vector<QByteArrayView>& fields) {
        // For example, setaccess needs level 4, so a player at level 3 is refused with a notice
        // that names the level needed.
        if (route.access > 0 && game.player(slot)->access < route.access)
            return game.notice(slot, Text(text::NotAuthorized).arg(route.access), colour::Refusal);
        try {
            // Reading a field that is missing or of the wrong kind throws BadMessage out of the
            // handler.
            const MessageReader reader(fields);
            (game.*(route.rule))(slot, Request(reader));
        } catch (const BadMessage&) {
            // A malformed request from an ordinary player is dropped silently.
            if (route.access > 0) // staff are told, so a tool never seems to do nothing
                game.notice(slot, Text(text::MalformedRequest), colour::Refusal);
        }
    }
};

// Runs a game request for an occupied slot, outside onMessage. It returns false for an empty or
// unknown request, for a connection-side request and for an empty slot, and it does not check
// phases.
bool RunGameRequest(Game& game, int slot, const std::vector<QByteArrayView>& fields) {
    const auto* route = fields.empty() ? nullptr : Handlers::find(fields[0]);
    if (!route || !route->second.rule || !game.player(slot))
        return false;
    Handlers::runRule(game, slot, route->second, fields);
    return true;
}

GameServer::GameServer(ServerOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), game_(settings_, db_, clock_, *this) {
    // Plain and TLS connections alike are announced once they are ready for requests.
    connect(&listener_, &QTcpServer::pendingConnectionAvailable, this,
            &GameServer::onNewConnection);
    connect(&saveTimer_, &QTimer::timeout, this, &GameServer::saveAll);
    // Each tick is followed by a flush, so whatever the tick sent goes out on the same tick.
    connect(&worldTimer_, &QTimer::timeout, this, [this] {
        game_.tick();
        flushTouched();
    });
    connect(&reapTimer_, &QTimer::timeout, this, &GameServer::reapIdle);
    connect(&backupTimer_, &QTimer::timeout, this, [this] {
        // The timer fires every minute, but a backup runs only once backupHours have passed. With
        // 6 hours, that is 21,600,000 ms.
        if (nowMs() - lastBackupMs_ < settings_.backupHours * 3600'000LL)
            return;
        // The time is taken before the attempt, so a failed backup waits a full period instead of
        // retrying every minute.
        lastBackupMs_ = nowMs();
        QString why;
        if (backUp(&why).isEmpty())
            qWarning("backup failed: %s", qPrintable(why));
    });
    // fields_ is reused by every message, so splitting rarely allocates.
    fields_.reserve(64);
}

GameServer::~GameServer() {
    // Destruction stops, saves and closes even when shutDown was not called first.
    shutDown();
}

bool GameServer::start(QString* error) {
    // error is optional; when given, it receives the reason.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!InitPasswordHashing())
        return fail(QStringLiteral("libsodium cannot be initialised"));
    // Made once per start from a random base-36 string.
    dummyHash_ = HashPassword(QByteArray::number(rng_.generate64(), 36));
    passwords_ = std::make_unique<PasswordWorker>(this, 32);
    const QDir data(options_.dataDir);
    const QString worldDir = data.filePath(QStringLiteral("world"));
    if (!QDir().mkpath(worldDir))
        return fail(QStringLiteral("cannot create %1").arg(worldDir));
    QString why;
    // The built-in world is installed only when world.txt is missing, so an existing world is left
    // as it is.
    if (!QFile::exists(QDir(worldDir).filePath(QStringLiteral("world.txt"))) &&
        !InstallBuiltinWorld(worldDir, &why))
        return fail(why);
    QString settingsError;
    settings_ = LoadServerSettings(data.filePath(QLatin1String(SettingsFileName)), &settingsError);
    if (!settingsError.isEmpty())
        return fail(settingsError);
    QStringList problems;
    // The world files are loaded first, and the edits stored in the database are then applied on
    // top of them.
    if (!LoadWorld(worldDir, BuiltinCatalogue(), game_.world(), problems))
        return fail(QStringLiteral("the world has mistakes:\n") + problems.join(QLatin1Char('\n')));
    const QString dbPath = data.filePath(QStringLiteral("halvora.db"));
    // Checked before open, which may create the file, so the staff grants can tell a brand-new
    // database apart.
    const bool freshDatabase = !QFile::exists(dbPath);
    if (!db_.open(dbPath, &why))
        return fail(why);
    if (!ApplyWorldEdits(db_.worldEdits(), game_.world(), problems))
        return fail(QStringLiteral("the edits stored in halvora.db do not fit the world:\n") +
                    problems.join(QLatin1Char('\n')));
    bindStaffGrants(freshDatabase);
    game_.begin();
    if (!options_.latencyReport.isEmpty())
        latency_.enable(options_.latencyReport);
    // TLS comes on by either the command-line option or the settings. startTls fills error itself.
    if ((options_.tls || settings_.tls) && !startTls(error))
        return false;
    // Listening comes last, so no connection arrives before the world, the database and the game
    // are ready.
    if (!listener_.listen(options_.listen, options_.port))
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(options_.listen.toString())
                        .arg(options_.port)
                        .arg(listener_.errorString()));
    saveTimer_.start(settings_.saveSeconds * 1000);
    worldTimer_.start(rules::WorldTickMs);
    // Idle connections are checked twice a second.
    reapTimer_.start(500);
    if (settings_.backupHours > 0) {
        // Counting starts now, so the first backup comes backupHours after start, not at once.
        lastBackupMs_ = nowMs();
        backupTimer_.start(60 * 1000);
    }
    return true;
}

quint16 GameServer::port() const {
    return listener_.serverPort();
}
QHostAddress GameServer::address() const {
    return listener_.serverAddress();
}

int GameServer::shutDown() {
    // Counted before anyone leaves, so the count returned is the number who were in the game.
    const int inGame = onlineCount();
    listener_.close();
    saveTimer_.stop();
    worldTimer_.stop();
    reapTimer_.stop();
    backupTimer_.stop();
    if (passwords_)
        passwords_->stop(); // answers still on their way are dropped with the sessions
    // Saving first means the leaveGame calls below have nothing left to write.
    saveAll(); // one transaction for everyone, then each leaves with nothing left to save
    for (Session* s : sessions_)
        if (s->slot)
            leaveGame(*s);
    // A copy: nothing a socket reports while it goes may touch the list being walked.
    const std::set<Session*> all = std::exchange(sessions_, {});
    // Sessions are about to be deleted, so no pointer to them may stay queued. Each one flushes
    // its own output below.
    touched_.clear();
    for (Session* s : all) {
        // Cut so the leaving and gone signals cannot reach back into this object for a session
        // already taken out of the set.
        s->disconnect(this);
        s->flush();
        delete s;
    }
    const Game::PaceRefusals& pace = game_.paceRefusals();
    latency_.write({{QStringLiteral("pace_refused_steps"), pace.steps},
                    {QStringLiteral("pace_refused_crossings"), pace.crossings}});
    // Closed only after every save and every leave is done.
    db_.close();
    return inGame;
}

void GameServer::onNewConnection() {
    // Drains every pending connection in one call.
    while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        // A refused socket is aborted at once and deleted once control is back in the event loop.
        if (!admit(AddressKey(socket->peerAddress()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* s = new Session(
            socket, [this](Session& ses, QByteArrayView m) { onMessage(ses, m); }, this);
        connect(s, &Session::leaving, this, &GameServer::onSessionLeaving);
        connect(s, &Session::gone, this, &GameServer::onSessionGone);
        // Both clocks start now: reapIdle measures login time from openedMs and silence from
        // lastHeardMs.
        s->openedMs = s->lastHeardMs = nowMs();
        s->bytes = TokenBucket(settings_.bytesBurst, settings_.bytesPerSecond);
        sessions_.insert(s);
    }
}

// The per-server and per-address caps come first; a connection over either is refused outright.
bool GameServer::admit(const QString& key) {
    const auto sameAddress =
        std::count_if(sessions_.begin(), sessions_.end(),
                      [&](const Session* s) { return s->addressKey() == key; });
    if (static_cast<int>(sessions_.size()) >= settings_.maxConnections ||
        sameAddress >= settings_.maxPerAddress)
        return false;
    // Connections not logged in may hold only a share of the total, so logged-in players
    // always have room; while that share is full, the address holding most of it gives up its
    // oldest to a newcomer holding fewer, so a few addresses cannot keep the door shut.
    std::map<QString, std::vector<Session*>> waiting;
    std::size_t waitingCount = 0;
    for (Session* s : sessions_)
        if (s->accountId == 0 && !s->closing()) {
            waiting[s->addressKey()].push_back(s);
            ++waitingCount;
        }
    // For example, 200 connections at 25 percent give a share of 50; the share is never below 1.
    const auto share = static_cast<std::size_t>(
        std::max(1, settings_.maxConnections * settings_.loginSharePercent / 100));
    if (waitingCount < share)
        return true;
    const auto most =
        std::max_element(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
            return a.second.size() < b.second.size();
        });
    const auto mine = waiting.find(key);
    const std::size_t held = mine == waiting.end() ? 0 : mine->second.size();
    // The newcomer gets in only if the largest holder has at least two more than its own address.
    // With 5 against 3, the oldest of the 5 is closed; with 5 against 4, the newcomer is refused.
    if (most == waiting.end() || most->second.size() <= held + 1)
        return false;
    Session* oldest = *std::min_element(
        most->second.begin(), most->second.end(),
        [](const Session* a, const Session* b) { return a->openedMs < b->openedMs; });
    oldest->closeSoon();
    return true;
}

// Leaving is the first of two signals; gone follows once the socket is gone.
void GameServer::onSessionLeaving(Session* s) {
    // Out of the world at once and saved; the account stays held until the socket is gone.
    if (s->slot)
        leaveGame(*s);
    // Taken out of touched_ before the flush, so a leaving session is not flushed here.
    std::erase(touched_, s);
    flushTouched();
}

void GameServer::onSessionGone(Session* s) {
    // A session missing from the set was already handled by shutDown, which emptied the set.
    if (!sessions_.erase(s))
        return;
    if (s->slot) // cannot happen: leaving came first; kept for safety
        leaveGame(*s);
    std::erase(touched_, s);
    // Deleted later because the session itself sent the signal being handled.
    s->deleteLater();
    flushTouched();
}

void GameServer::reapIdle() {
    const qint64 now = nowMs();
    // A copy, so the walk holds if sessions_ changes while sessions close.
    const std::vector<Session*> all(sessions_.begin(), sessions_.end());
    for (Session* s : all) {
        if (s->closing())
            continue;
        const qint64 heard = now - s->lastHeardMs;
        // There are four limits: no login within loginSeconds, no message at all within
        // quietLoginSeconds, silence in the game, and silence in the menus. With loginSeconds at
        // 60, a connection still without an account is closed after 60 s.
        if ((s->accountId == 0 && now - s->openedMs > settings_.loginSeconds * 1000LL) ||
            (!s->heard && now - s->openedMs > settings_.quietLoginSeconds * 1000LL) ||
            (s->slot && heard > settings_.silenceSeconds * 1000LL) ||
            (s->accountId && !s->slot && heard > settings_.menuSeconds * 1000LL))
            s->closeSoon();
    }
}

void GameServer::onMessage(Session& s, QByteArrayView message) {
    // Timed from the moment the request's bytes were taken from the socket.
    const qint64 arrived = s.readStartedNs;
    const qint64 arrivedCpu = s.readStartedCpuNs;
    // Set before the rate check, so even dropped messages keep a connection from being reaped as
    // silent.
    s.lastHeardMs = nowMs();
    s.heard = true;
    // Every message counts, an empty one too: terminators alone are not free to handle.
    if (!s.requests.take(nowMs())) {
        // A flood: drop requests; a client that keeps flooding is let go.
        if (++s.dropped == 1 && s.slot)
            game_.notice(s.slot, Text(text::TooFast), colour::Refusal);
        // More than 500 drops in a row closes the connection.
        if (s.dropped > 500)
            s.closeSoon();
        // The notice above may have queued output.
        flushTouched();
        return;
    }
    s.dropped = 0;
    // An empty message has used up its token and does nothing else.
    if (message.isEmpty())
        return;
    SplitFields(message, fields_);
    const auto* it = fields_.empty() ? nullptr : Handlers::find(fields_[0]);
    if (!it)
        return;
    const Phase phase = it->second.phase;
    // Account requests need a logged-in account that is not in the game, and game requests need a
    // slot. A request in the wrong phase is ignored without an answer.
    if ((phase == Phase::Account && (s.accountId == 0 || s.slot != 0)) ||
        (phase == Phase::Game && s.slot == 0))
        return;
    // Game routes pass the staff check in runRule; connection-side routes have no staff level.
    if (it->second.rule) {
        Handlers::runRule(game_, s.slot, it->second, fields_);
    } else {
        try {
            const MessageReader reader(fields_);
            (this->*(it->second.fn))(s, Request(reader));
        } catch (const BadMessage&) {
            // Malformed: dropped whole; nothing was changed before the fields were read.
        }
    }
    // Read before the flush empties touched_. Only requests that sent something are timed.
    const bool broadcast = !touched_.empty();
    flushTouched();
    // Four request kinds are timed, converted from nanoseconds to microseconds for wall and thread
    // CPU time.
    if (latency_.enabled() && broadcast &&
        (it->first == "playermove" || it->first == "saymsg" || it->first == "attack" ||
         it->first == "cast"))
        latency_.add((SteadyNanos() - arrived) / 1000,
                     (LatencyLog::ThreadCpuNanos() - arrivedCpu) / 1000);
}

void GameServer::send(Session& s, const QByteArray& framed) {
    // Output to a closing session is thrown away.
    if (s.closing())
        return;
    s.send(framed);
    // touched_ holds each session once, found by a linear search, so a flush reaches each session
    // once.
    if (std::find(touched_.begin(), touched_.end(), &s) == touched_.end())
        touched_.push_back(&s);
}

void GameServer::flushTouched() {
    // Swapped out first, so anything queued during a flush lands in a fresh list.
    const std::vector<Session*> batch = std::exchange(touched_, {});
    for (Session* s : batch)
        s->flush();
}

void GameServer::alert(Session& s, std::string_view text) {
    send(s, MessageBuilder(out::AlertMsg)
                .text(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())))
                .take());
}

qint64 ServerClock::epochSeconds() const {
    return QDateTime::currentSecsSinceEpoch();
}

void GameServer::send(int slot, const QByteArray& framed) {
    // Slots run from 1 to PlayerCapacity; out-of-range or empty slots are ignored.
    if (slot >= 1 && slot <= PlayerCapacity)
        if (Session* s = bySlot_[static_cast<std::size_t>(slot)])
            send(*s, framed);
}

void GameServer::close(int slot) {
    if (slot >= 1 && slot <= PlayerCapacity)
        if (Session* s = bySlot_[static_cast<std::size_t>(slot)])
            s->closeSoon();
}

// Every open session of the account gets the message before it is closed.
void GameServer::closeAccount(qint64 accountId, const QByteArray& framed) {
    for (Session* other : sessions_)
        if (other->accountId == accountId && !other->closing()) {
            send(*other, framed);
            other->closeSoon();
        }
}

// The highest level among the account's sessions in the menus. Sessions in the game are skipped,
// and an account with none gives 0.
int GameServer::menuLevel(qint64 accountId) const {
    int level = 0;
    for (const Session* other : sessions_)
        if (other->accountId == accountId && !other->slot)
            level = std::max(level, other->accountAccess);
    return level;
}

// Updates every session of the account, in the game or not. It does not change the level the game
// was given at enterGame.
void GameServer::setAccountLevel(qint64 accountId, int level) {
    for (Session* other : sessions_)
        if (other->accountId == accountId)
            other->accountAccess = level;
}

void GameServer::enterGame(Session& s, Character ch) {
    // 0 means no slot is free.
    const int slot = game_.freeSlot();
    if (!slot)
        return alert(s, text::ServerFull);
    // A few addresses cannot fill the world.
    int fromAddress = 0;
    // Free slots are null, so only players in the game from the same address are counted.
    for (const Session* o : bySlot_)
        if (o && o->addressKey() == s.addressKey())
            ++fromAddress;
    if (fromAddress >= settings_.maxPlayersPerAddress)
        return alert(s, text::TooManyFromAddress);
    // The slot is mapped before the game is told, so anything the game sends on entry reaches this
    // session through send(slot).
    s.slot = slot;
    bySlot_[static_cast<std::size_t>(slot)] = &s;
    game_.enterGame(slot, std::move(ch), s.accountAccess);
}

void GameServer::leaveGame(Session& s) {
    // The game is told while the slot still maps to this session, so messages sent as the player
    // leaves can still reach it.
    game_.leaveGame(s.slot);
    bySlot_[static_cast<std::size_t>(s.slot)] = nullptr;
    s.slot = 0;
}

} // namespace halvora::server
