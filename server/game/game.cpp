// The game's core: slots, saving, sending to a map or everyone, day and night.
#include "game.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "rules.h"

namespace halvora::server {

Character NewCharacter(const World& world, const QString& name, int sex, int classIndex) {
    const ClassRecord& cls = world.classes[static_cast<std::size_t>(classIndex)];
    Character c;
    c.name = name;
    c.classIndex = classIndex;
    c.sex = sex;
    c.sprite = sex == 0 ? cls.MaleSprite : cls.FemaleSprite;
    c.str = cls.Str;
    c.def = cls.Def;
    c.speed = cls.Speed;
    c.magi = cls.Magi;
    c.hp = cls.HP;
    c.mp = cls.MP;
    c.sp = cls.SP;
    c.map = world.startMap;
    c.x = world.startX;
    c.y = world.startY;
    // Slot 0 of the inventory is never filled: starter items go into slots 1, 2, 3… in list order,
    // and any past InventorySize are skipped, so three starter items fill slots 1 to 3 with
    // durability 0.
    int inv = 1;
    for (const StarterItem& it : world.starterItems)
        if (inv <= InventorySize)
            c.inventory[static_cast<std::size_t>(inv++)] = {static_cast<std::int16_t>(it.item),
                                                            it.value, 0};
    return c;
}

Game::Game(const ServerSettings& settings, Database& db, Clock& clock, Outbox& out)
    : settings_(settings), db_(db), clock_(clock), out_(out) {}

// The first day's end is measured from now on the steady clock, so a dayMinutes of 30 puts it
// 1,800,000 ms ahead; the maps' NPCs and items exist before any player can enter.
void Game::begin() {
    motd_ = db_.value(QStringLiteral("motd")).value_or(QString());
    for (const auto& [number, map] : world_.maps)
        spawnMapContents(number);
    dayEndsMs_ = nowMs() + settings_.dayMinutes * 60'000LL;
}

// worldTick runs on every call, but day and night flip only once the deadline has passed, because
// dayNightTick moves dayEndsMs_ a whole period ahead.
void Game::tick() {
    worldTick();
    if (nowMs() >= dayEndsMs_)
        dayNightTick();
}

// Slots run from 1 to PlayerCapacity, and 0 means none, so a return of 0 tells the caller the
// world is full.
int Game::freeSlot() const {
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (!players_[static_cast<std::size_t>(i)])
            return i;
    return 0;
}

int Game::onlineCount() const {
    int n = 0;
    for (int s = 1; s <= PlayerCapacity; ++s)
        n += players_[static_cast<std::size_t>(s)] ? 1 : 0;
    return n;
}

bool Game::characterInGame(qint64 characterId) const {
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (const OnlinePlayer* o = player(i); o && o->ch.id == characterId)
            return true;
    return false;
}

// Any slot outside 1..PlayerCapacity, including 0, gives null, so a partner or invitedBy of 0 can
// be passed in and simply finds nobody.
OnlinePlayer* Game::player(int slot) {
    return slot >= 1 && slot <= PlayerCapacity ? players_[static_cast<std::size_t>(slot)].get()
                                               : nullptr;
}
const OnlinePlayer* Game::player(int slot) const {
    return slot >= 1 && slot <= PlayerCapacity ? players_[static_cast<std::size_t>(slot)].get()
                                               : nullptr;
}

// The stored copy of what lives only in memory while a player is online.
void Game::stampForSaving(OnlinePlayer& p) const {
    // A player-killer mark is kept in steady milliseconds, but it is stored as epoch seconds
    // rounded up: 1,500 ms left becomes now plus 2 s, and a mark that has run out is stored as 0.
    const qint64 left = p.pkUntil - nowMs();
    p.ch.pkUntil = left > 0 ? clock_.epochSeconds() + (left + 999) / 1000 : 0;
    p.ch.playedSeconds = playedSeconds(p);
}

qint64 Game::playedSeconds(const OnlinePlayer& p) const {
    // Whole seconds are truncated, so a visit of 2,999 ms adds 2 seconds to playedBefore.
    return p.playedBefore + (nowMs() - p.enteredMs) / 1000;
}

// Every dirty character is stamped and written in one database call; the dirty flags are cleared
// only when that call succeeds, so after a failure the next save tries the same players again.
void Game::saveAll() {
    std::vector<const Character*> dirty;
    for (int s = 1; s <= PlayerCapacity; ++s)
        if (OnlinePlayer* p = player(s); p && p->dirty) {
            stampForSaving(*p);
            dirty.push_back(&p->ch);
        }
    if (dirty.empty())
        return;
    if (db_.saveCharacters(dirty)) {
        for (int s = 1; s <= PlayerCapacity; ++s)
            if (OnlinePlayer* p = player(s))
                p->dirty = false;
    } else {
        qWarning("saving players failed: %s", qPrintable(db_.lastError()));
    }
}

// Does nothing for an empty slot or an unchanged character, and on failure it keeps the dirty flag
// so a later saveAll still writes it.
void Game::savePlayer(int slot) {
    OnlinePlayer* p = player(slot);
    if (!p || !p->dirty)
        return;
    stampForSaving(*p);
    if (db_.saveCharacters({&p->ch}))
        p->dirty = false;
    else
        qWarning("saving %s failed: %s", qPrintable(p->ch.name), qPrintable(db_.lastError()));
}

// A map with no live entry has no one to reach; exceptSlot defaults to 0, which matches no real
// slot, so by default everyone on the map, the sender included, gets the message.
void Game::sendToMap(int map, const QByteArray& framed, int exceptSlot) {
    const auto it = liveMaps_.find(map);
    if (it == liveMaps_.end())
        return;
    for (int slot : it->second.players)
        if (slot != exceptSlot && player(slot))
            send(slot, framed);
}

void Game::sendToAll(const QByteArray& framed, int exceptSlot) {
    for (int s = 1; s <= PlayerCapacity; ++s)
        if (player(s) && s != exceptSlot)
            send(s, framed);
}

// Sends the bytes of the text unchanged and does not check that the slot holds a player, whereas
// notice below sends only to an occupied slot.
void Game::alert(int slot, std::string_view text) {
    send(slot, MessageBuilder(out::AlertMsg)
                   .text(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())))
                   .take());
}

void Game::notice(int slot, const QString& text, int colour) {
    if (player(slot))
        send(slot, MessageBuilder(out::PlayerMsg).text(text).num(colour).take());
}

} // namespace halvora::server
