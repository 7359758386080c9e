#pragma once
// The game server: accepts connections, keeps who is online and where, and answers every
// request. One thread; every request is handled to completion before the next.
#include "character.h"
#include "database.h"
#include "latency.h"
#include "listener.h"
#include "move_pacer.h"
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

struct OnlinePlayer {
    Session* session = nullptr;
    Character ch;
    int access = 0;
    int maxHp = 0, maxMp = 0, maxSp = 0;
    bool awaitingMap = false;  // "checkformap" sent, "needmap" not yet answered
    bool enteredWorld = false; // "ingame" sent
    bool echoTime = false;     // the next "GmTime" is the client's echo after a map
    MovePacer pace;            // when the next step may come
    int partner = 0;           // slot of the party partner
    int invitedBy = 0;         // slot that invited this player to a party
    bool dirty = false;
    // Fighting, shops and marks (the game rules).
    qint64 lastActionMs = -1'000'000; // last attack or cast, for the shared cool-down
    qint64 pkUntil = 0;               // marked as a player-killer until then
    int shop = 0;                     // shop whose window was opened on this map
    qint64 enteredMs = 0;             // when this visit to the game began
    qint64 playedBefore = 0;          // seconds in the game before this visit
    TokenBucket itemMoves{5, 5};      // drops and pick-ups: each is a synced write
    bool itemMovesTold = false;       // the player was told the budget is spent
    // The map editor was sent and no map has come since: its clicks on empty tiles are not
    // answered with "nothing special".
    bool mapEditorOpen = false;
};

struct LiveNpc {
    int num = 0; // 0: slot empty
    int x = 0, y = 0, dir = DirDown;
    // Fighting.
    int hp = 0;
    int target = 0;          // player slot it fights, 0 none
    qint64 nextBlowMs = 0;   // earliest next attack
    qint64 nextStepMs = 0;   // earliest next chasing step
    qint64 respawnAtMs = -1; // while the slot is empty after a death
};

// What changes on a map while the server runs.
struct LiveMap {
    std::array<MapItemSlot, MapItemCapacity + 1> items{};
    std::array<LiveNpc, MapNpcCapacity + 1> npcs{};
    std::array<qint64, MapTileCount> itemRespawnAt{};     // for item tiles
    std::array<qint64, MapTileCount> doorOpenUntil{};     // for key tiles; 0 closed
    std::vector<int> players;                             // slots on the map
    std::array<qint64, MapItemCapacity + 1> itemGoneAt{}; // dropped items vanish; 0 never
};

class GameServer : public QObject {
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
    void saveAll();

    // The certificate's SHA-256 fingerprint when the server speaks TLS, else empty.
    QString tlsFingerprint() const { return tlsFingerprint_; }
    // A copy of the database into backups/ now, keeping the newest backup_keep; its path.
    QString backUp(QString* error);

    const World& world() const { return world_; }
    int onlineCount() const;
    // Connections held, handshakes in flight included.
    int connectionCount() const { return int(sessions_.size()) + listener_.handshakes(); }

private:
    friend struct Handlers;
    using Fn = void (GameServer::*)(Session&, const Request&);

    void onNewConnection();
    // Whether a connection from the address may come in; may close a waiting one for it.
    bool admit(const QString& addressKey);
    void onMessage(Session& s, QByteArrayView message);
    void onSessionLeaving(Session* s);
    void onSessionGone(Session* s);
    // Lets go of connections that never log in or fall silent.
    void reapIdle();
    qint64 nowMs() const { return clock_.elapsed(); }

    // Sending.
    void send(Session& s, const QByteArray& framed);
    void sendToMap(int map, const QByteArray& framed, int exceptSlot = 0);
    void sendToAll(const QByteArray& framed, int exceptSlot = 0);
    void alert(Session& s, std::string_view text);
    void notice(int slot, const QString& text, int colour);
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

    // Entering, leaving and moving between maps (handlers_map.cpp).
    void enterGame(Session& s, Character ch);
    void leaveGame(int slot);
    void beginMapTransfer(int slot, int map, int x, int y);
    void onNeedMap(Session& s, const Request& r);
    void onPlayerMove(Session& s, const Request& r);
    void onPlayerDir(Session& s, const Request& r);
    void onRequestNewMap(Session& s, const Request& r);
    void afterStep(int slot);
    // Counts a step of that duration; false if it comes too soon.
    bool spendMoveTime(OnlinePlayer& p, qint64 duration);
    bool tileFreeForPlayer(int map, int x, int y, int exceptSlot) const;
    QByteArray playerData(int slot) const;
    void sendVitals(int slot);
    void savePlayer(int slot);
    void stampForSaving(OnlinePlayer& p) const;
    qint64 playedSeconds(const OnlinePlayer& p) const;

    // Chat and social (handlers_chat.cpp).
    void onSay(Session& s, const Request& r);
    void onEmote(Session& s, const Request& r);
    void onBroadcast(Session& s, const Request& r);
    void onGlobal(Session& s, const Request& r);
    void onAdminMsg(Session& s, const Request& r);
    void onPlayerMsg(Session& s, const Request& r);
    void onWhosOnline(Session& s, const Request& r);
    void onPlayerInfo(Session& s, const Request& r);
    void onParty(Session& s, const Request& r);
    void onJoinParty(Session& s, const Request& r);
    void onLeaveParty(Session& s, const Request& r);
    void onGmTime(Session& s, const Request& r);
    bool chatAllowed(int slot);
    int findOnline(const QString& name) const;
    void endParty(int slot);

    // The world (handlers_world.cpp).
    void onMapGetItem(Session& s, const Request& r);
    void onSearch(Session& s, const Request& r);
    void onPlayersHpMp(Session& s, const Request& r);
    void onGetStats(Session& s, const Request& r);
    void onUseItem(Session& s, const Request& r);
    void worldTick();
    void dayNightTick();
    void spawnMapContents(int map);
    void spawnNpc(int map, int npcSlot);
    void respawnItems(int map, qint64 now);
    bool tileFreeForNpc(int map, int x, int y) const;
    bool doorOpen(int map, int x, int y) const;
    void openDoor(int map, int x, int y);
    int giveItem(OnlinePlayer& p, int item, int value, int durability);
    QByteArray mapItemMessage(int map) const;
    QByteArray mapNpcMessage(int map) const;

    // Combat (handlers_combat.cpp).
    void onAttack(Session& s, const Request& r);
    bool ready(Session& s); // in the game, alive and not between maps; a notice otherwise
    void npcTick(int map, LiveMap& lm, qint64 now);
    bool mayHurt(int attacker, int victim, bool tell);
    void hurtPlayer(int victim, int damage, int attacker, int npcNum);
    void hurtNpc(int map, int npcSlot, int damage, int attacker);
    void killPlayer(int victim, int attacker, int npcNum);
    void gainExp(int slot, qint64 exp);
    void wearOut(int slot, bool weapon);
    int npcFaced(const OnlinePlayer& p, int reach, int* playerSlot);
    void refreshMaxVitals(int slot);
    void sendStats(int slot);
    void sendInvSlot(int slot, int invSlot);
    void sendWorn(int slot);
    int dropOnMap(int map, int x, int y, int item, int value, int durability, bool expires);
    bool isPlayerKiller(int slot) const;
    void markAttacker(int attacker, int victim);
    void leftMap(int slot, int map);

    // Items, spells, training, shops and inns (handlers_items.cpp, handlers_spells.cpp,
    // handlers_shop.cpp).
    void onMapDropItem(Session& s, const Request& r);
    void onSpells(Session& s, const Request& r);
    void onCast(Session& s, const Request& r);
    void onUseStatPoint(Session& s, const Request& r);
    void onTrade(Session& s, const Request& r);
    void onTradeRequest(Session& s, const Request& r);
    void onFixItem(Session& s, const Request& r);
    void onInnSleep(Session& s, const Request& r);
    void takeOff(OnlinePlayer& p, int invSlot);
    int countItem(const OnlinePlayer& p, int item) const;
    void takeItem(int slot, int item, int amount);
    // Drops and pick-ups share a budget; false, with a notice the first time, when it is spent.
    bool itemMoveAllowed(int slot);

    OnlinePlayer* player(int slot);
    const OnlinePlayer* player(int slot) const;
    LiveMap& live(int map) { return liveMaps_[map]; }

    ServerOptions options_;
    ServerSettings settings_;
    Database db_;
    World world_;
    Listener listener_;
    std::set<Session*> sessions_;
    std::array<std::unique_ptr<OnlinePlayer>, PlayerCapacity + 1> players_;
    std::map<int, LiveMap> liveMaps_;
    std::vector<Session*> touched_;
    QElapsedTimer clock_;
    QTimer saveTimer_, worldTimer_, dayTimer_, reapTimer_;
    QTimer backupTimer_;
    qint64 lastBackupMs_ = 0;
    QString tlsFingerprint_;
    bool startTls(QString* error);
    int timeOfDay_ = 0; // 0 day, 1 night
    int ticks_ = 0;     // of the world timer
    QRandomGenerator rng_{QRandomGenerator::securelySeeded()};
    LatencyLog latency_;
    std::vector<QByteArrayView> fields_; // reused for every request

private:
    // Staff tools (handlers_staff.cpp); the access level of each is in the request table.
    void onRequestLocation(Session& s, const Request& r);
    void onWarpMeTo(Session& s, const Request& r);
    void onWarpToMe(Session& s, const Request& r);
    void onWarpTo(Session& s, const Request& r);
    void onKick(Session& s, const Request& r);
    void onKillThePlayer(Session& s, const Request& r);
    void onBan(Session& s, const Request& r);
    void onBanList(Session& s, const Request& r);
    void onBanDestroy(Session& s, const Request& r);
    void onSetSprite(Session& s, const Request& r);
    void onSetAccess(Session& s, const Request& r);
    void onMapRespawn(Session& s, const Request& r);
    void onSetMotd(Session& s, const Request& r);
    void onMapReport(Session& s, const Request& r);
    void onReportMap(Session& s, const Request& r);
    void staffReply(int slot, const QString& text);
    bool mapReady(int slot); // false, with a notice, while the player waits for a map
    bool warpPlayer(int slot, int map, int x, int y);
    void resendMap(int map);
    void showMotd(int slot);
    QString motd_;

    // Editors (handlers_editor.cpp).
    void onRequestEditItem(Session& s, const Request& r);
    void onRequestEditNpc(Session& s, const Request& r);
    void onRequestEditShop(Session& s, const Request& r);
    void onRequestEditSpell(Session& s, const Request& r);
    void onRequestEditMap(Session& s, const Request& r);
    void onEditItem(Session& s, const Request& r);
    void onEditNpc(Session& s, const Request& r);
    void onEditShop(Session& s, const Request& r);
    void onEditSpell(Session& s, const Request& r);
    void onSaveItem(Session& s, const Request& r);
    void onSaveNpc(Session& s, const Request& r);
    void onSaveShop(Session& s, const Request& r);
    void onSaveSpell(Session& s, const Request& r);
    void onMapData(Session& s, const Request& r);
    bool storeEdit(int slot, const QString& kind, int number, const QByteArray& fields);

private:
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
