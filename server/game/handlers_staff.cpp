// Staff tools: location, warps, kick and ban, sprites and access levels, respawn, the message of
// the day and the map report. The request table holds the lowest level of each; here each
// checks what it acts on and answers with a line saying what it did.
#include "game.h"
#include "net/message_builder.h"
#include "protocol.h"
#include <QDateTime>

namespace halvora::server {

namespace {

// Builds the name-and-number label used in staff replies; when the number has no map record the
// name part becomes ?, so map 7 without a record reads as ? (map 7). The stored name is trimmed of
// surrounding blanks first.
QString MapName(const World& w, int map) {
    const MapRecord* m = w.map(map);
    return Text(text::MapAndNumber).arg(m ? m->Name.trimmed() : QStringLiteral("?")).arg(map);
}

// The length cap given to r.text when a new message of the day is read; trimming happens after
// that cap.
constexpr int MaxMotd = 200;
// The key under which db_.setValue keeps the message of the day, apart from motd_, the copy held
// in memory.
const auto MotdKey = QStringLiteral("motd");

} // namespace

// Every success line of the staff handlers goes through here in the StaffReply colour, while
// refusals call notice with colour::Refusal directly.
void Game::staffReply(int slot, const QString& text) {
    notice(slot, text, colour::StaffReply);
}

// Returns true at once unless the player is still marked awaitingMap; otherwise it tells them to
// wait and returns false, so warp and respawn handlers stop before starting anything for them.
bool Game::mapReady(int slot) {
    if (!player(slot)->awaitingMap)
        return true;
    notice(slot, Text(text::WaitForMap), colour::Refusal);
    return false;
}

// Sends nothing while motd_ is empty, so a message cleared through onSetMotd simply stops being
// shown.
void Game::showMotd(int slot) {
    if (!motd_.isEmpty())
        notice(slot, Text(text::MessageOfTheDay).arg(motd_), colour::Global);
}

// Puts the player on the free tile nearest to (x, y) of the map and sends them the map.
bool Game::warpPlayer(int slot, int map, int x, int y) {
    const MapRecord* m = world_.map(map);
    // An unknown map number returns false before anything is touched, and each caller turns that
    // into its own refusal.
    if (!m)
        return false;
    // Coordinates beyond the map are pulled to the nearest edge, so a request for column 500
    // starts its search on the last column.
    x = std::clamp(x, 0, MapColumns - 1);
    y = std::clamp(y, 0, MapRows - 1);
    // Tries square rings of growing radius around (x, y): r = 0 is the tile itself, r = 1 the
    // eight tiles around it, r = 2 the next sixteen, up to radius MapColumns - 1.
    for (int r = 0; r < MapColumns; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // Keeps only offsets on the ring's border, since inner ones were tried at a
                // smaller r; for r = 2 the loops visit 25 offsets and keep 16.
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const int tx = x + dx, ty = y + dy;
                if (!tileFreeForPlayer(map, tx, ty, slot))
                    continue;
                // Warp, kill and key tiles are passed over, so arriving does not at once set off
                // what such a tile does.
                const int a = m->tile(tx, ty).Attribute;
                if (a == TileWarp || a == TileKill || a == TileKey)
                    continue;
                // The first acceptable tile wins, scanning each ring row by row from the top and
                // left to right; the transfer itself is left to beginMapTransfer.
                beginMapTransfer(slot, map, tx, ty);
                return true;
            }
    return false;
}

// Everyone on the map gets it again, standing where they stood or on the nearest free tile.
void Game::resendMap(int map) {
    // Copies the list of players on the map, so the loop does not depend on changes
    // beginMapTransfer may make to live(map).players.
    const std::vector<int> on = live(map).players;
    for (int slot : on)
        if (OnlinePlayer* p = player(slot))
            if (!warpPlayer(slot, map, p->ch.x, p->ch.y))
                beginMapTransfer(slot, map, p->ch.x, p->ch.y);
}

void Game::onRequestLocation(int self, const Request&) {
    const OnlinePlayer& p = *player(self);
    staffReply(self, Text(text::YouAreAt).arg(MapName(world_, p.ch.map)).arg(p.ch.x).arg(p.ch.y));
}

void Game::onWarpMeTo(int self, const Request& r) {
    // Read up to 64 characters and trimmed, so stray blanks around the name do not spoil the
    // lookup.
    const QString name = r.text(1, 64).trimmed();
    if (!mapReady(self))
        return;
    // findOnline gives 0 when nobody of that name is online, and Who turns an empty name into
    // Nobody for the refusal.
    const int target = findOnline(name);
    if (!target)
        return notice(self, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
    if (target == self)
        return notice(self, Text(text::WarpToYourself), colour::Refusal);
    const Character& t = player(target)->ch;
    // Aims at the target's own tile; since that tile is taken, the caller normally lands on a free
    // one next to it.
    if (!warpPlayer(self, t.map, t.x, t.y))
        return notice(self, Text(text::NoFreeTileNear).arg(t.name), colour::Refusal);
    // Read after the warp, so the reply names the tile the caller landed on, not the one asked
    // for.
    const Character& me = player(self)->ch;
    staffReply(self,
               Text(text::YouWarpedTo).arg(t.name, MapName(world_, me.map)).arg(me.x).arg(me.y));
}

void Game::onWarpToMe(int self, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    if (!mapReady(self))
        return;
    const int target = findOnline(name);
    if (!target)
        return notice(self, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
    if (target == self)
        return notice(self, Text(text::AlreadyHere), colour::Refusal);
    const Character& me = player(self)->ch;
    // Here the target moves, searching from the caller's tile; on failure the target stays where
    // they were.
    if (!warpPlayer(target, me.map, me.x, me.y))
        return notice(self, Text(text::NoFreeTileNearYou), colour::Refusal);
    const Character& t = player(target)->ch;
    notice(target, Text(text::WarpedYou).arg(me.name), colour::StaffReply);
    staffReply(self,
               Text(text::YouWarpedToYou).arg(t.name, MapName(world_, t.map)).arg(t.x).arg(t.y));
}

void Game::onWarpTo(int self, const Request& r) {
    // Any int is accepted here; world_.map below decides whether the number names a map.
    const int map = r.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!mapReady(self))
        return;
    if (!world_.map(map))
        return notice(self, Text(text::NoSuchMap).arg(map), colour::Refusal);
    const Character& me = player(self)->ch;
    // Keeps the caller's current column and row on the new map, or the nearest free tile if that
    // one is taken.
    if (!warpPlayer(self, map, me.x, me.y))
        return notice(self, Text(text::NoFreeTileOn).arg(MapName(world_, map)), colour::Refusal);
    staffReply(self, Text(text::YouWarpedToMap).arg(MapName(world_, map)).arg(me.x).arg(me.y));
}

void Game::onKick(int self, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    const int target = findOnline(name);
    if (!target)
        return notice(self, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
    OnlinePlayer& t = *player(target);
    const OnlinePlayer& me = *player(self);
    if (target == self)
        return notice(self, Text(text::KickYourself), colour::Refusal);
    // Only a strictly higher level refuses, so staff may kick others of their own level.
    if (t.access > me.access)
        return notice(self, Text(text::AboveYourLevel).arg(t.ch.name), colour::Refusal);
    // The name is copied before out_.close, and the lines after it use that copy.
    const QString kicked = t.ch.name;
    // The alert is queued before the connection is closed, so the player is told why they were
    // dropped.
    alert(target, Text(text::KickedBy).arg(me.ch.name).toStdString());
    out_.close(target);
    sendToAll(MessageBuilder(out::GlobalMsg)
                  .text(Text(text::WasKicked).arg(kicked, me.ch.name))
                  .num(colour::Global)
                  .take(),
              target);
    staffReply(self, Text(text::YouKicked).arg(kicked));
}

void Game::onKillThePlayer(int self, const Request& r) {
    const QString name = r.text(1, 64).trimmed(); // the client keeps the blank after "/kill"
    const int target = findOnline(name);
    if (!target)
        return notice(self, Text(text::NotOnline).arg(Who(name)), colour::Refusal);
    OnlinePlayer& t = *player(target);
    const OnlinePlayer& me = *player(self);
    // Unlike a kick, striking yourself down is allowed, and the level check is skipped in that
    // case.
    if (target != self && t.access > me.access)
        return notice(self, Text(text::AboveYourLevel).arg(t.ch.name), colour::Refusal);
    const QString killed = t.ch.name;
    notice(target, Text(text::StruckDownBy).arg(me.ch.name), colour::Hurt);
    killPlayer(target, 0, 0);
    staffReply(self, Text(text::YouStruckDown).arg(killed));
}

void Game::onBan(int self, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    const OnlinePlayer& me = *player(self);
    // Works for offline characters too: the account comes from the database by character name, and
    // target stays 0 when the character is not in the game.
    const int target = findOnline(name);
    std::optional<Account> account = db_.accountOfCharacter(name);
    if (!account)
        return notice(self, Text(text::NoSuchPlayer).arg(Who(name)), colour::Refusal);
    // Compared by account, so banning another character of one's own account is refused as well.
    if (account->id == me.ch.accountId)
        return notice(self, Text(text::BanYourself), colour::Refusal);
    // An online target's live access counts; for an offline one, the level out_.grantedLevel
    // derives from the stored access counts.
    const int level =
        target ? player(target)->access : out_.grantedLevel(account->id, account->access);
    // The online character's stored name is used when there is one, otherwise the name as typed.
    const QString character = target ? player(target)->ch.name : name;
    if (level > me.access)
        return notice(self, Text(text::AboveYourLevel).arg(character), colour::Refusal);
    // The ban is stored before anyone is disconnected, so a storage failure drops nobody.
    if (!db_.addBan(account->id, character, me.ch.name))
        return notice(self, Text(text::StorageFailed), colour::Refusal);
    // Every connection of the account goes, in the game or still in the menus.
    out_.closeAccount(account->id,
                      MessageBuilder(out::AlertMsg)
                          .text(QByteArrayView(Text(text::BannedBy).arg(me.ch.name).toUtf8()))
                          .take());
    sendToAll(MessageBuilder(out::GlobalMsg)
                  .text(Text(text::WasBanned).arg(character, me.ch.name))
                  .num(colour::Global)
                  .take(),
              target);
    staffReply(self, Text(text::YouBanned).arg(character, account->name));
}

void Game::onBanList(int self, const Request&) {
    const auto bans = db_.bans();
    if (bans.empty())
        return staffReply(self, Text(text::BanListEmpty));
    staffReply(self, Text(text::BanListHead).arg(bans.size()));
    // One staff line per ban after the header, each time shown in UTC as year-month-day
    // hours:minutes.
    for (const auto& b : bans)
        staffReply(self, Text(text::BanListLine)
                             .arg(b.character, b.account, b.by,
                                  QDateTime::fromSecsSinceEpoch(b.when).toUTC().toString(
                                      QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))));
}

void Game::onBanDestroy(int self, const Request&) {
    // clearBans gives the number of bans removed, or a negative value when storage failed.
    const int removed = db_.clearBans();
    if (removed < 0)
        return notice(self, Text(text::StorageFailed), colour::Refusal);
    // The second argument supplies the plural: 1 reads 1 ban lifted, 3 reads 3 bans lifted.
    staffReply(self, Text(text::BansCleared).arg(removed).arg(removed == 1 ? "" : "s"));
}

void Game::onSetSprite(int self, const Request& r) {
    const int sprite =
        r.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Values below 0 or above 32767 are refused before the catalogue is asked, so -1 and 40000
    // fail at once; inside that range the sprite must have a name in BuiltinCatalogue, so a gap in
    // the catalogue fails too.
    if (sprite < 0 || sprite > 32767 || BuiltinCatalogue().name(ArtKind::Sprite, sprite).isEmpty())
        return notice(self, Text(text::NoSuchSprite).arg(sprite), colour::Refusal);
    OnlinePlayer& p = *player(self);
    p.ch.sprite = sprite;
    p.dirty = true;
    // The new look reaches every client through the player's data message.
    sendToAll(playerData(self));
    staffReply(self, Text(text::SpriteNow).arg(sprite));
}

void Game::onSetAccess(int self, const Request& r) {
    const QString name = r.text(1, 64).trimmed();
    // Read within 0 to 255; a level above the caller's own is refused before any lookup.
    const int level = r.number(2, 0, 255);
    const OnlinePlayer& me = *player(self);
    if (level > me.access)
        return notice(self, Text(text::LevelAboveYours).arg(me.access), colour::Refusal);
    const int target = findOnline(name);
    const std::optional<Account> account = db_.accountOfCharacter(name);
    if (!account)
        return notice(self, Text(text::NoSuchPlayer).arg(Who(name)), colour::Refusal);
    const QString character = target ? player(target)->ch.name : name;
    // The level belongs to the account: what any of its connections holds now counts, in the
    // menu or on another of its characters.
    int current =
        std::max(out_.grantedLevel(account->id, account->access), out_.menuLevel(account->id));
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (const OnlinePlayer* o = player(i); o && o->ch.accountId == account->id)
            current = std::max(current, o->access);
    if (current > me.access)
        return notice(self, Text(text::AboveYourLevel).arg(character), colour::Refusal);
    // Stored first, so on failure no live level has changed.
    if (!db_.setAccess(account->id, level))
        return notice(self, Text(text::StorageFailed), colour::Refusal);
    out_.setAccountLevel(account->id, level);
    // Every online character of the account gets the new level and is broadcast; each one other
    // than the caller is also told who set it.
    for (int i = 1; i <= PlayerCapacity; ++i) {
        OnlinePlayer* o = player(i);
        if (!o || o->ch.accountId != account->id)
            continue;
        o->access = level;
        sendToAll(playerData(i));
        if (i != self)
            notice(i, Text(text::SetYourLevel).arg(me.ch.name).arg(level), colour::StaffReply);
    }
    QString line = Text(text::LevelNow).arg(character).arg(level);
    // grantedLevel is asked about the new level; when the settings turn it into another, say 1 set
    // and 4 granted, the reply adds that the account gets 4 at its next login.
    if (const int fixed = out_.grantedLevel(account->id, level); fixed != level)
        line += Text(text::SettingsGiveLevel).arg(fixed);
    staffReply(self, line);
}

void Game::onMapRespawn(int self, const Request&) {
    if (!mapReady(self))
        return;
    const int map = player(self)->ch.map;
    // Contents are reset first and the map resent afterwards, so everyone on it receives the new
    // NPCs and items.
    spawnMapContents(map);
    resendMap(map);
    staffReply(self, Text(text::YouRespawned).arg(MapName(world_, map)));
}

void Game::onSetMotd(int self, const Request& r) {
    // An empty text after trimming clears the message.
    const QString motd = r.text(1, MaxMotd).trimmed();
    // Stored before motd_ changes, so on a storage failure the old message stays in force.
    if (!db_.setValue(MotdKey, motd))
        return notice(self, Text(text::StorageFailed), colour::Refusal);
    motd_ = motd;
    staffReply(self, motd.isEmpty() ? Text(text::MotdCleared) : Text(text::MotdNow).arg(motd));
}

void Game::onMapReport(int self, const Request&) {
    // A bare MapReport message goes out before the lines of the report.
    send(self, MessageBuilder(out::MapReport).take());
    QStringList entries;
    for (const auto& [number, m] : world_.maps) {
        const auto it = liveMaps_.find(number);
        // A map with no live entry counts 0 players, and 0 leaves the players-here part out, so
        // one map reads 3 Town (2 here) while another reads 4 Cave.
        const auto n = it == liveMaps_.end() ? 0 : it->second.players.size();
        entries << Text(text::ReportLine)
                       .arg(number)
                       .arg(m.Name.trimmed())
                       .arg(n ? Text(text::ReportHere).arg(n) : QString());
    }
    staffReply(self, Text(text::ReportHead).arg(world_.maps.size()));
    // Eight entries to a line: 20 maps give lines of 8, 8 and 4.
    for (qsizetype i = 0; i < entries.size(); i += 8)
        staffReply(self, entries.mid(i, 8).join(QStringLiteral(", ")));
}

void Game::onReportMap(int self, const Request& r) {
    const int map = r.number(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Only an existing map number is answered, with a ReportMap message carrying that number.
    if (!world_.map(map))
        return notice(self, Text(text::NoSuchMap).arg(map), colour::Refusal);
    send(self, MessageBuilder(out::ReportMap).num(map).take());
}

} // namespace halvora::server
