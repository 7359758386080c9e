// Staff tools: location, warps, kick and ban, sprites and access levels, respawn, the message of
// the day and the map report. The request table holds the lowest level of each; here each
// checks what it acts on and answers with a line saying what it did.
#include "game_server.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "session.h"
#include <QDateTime>

namespace halvora::server {

namespace {

// Falls back to "?" as the name when the map number has no record, and still shows the number.
QString MapName(const World& w, int map) {
    const MapRecord* m = w.map(map);
    return Text(text::MapAndNumber).arg(m ? m->Name.trimmed() : QStringLiteral("?")).arg(map);
}

// MaxMotd limits the text read in onSetMotd. MotdKey is the stored key that the text is saved
// under.
constexpr int MaxMotd = 200;
const auto MotdKey = QStringLiteral("motd");

} // namespace

// Every staff answer uses the StaffReply colour, which keeps it apart from refusals, which use
// Refusal.
void GameServer::staffReply(int slot, const QString& text) {
    notice(slot, text, colour::StaffReply);
}

// Returns true unless the player is still waiting for a map. Warps and respawn check this before
// moving anyone.
bool GameServer::mapReady(int slot) {
    if (!player(slot)->awaitingMap)
        return true;
    notice(slot, Text(text::WaitForMap), colour::Refusal);
    return false;
}

void GameServer::showMotd(int slot) {
    // An empty message of the day shows nothing.
    if (!motd_.isEmpty())
        notice(slot, Text(text::MessageOfTheDay).arg(motd_), colour::Global);
}

// Puts the player on the free tile nearest to (x, y) of the map and sends them the map.
bool GameServer::warpPlayer(int slot, int map, int x, int y) {
    // Fails without moving anyone when the map has no record. Out-of-range coordinates are clamped
    // onto the map first.
    const MapRecord* m = world_.map(map);
    if (!m)
        return false;
    x = std::clamp(x, 0, MapColumns - 1);
    y = std::clamp(y, 0, MapRows - 1);
    // Searches outward in square rings. Ring 0 is (x, y) itself, and ring r keeps only the offsets
    // whose larger coordinate distance is exactly r. For r = 2 that is 16 of the 25 offsets
    // visited.
    for (int r = 0; r < MapColumns; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const int tx = x + dx, ty = y + dy;
                if (!tileFreeForPlayer(map, tx, ty, slot))
                    continue;
                const int a = m->tile(tx, ty).Attribute;
                // A warp, kill or key tile is never chosen, even when it is free.
                if (a == TileWarp || a == TileKill || a == TileKey)
                    continue;
                // At most one transfer starts. The first free tile in ring order wins, and false
                // means no ring had one.
                beginMapTransfer(slot, map, tx, ty);
                return true;
            }
    return false;
}

// Everyone on the map gets it again, standing where they stood or on the nearest free tile.
void GameServer::resendMap(int map) {
    // The list is taken by value before any transfer starts, so the loop covers the players
    // present at the start.
    const std::vector<int> on = live(map).players;
    for (int slot : on)
        if (OnlinePlayer* p = player(slot))
            if (!warpPlayer(slot, map, p->ch.x, p->ch.y))
                beginMapTransfer(slot, map, p->ch.x, p->ch.y);
}

void GameServer::onRequestLocation(Session& s, const Request&) {
    const OnlinePlayer& p = *player(s.slot);
    staffReply(s.slot, Text(text::YouAreAt).arg(MapName(world_, p.ch.map)).arg(p.ch.x).arg(p.ch.y));
}

// The target's current map and position are used, so the caster lands on the nearest free tile to
// them.
void GameServer::onWarpMeTo(Session& s, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    if (!mapReady(s.slot))
        return;
    const int target = findOnline(name);
    if (!target)
        return notice(s.slot, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
    if (target == s.slot)
        return notice(s.slot, Text(text::WarpToYourself), colour::Refusal);
    const Character& t = player(target)->ch;
    if (!warpPlayer(s.slot, t.map, t.x, t.y))
        return notice(s.slot, Text(text::NoFreeTileNear).arg(t.name), colour::Refusal);
    // The reply reads the caster's map and position after warpPlayer has returned.
    const Character& me = player(s.slot)->ch;
    staffReply(s.slot,
               Text(text::YouWarpedTo).arg(t.name, MapName(world_, me.map)).arg(me.x).arg(me.y));
}

void GameServer::onWarpToMe(Session& s, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    if (!mapReady(s.slot))
        return;
    const int target = findOnline(name);
    if (!target)
        return notice(s.slot, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
    if (target == s.slot)
        return notice(s.slot, Text(text::AlreadyHere), colour::Refusal);
    const Character& me = player(s.slot)->ch;
    // Here the target is the one moved, to the free tile nearest the caster, and the target is
    // told who moved them.
    if (!warpPlayer(target, me.map, me.x, me.y))
        return notice(s.slot, Text(text::NoFreeTileNearYou), colour::Refusal);
    const Character& t = player(target)->ch;
    notice(target, Text(text::WarpedYou).arg(me.name), colour::StaffReply);
    staffReply(s.slot,
               Text(text::YouWarpedToYou).arg(t.name, MapName(world_, t.map)).arg(t.x).arg(t.y));
}

void GameServer::onWarpTo(Session& s, const Request& r) {
    // Any int is accepted here, and the map's existence is checked afterwards. The caster keeps
    // their x and y on the new map as the spot to search from.
    const int map = r.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!mapReady(s.slot))
        return;
    if (!world_.map(map))
        return notice(s.slot, Text(text::NoSuchMap).arg(map), colour::Refusal);
    const Character& me = player(s.slot)->ch;
    if (!warpPlayer(s.slot, map, me.x, me.y))
        return notice(s.slot, Text(text::NoFreeTileOn).arg(MapName(world_, map)), colour::Refusal);
    staffReply(s.slot, Text(text::YouWarpedToMap).arg(MapName(world_, map)).arg(me.x).arg(me.y));
}

void GameServer::onKick(Session& s, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    const int target = findOnline(name);
    if (!target)
        return notice(s.slot, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
    OnlinePlayer& t = *player(target);
    const OnlinePlayer& me = *player(s.slot);
    if (target == s.slot)
        return notice(s.slot, Text(text::KickYourself), colour::Refusal);
    // Only a strictly higher access level is refused, so staff of equal level can kick each other.
    if (t.access > me.access)
        return notice(s.slot, Text(text::AboveYourLevel).arg(t.ch.name), colour::Refusal);
    // The name is copied before the session is told to close.
    const QString kicked = t.ch.name;
    alert(*t.session, Text(text::KickedBy).arg(me.ch.name).toStdString());
    t.session->closeSoon();
    sendToAll(MessageBuilder(out::GlobalMsg)
                  .text(Text(text::WasKicked).arg(kicked, me.ch.name))
                  .num(colour::Global)
                  .take(),
              target);
    staffReply(s.slot, Text(text::YouKicked).arg(kicked));
}

void GameServer::onKillThePlayer(Session& s, const Request& r) {
    const QString name = r.text(1, 64).trimmed(); // the client keeps the blank after "/kill"
    const int target = findOnline(name);
    if (!target)
        return notice(s.slot, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
    OnlinePlayer& t = *player(target);
    const OnlinePlayer& me = *player(s.slot);
    // Staff may strike themselves down. The level check applies only to others, and equal levels
    // pass.
    if (target != s.slot && t.access > me.access)
        return notice(s.slot, Text(text::AboveYourLevel).arg(t.ch.name), colour::Refusal);
    const QString killed = t.ch.name;
    notice(target, Text(text::StruckDownBy).arg(me.ch.name), colour::Hurt);
    killPlayer(target, 0, 0);
    staffReply(s.slot, Text(text::YouStruckDown).arg(killed));
}

void GameServer::onBan(Session& s, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    const OnlinePlayer& me = *player(s.slot);
    const int target = findOnline(name);
    // The account is looked up in storage, so offline characters can be banned too.
    std::optional<Account> account = db_.accountOfCharacter(name);
    if (!account)
        return notice(s.slot, Text(text::NoSuchPlayer).arg(Who(name)), colour::Refusal);
    // The comparison is by account, so a staff member cannot ban another character of their own
    // account either.
    if (account->id == s.accountId)
        return notice(s.slot, Text(text::BanYourself), colour::Refusal);
    // An online character's current access counts. Otherwise the level is derived from the
    // account.
    const int level = target ? player(target)->access : accessFor(account->id, account->access);
    const QString character = target ? player(target)->ch.name : name;
    if (level > me.access)
        return notice(s.slot, Text(text::AboveYourLevel).arg(character), colour::Refusal);
    // The ban is stored before anyone is disconnected. A storage failure stops here with every
    // connection left open.
    if (!db_.addBan(account->id, character, me.ch.name))
        return notice(s.slot, Text(text::StorageFailed), colour::Refusal);
    // Every connection of the account goes, in the game or still in the menus.
    for (Session* other : sessions_)
        if (other->accountId == account->id && !other->closing()) {
            // Sessions already closing are skipped, so none of them gets a second alert.
            alert(*other, Text(text::BannedBy).arg(me.ch.name).toStdString());
            other->closeSoon();
        }
    sendToAll(MessageBuilder(out::GlobalMsg)
                  .text(Text(text::WasBanned).arg(character, me.ch.name))
                  .num(colour::Global)
                  .take(),
              target);
    staffReply(s.slot, Text(text::YouBanned).arg(character, account->name));
}

void GameServer::onBanList(Session& s, const Request&) {
    const auto bans = db_.bans();
    if (bans.empty())
        return staffReply(s.slot, Text(text::BanListEmpty));
    // The count comes first, then one line per ban with its time shown in UTC.
    staffReply(s.slot, Text(text::BanListHead).arg(bans.size()));
    for (const auto& b : bans)
        staffReply(s.slot, Text(text::BanListLine)
                               .arg(b.character, b.account, b.by,
                                    QDateTime::fromSecsSinceEpoch(b.when).toUTC().toString(
                                        QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))));
}

void GameServer::onBanDestroy(Session& s, const Request&) {
    const int removed = db_.clearBans();
    // A negative count means storage failed, and nothing is reported as cleared.
    if (removed < 0)
        return notice(s.slot, Text(text::StorageFailed), colour::Refusal);
    // The plural suffix is empty only for exactly one. A count of 0 or 3 gets "s".
    staffReply(s.slot, Text(text::BansCleared).arg(removed).arg(removed == 1 ? "" : "s"));
}

void GameServer::onSetSprite(Session& s, const Request& r) {
    const int sprite =
        r.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // A sprite must lie in 0..32767 and have a name in the built-in catalogue. Any other number is
    // refused before anything changes.
    if (sprite < 0 || sprite > 32767 || BuiltinCatalogue().name(ArtKind::Sprite, sprite).isEmpty())
        return notice(s.slot, Text(text::NoSuchSprite).arg(sprite), colour::Refusal);
    OnlinePlayer& p = *player(s.slot);
    p.ch.sprite = sprite;
    p.dirty = true;
    // The new sprite is sent to everyone, not only to the map.
    sendToAll(playerData(s.slot));
    staffReply(s.slot, Text(text::SpriteNow).arg(sprite));
}

void GameServer::onSetAccess(Session& s, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    const int level = r.number(2, 0, 255);
    const OnlinePlayer& me = *player(s.slot);
    // Nobody can grant a level above their own. Granting equal to their own is allowed.
    if (level > me.access)
        return notice(s.slot, Text(text::LevelAboveYours).arg(me.access), colour::Refusal);
    const int target = findOnline(name);
    const std::optional<Account> account = db_.accountOfCharacter(name);
    if (!account)
        return notice(s.slot, Text(text::NoSuchPlayer).arg(Who(name)), colour::Refusal);
    const QString character = target ? player(target)->ch.name : name;
    // The level belongs to the account: what any of its connections holds now counts, in the
    // menu or on another of its characters.
    int current = accessFor(account->id, account->access);
    // The target's level is the highest among the stored level, the level of any character of that
    // account in the game, and the level of any of its sessions still in the menus.
    for (const Session* other : sessions_)
        if (other->accountId == account->id)
            current =
                std::max(current, other->slot ? player(other->slot)->access : other->accountAccess);
    if (current > me.access)
        return notice(s.slot, Text(text::AboveYourLevel).arg(character), colour::Refusal);
    // Nothing in memory changes unless the new level is stored first.
    if (!db_.setAccess(account->id, level))
        return notice(s.slot, Text(text::StorageFailed), colour::Refusal);
    for (Session* other : sessions_) {
        if (other->accountId != account->id)
            continue;
        // Menu sessions get the new level too, so it holds when they enter the game.
        other->accountAccess = level;
        if (!other->slot)
            continue;
        player(other->slot)->access = level;
        sendToAll(playerData(other->slot));
        if (other->slot != s.slot)
            notice(other->slot, Text(text::SetYourLevel).arg(me.ch.name).arg(level),
                   colour::StaffReply);
    }
    QString line = Text(text::LevelNow).arg(character).arg(level);
    // accessFor can give the account a different level from the one stored. For example, a stored
    // 1 that accessFor turns into 3 adds a note saying 3 applies.
    if (const int fixed = accessFor(account->id, level); fixed != level)
        line += Text(text::SettingsGiveLevel).arg(fixed);
    staffReply(s.slot, line);
}

void GameServer::onMapRespawn(Session& s, const Request&) {
    if (!mapReady(s.slot))
        return;
    const int map = player(s.slot)->ch.map;
    // The map is refilled first, then everyone on it is sent the map again, so they see the
    // respawned contents.
    spawnMapContents(map);
    resendMap(map);
    staffReply(s.slot, Text(text::YouRespawned).arg(MapName(world_, map)));
}

void GameServer::onSetMotd(Session& s, const Request& r) {
    const QString motd = r.text(1, MaxMotd).trimmed();
    // motd_ changes only once the text is stored. Empty text clears the message of the day.
    if (!db_.setValue(MotdKey, motd))
        return notice(s.slot, Text(text::StorageFailed), colour::Refusal);
    motd_ = motd;
    staffReply(s.slot, motd.isEmpty() ? Text(text::MotdCleared) : Text(text::MotdNow).arg(motd));
}

void GameServer::onMapReport(Session& s, const Request&) {
    // The empty MapReport message is sent before the text lines.
    send(s, MessageBuilder(out::MapReport).take());
    QStringList entries;
    for (const auto& [number, m] : world_.maps) {
        const auto it = liveMaps_.find(number);
        // A map with no live entry counts as having 0 players, and the "here" part is left out.
        const auto n = it == liveMaps_.end() ? 0 : it->second.players.size();
        entries << Text(text::ReportLine)
                       .arg(number)
                       .arg(m.Name.trimmed())
                       .arg(n ? Text(text::ReportHere).arg(n) : QString());
    }
    staffReply(s.slot, Text(text::ReportHead).arg(world_.maps.size()));
    // The entries go eight to a line. Twenty maps give lines of 8, 8 and 4.
    for (qsizetype i = 0; i < entries.size(); i += 8)
        staffReply(s.slot, entries.mid(i, 8).join(QStringLiteral(", ")));
}

void GameServer::onReportMap(Session& s, const Request& r) {
    const int map = r.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Only the map's existence is checked before its number is sent back.
    if (!world_.map(map))
        return notice(s.slot, Text(text::NoSuchMap).arg(map), colour::Refusal);
    send(s, MessageBuilder(out::ReportMap).num(map).take());
}

} // namespace halvora::server
