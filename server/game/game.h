#pragma once
// The game: the world's live state and every rule, from entering to the editors. It knows no
// connection: a request comes with the player's slot, the time from a Clock, and what is to be
// sent goes to an Outbox by slot.
#include "character.h"
#include "database.h"
#include "game_ports.h"
#include "move_pacer.h"
#include "request.h"
#include "settings.h"
#include "token_bucket.h"
#include "world.h"
#include <QRandomGenerator>
#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace halvora::server {

struct OnlinePlayer {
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
    TokenBucket chat{5, 1};           // a few lines at once are fine; a steady stream is not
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

// A new character of the class, at the start with the starter items; the class must exist.
Character NewCharacter(const World& world, const QString& name, int sex, int classIndex);

class Game {
public:
    Game(const ServerSettings& settings, Database& db, Clock& clock, Outbox& out);

    World& world() { return world_; }
    const World& world() const { return world_; }
    // Once the world is loaded and the database open: the stored message of the day, the maps'
    // contents, the first day.
    void begin();
    // The world timer: NPCs, respawns, regeneration, marks wearing off, day and night.
    void tick();
    // Everyone in the game whose character changed, in one transaction.
    void saveAll();

    // A free player slot, 0 when the world is full.
    int freeSlot() const;
    // Puts the character in the free slot and starts its first map.
    void enterGame(int slot, Character ch, int access);
    // Out of the world, saved; everyone is told.
    void leaveGame(int slot);
    int onlineCount() const;
    bool accountInGame(qint64 accountId) const;
    bool characterInGame(qint64 characterId) const;
    OnlinePlayer* player(int slot);
    const OnlinePlayer* player(int slot) const;
    // A chat line to the player.
    void notice(int slot, const QString& text, int colour);
    int timeOfDay() const { return timeOfDay_; }
    // Steps and map crossings refused for coming too soon; those onto a taken tile are not
    // counted, so an honest client's figure stays 0.
    struct PaceRefusals {
        qint64 steps = 0, crossings = 0;
    };
    const PaceRefusals& paceRefusals() const { return paceRefusals_; }

private:
    friend struct Handlers;
    qint64 nowMs() const { return clock_.nowMs(); }
    void send(int slot, const QByteArray& framed) { out_.send(slot, framed); }
    void sendToMap(int map, const QByteArray& framed, int exceptSlot = 0);
    void sendToAll(const QByteArray& framed, int exceptSlot = 0);
    void alert(int slot, std::string_view text);
    void worldTick();

    // Entering, leaving and moving between maps (handlers_map.cpp).
    void beginMapTransfer(int slot, int map, int x, int y);
    void onNeedMap(int self, const Request& r);
    void onPlayerMove(int self, const Request& r);
    void onPlayerDir(int self, const Request& r);
    void onRequestNewMap(int self, const Request& r);
    void afterStep(int slot);
    // Counts a step of that duration; false (and one more in `refused`) if it comes too soon.
    bool spendMoveTime(OnlinePlayer& p, qint64 duration, qint64& refused);
    bool tileFreeForPlayer(int map, int x, int y, int exceptSlot) const;
    QByteArray playerData(int slot) const;
    void sendVitals(int slot);
    void savePlayer(int slot);
    void stampForSaving(OnlinePlayer& p) const;
    qint64 playedSeconds(const OnlinePlayer& p) const;

    // Chat and social (handlers_chat.cpp).
    void onSay(int self, const Request& r);
    void onEmote(int self, const Request& r);
    void onBroadcast(int self, const Request& r);
    void onGlobal(int self, const Request& r);
    void onAdminMsg(int self, const Request& r);
    void onPlayerMsg(int self, const Request& r);
    void onWhosOnline(int self, const Request& r);
    void onPlayerInfo(int self, const Request& r);
    void onParty(int self, const Request& r);
    void onJoinParty(int self, const Request& r);
    void onLeaveParty(int self, const Request& r);
    void onGmTime(int self, const Request& r);
    bool chatAllowed(int slot);
    int findOnline(const QString& name) const;
    void endParty(int slot);

    // The world (handlers_world.cpp).
    void onMapGetItem(int self, const Request& r);
    void onSearch(int self, const Request& r);
    void onPlayersHpMp(int self, const Request& r);
    void onGetStats(int self, const Request& r);
    void onUseItem(int self, const Request& r);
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
    void onAttack(int self, const Request& r);
    bool ready(int self); // in the game, alive and not between maps; a notice otherwise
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
    void onMapDropItem(int self, const Request& r);
    void onSpells(int self, const Request& r);
    void onCast(int self, const Request& r);
    void onUseStatPoint(int self, const Request& r);
    void onTrade(int self, const Request& r);
    void onTradeRequest(int self, const Request& r);
    void onFixItem(int self, const Request& r);
    void onInnSleep(int self, const Request& r);
    void takeOff(OnlinePlayer& p, int invSlot);
    int countItem(const OnlinePlayer& p, int item) const;
    void takeItem(int slot, int item, int amount);
    // Drops and pick-ups share a budget; false, with a notice the first time, when it is spent.
    bool itemMoveAllowed(int slot);

    // Staff tools (handlers_staff.cpp); the access level of each is in the request table.
    void onRequestLocation(int self, const Request& r);
    void onWarpMeTo(int self, const Request& r);
    void onWarpToMe(int self, const Request& r);
    void onWarpTo(int self, const Request& r);
    void onKick(int self, const Request& r);
    void onKillThePlayer(int self, const Request& r);
    void onBan(int self, const Request& r);
    void onBanList(int self, const Request& r);
    void onBanDestroy(int self, const Request& r);
    void onSetSprite(int self, const Request& r);
    void onSetAccess(int self, const Request& r);
    void onMapRespawn(int self, const Request& r);
    void onSetMotd(int self, const Request& r);
    void onMapReport(int self, const Request& r);
    void onReportMap(int self, const Request& r);
    void staffReply(int slot, const QString& text);
    bool mapReady(int slot); // false, with a notice, while the player waits for a map
    bool warpPlayer(int slot, int map, int x, int y);
    void resendMap(int map);
    void showMotd(int slot);

    // Editors (handlers_editor.cpp).
    void onRequestEditItem(int self, const Request& r);
    void onRequestEditNpc(int self, const Request& r);
    void onRequestEditShop(int self, const Request& r);
    void onRequestEditSpell(int self, const Request& r);
    void onRequestEditMap(int self, const Request& r);
    void onEditItem(int self, const Request& r);
    void onEditNpc(int self, const Request& r);
    void onEditShop(int self, const Request& r);
    void onEditSpell(int self, const Request& r);
    void onSaveItem(int self, const Request& r);
    void onSaveNpc(int self, const Request& r);
    void onSaveShop(int self, const Request& r);
    void onSaveSpell(int self, const Request& r);
    void onMapData(int self, const Request& r);
    bool storeEdit(int slot, const QString& kind, int number, const QByteArray& fields);

    LiveMap& live(int map) { return liveMaps_[map]; }

    const ServerSettings& settings_;
    Database& db_;
    Clock& clock_;
    Outbox& out_;
    World world_;
    std::array<std::unique_ptr<OnlinePlayer>, PlayerCapacity + 1> players_;
    std::map<int, LiveMap> liveMaps_;
    int timeOfDay_ = 0;    // 0 day, 1 night
    qint64 dayEndsMs_ = 0; // when day turns to night or back
    int ticks_ = 0;        // of the world timer
    PaceRefusals paceRefusals_;
    QRandomGenerator rng_{QRandomGenerator::securelySeeded()};
    QString motd_;
};

} // namespace halvora::server
