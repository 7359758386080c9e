// Entering and leaving the game, the map transfer, and movement.
#include "game.h"
#include "net/map_wire.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "rules.h"

namespace halvora::server {

// Builds one PlayerData record: slot, name, sprite, map, x, y, direction, access and a 1/0
// player-killer flag. Both the filled and the empty form carry the same number of fields, so a
// receiver can read either the same way.
QByteArray Game::playerData(int slot) const {
    const OnlinePlayer* p = player(slot);
    MessageBuilder b(out::PlayerData);
    b.num(slot);
    // An unoccupied slot yields an empty name and seven zeros. Map 0 in that record is what lets
    // clients drop the slot after leaveGame.
    if (!p)
        return b.text(QByteArrayView()).num(0).num(0).num(0).num(0).num(0).num(0).num(0).take();
    return b.text(p->ch.name)
        .num(p->ch.sprite)
        .num(p->ch.map)
        .num(p->ch.x)
        .num(p->ch.y)
        .num(p->ch.dir)
        .num(p->access)
        .num(isPlayerKiller(slot) ? 1 : 0)
        .take();
}

// Each of the three vital messages carries the maximum first and the current value second.
void Game::sendVitals(int slot) {
    OnlinePlayer* p = player(slot);
    if (!p)
        return;
    send(slot, MessageBuilder(out::PlayerHp).num(p->maxHp).num(p->ch.hp).take());
    send(slot, MessageBuilder(out::PlayerMp).num(p->maxMp).num(p->ch.mp).take());
    send(slot, MessageBuilder(out::PlayerSp).num(p->maxSp).num(p->ch.sp).take());
}

// The tile is refused when the map or coordinates are invalid, when it is blocked, or when it is a
// key tile whose door is shut. After that it is refused if another player in exceptSlot's place
// stands on it, or if any in-use NPC does. Passing exceptSlot 0 counts every player, because
// enterGame never fills slot 0.
bool Game::tileFreeForPlayer(int map, int x, int y, int exceptSlot) const {
    const MapRecord* m = world_.map(map);
    if (!m || !MapRecord::InBounds(x, y))
        return false;
    const int a = m->tile(x, y).Attribute;
    if (a == TileBlocked || (a == TileKey && !doorOpen(map, x, y)))
        return false;
    // A map with no live state has nobody on it, so the terrain checks alone decide.
    const auto it = liveMaps_.find(map);
    if (it == liveMaps_.end())
        return true;
    for (int s : it->second.players)
        if (const OnlinePlayer* o = player(s); o && s != exceptSlot && o->ch.x == x && o->ch.y == y)
            return false;
    // An NPC entry with num 0 is an empty place in the live list and does not block.
    for (const LiveNpc& n : it->second.npcs)
        if (n.num && n.x == x && n.y == y)
            return false;
    return true;
}

void Game::enterGame(int slot, Character ch, int access) {
    // Slot 0 and a slot that is already taken are both ignored, so a second login cannot overwrite
    // a live player.
    if (!slot || players_[static_cast<std::size_t>(slot)])
        return;
    auto p = std::make_unique<OnlinePlayer>();
    p->access = access;
    // An out-of-range class index falls back to the first or last class, so the max-vital rules
    // always have a record to read.
    const std::size_t ci =
        static_cast<std::size_t>(std::clamp(ch.classIndex, 0, int(world_.classes.size()) - 1));
    const ClassRecord& cls = world_.classes[ci];
    p->maxHp = rules::MaxHp(ch, cls);
    p->maxMp = rules::MaxMp(ch, cls);
    p->maxSp = rules::MaxSp(ch, cls);
    // A dead or unset character comes back at full health. With maxHp 40, hp 0 becomes 40 and hp
    // 55 is cut to 40.
    ch.hp = ch.hp <= 0 ? p->maxHp : std::min(ch.hp, p->maxHp);
    ch.mp = std::clamp(ch.mp, 0, p->maxMp);
    ch.sp = std::clamp(ch.sp, 0, p->maxSp);
    // A player-killer mark keeps running out while its owner is away.
    if (const qint64 left = ch.pkUntil - clock_.epochSeconds(); left > 0)
        p->pkUntil = nowMs() + std::min<qint64>(left * 1000, rules::PlayerKillerMs);
    // A position that no longer fits the world puts the character back at the start.
    const MapRecord* m = world_.map(ch.map);
    if (!m || !Standable(*m, ch.x, ch.y)) {
        ch.map = world_.startMap;
        ch.x = world_.startX;
        ch.y = world_.startY;
    }
    // Someone else may stand there: take the nearest free tile.
    auto freeNear = [&](int& x, int& y) {
        for (int r = 0; r < MapColumns; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (tileFreeForPlayer(ch.map, x + dx, y + dy, 0) &&
                        world_.map(ch.map)->tile(x + dx, y + dy).Attribute != TileWarp &&
                        world_.map(ch.map)->tile(x + dx, y + dy).Attribute != TileKill) {
                        x += dx;
                        y += dy;
                        return;
                    }
    };
    freeNear(ch.x, ch.y);
    ch.dir = std::clamp(ch.dir, 0, 3);
    p->ch = std::move(ch);
    p->enteredMs = nowMs();
    p->playedBefore = ch.playedSeconds;
    // From here the player is stored and `me` refers to the stored object. `ch` must not be read
    // for the rest of the method.
    players_[static_cast<std::size_t>(slot)] = std::move(p);
    OnlinePlayer& me = *player(slot);

    // Order matters to the client: login confirmation, class table, item, NPC, shop and spell
    // definitions, inventory, worn gear, vitals and stats, then the map handshake.
    send(slot, MessageBuilder(out::LoginOk).num(slot).take());
    MessageBuilder classes(out::ClassesData);
    // The leading number is the highest class index (size minus one), not the count.
    classes.num(static_cast<long long>(world_.classes.size()) - 1);
    for (const ClassRecord& c : world_.classes)
        classes.trimmed(c.Name.trimmed())
            .num(c.HP)
            .num(c.MP)
            .num(c.SP)
            .num(c.Str)
            .num(c.Def)
            .num(c.Speed)
            .num(c.Magi);
    send(slot, classes.take());
    // Only named definitions are sent, so their indices 1..Capacity are sent as they are and the
    // gaps are left out.
    for (int i = 1; i <= ItemCapacity; ++i)
        if (const ItemRecord& it = world_.items[static_cast<std::size_t>(i)]; !it.Name.isBlank())
            send(slot, MessageBuilder(out::UpdateItem)
                           .num(i)
                           .trimmed(it.Name.trimmed())
                           .num(it.Pic)
                           .num(it.Kind)
                           .num(it.BonusStat)
                           .num(it.BonusAmount)
                           .take());
    for (int i = 1; i <= NpcCapacity; ++i)
        if (const NpcRecord& n = world_.npcs[static_cast<std::size_t>(i)]; !n.Name.isBlank())
            send(slot, MessageBuilder(out::UpdateNpc)
                           .num(i)
                           .trimmed(n.Name.trimmed())
                           .num(n.Sprite)
                           .take());
    for (int i = 1; i <= ShopCapacity; ++i)
        if (const ShopRecord& sh = world_.shops[static_cast<std::size_t>(i)]; !sh.Name.isBlank())
            send(slot, MessageBuilder(out::UpdateShop).num(i).trimmed(sh.Name.trimmed()).take());
    for (int i = 1; i <= SpellCapacity; ++i)
        if (const SpellRecord& sp = world_.spells[static_cast<std::size_t>(i)]; !sp.Name.isBlank())
            send(slot, MessageBuilder(out::UpdateSpell).num(i).trimmed(sp.Name.trimmed()).take());
    MessageBuilder inv(out::PlayerInv);
    // Inventory slots are 1-based. Each one sends item number, value and durability.
    for (int i = 1; i <= InventorySize; ++i) {
        const InventorySlot& it = me.ch.inventory[static_cast<std::size_t>(i)];
        inv.num(it.ItemNum).num(it.Value).num(it.Durability);
    }
    send(slot, inv.take());
    MessageBuilder worn(out::PlayerWornEq);
    for (int w : me.ch.worn)
        worn.num(w);
    send(slot, worn.take());
    sendVitals(slot);
    send(slot, MessageBuilder(out::PlayerStats)
                   .num(me.ch.str)
                   .num(me.ch.def)
                   .num(me.ch.speed)
                   .num(me.ch.magi)
                   .take());
    // enteredWorld is still false here, so beginMapTransfer treats this as a map change and
    // announces the newcomer to everyone.
    beginMapTransfer(slot, me.ch.map, me.ch.x, me.ch.y);
    const QString joined = Text(text::HasEntered).arg(me.ch.name);
    // The arrival notice goes to every other player, not to the newcomer.
    sendToAll(MessageBuilder(out::PlayerMsg).text(joined).num(colour::Arrival).take(), slot);
}

void Game::leaveGame(int slot) {
    OnlinePlayer* p = player(slot);
    if (!p)
        return;
    // Party and pending invitations are cleared first, so no other player keeps a reference to a
    // slot that is about to be emptied.
    endParty(slot);
    for (int s = 1; s <= PlayerCapacity; ++s)
        if (OnlinePlayer* o = player(s); o && o->invitedBy == slot)
            o->invitedBy = 0;
    std::erase(live(p->ch.map).players, slot);
    // The dirty flag makes sure savePlayer writes the play time accumulated this session.
    if (playedSeconds(*p) != p->ch.playedSeconds)
        p->dirty = true; // the time spent in the game is kept
    savePlayer(slot);
    // The name is copied before the reset, because `p` no longer points at a player afterwards.
    const QString name = p->ch.name;
    players_[static_cast<std::size_t>(slot)].reset();
    // An empty name and map 0 hide the slot on every client.
    sendToAll(playerData(slot));
    sendToAll(MessageBuilder(out::PlayerMsg)
                  .text(Text(text::HasLeft).arg(name))
                  .num(colour::Arrival)
                  .take());
}

// `changed` covers a new map or the first entry into the world. `moved` also covers a new tile on
// the same map. The player is taken off the current map's live list and pushed onto the target's,
// so a same-map call leaves exactly one entry. awaitingMap blocks the movement handlers until
// onNeedMap answers.
void Game::beginMapTransfer(int slot, int map, int x, int y) {
    OnlinePlayer* p = player(slot);
    const MapRecord* m = world_.map(map);
    if (!p || !m)
        return;
    const bool changed = p->ch.map != map || !p->enteredWorld;
    const bool moved = changed || p->ch.x != x || p->ch.y != y;
    // leftMap runs only when the map really differs, not when the current map is resent.
    if (p->ch.map != map)
        leftMap(slot, p->ch.map);
    std::erase(live(p->ch.map).players, slot);
    p->mapEditorOpen = false; // a map arriving closes the editor
    p->ch.map = map;
    p->ch.x = x;
    p->ch.y = y;
    live(map).players.push_back(slot);
    p->awaitingMap = true;
    p->dirty = true; // saved with the next periodic batch
    // The client compares the revision with its own copy and answers through onNeedMap with "yes"
    // (send the map) or "no".
    send(slot, MessageBuilder(out::CheckForMap).num(map).num(m->Revision).take());
    // Only a real move concerns the other maps; a refused request concerns nobody else.
    if (changed)
        sendToAll(playerData(slot), slot);
    else if (moved)
        sendToMap(map, playerData(slot), slot);
}

// The pace limiter decides whether the step fits. Each refusal is counted in the caller's chosen
// counter.
bool Game::spendMoveTime(OnlinePlayer& p, qint64 duration, qint64& refused) {
    if (p.pace.allow(nowMs(), duration))
        return true;
    ++refused;
    return false;
}

void Game::onNeedMap(int self, const Request& r) {
    const QString answer = r.text(1, 8).toLower();
    OnlinePlayer* p = player(self);
    // Only an expected, well-formed answer is served. Answers arriving after the map is done, or
    // other replies, are dropped.
    if (!p->awaitingMap || (answer != QLatin1String("yes") && answer != QLatin1String("no")))
        return;
    const int map = p->ch.map;
    if (answer == QLatin1String("yes")) {
        MessageBuilder b(out::MapData);
        b.num(map);
        EncodeMapFields(b, *world_.map(map));
        send(self, b.take());
    }
    // Items, NPCs and MapDone are sent whether or not the map layout itself was sent.
    send(self, mapItemMessage(map));
    send(self, mapNpcMessage(map));
    send(self, MessageBuilder(out::MapDone).take());
    p->awaitingMap = false;
    p->echoTime = true;
    // The list includes the player itself, so the client also receives its own record on this map.
    for (int other : live(map).players)
        send(self, playerData(other));
    // Tile index i is column i % MapColumns and row i / MapColumns. On a map N columns wide, index
    // 2N+3 is (3,2).
    for (int i = 0; i < MapTileCount; ++i)
        if (doorOpen(map, i % MapColumns, i / MapColumns))
            send(self,
                 MessageBuilder(out::MapKey).num(i % MapColumns).num(i / MapColumns).num(1).take());
    // Runs once per login. Later map changes skip the welcome and the message of the day.
    if (!p->enteredWorld) {
        p->enteredWorld = true;
        send(self, MessageBuilder(out::InGame).take());
        notice(self, Text(text::Welcome).arg(p->ch.name), colour::Arrival);
        showMotd(self);
    }
}

void Game::onPlayerMove(int self, const Request& r) {
    // The direction is clamped to 0..3 and the mode to 1..2 before use.
    const int dir = r.number(1, 0, 3);
    const int mode = r.number(2, 1, 2);
    OnlinePlayer& p = *player(self);
    if (p.awaitingMap)
        return;
    const auto step = StepOf(dir);
    const int tx = p.ch.x + step.dx, ty = p.ch.y + step.dy;
    // Movement time: steps may come no faster than the client's own animation allows.
    const int factor = rules::MoveFactor(p.ch, world_);
    // Running is granted only when requested, when max stamina is at least 15 and when current
    // stamina reaches RunMinSp. Otherwise the step is timed and reported as walking.
    const bool running = mode == MoveRunning && p.maxSp >= 15 && p.ch.sp >= rules::RunMinSp;
    // A higher MoveFactor shortens the allowed step time. A factor of 2 halves it.
    const qint64 duration = (running ? rules::RunStepMs : rules::WalkStepMs) / factor;
    const bool free = tileFreeForPlayer(p.ch.map, tx, ty, self);
    // A blocked tile is refused before the pace check, so bumping a wall spends no move time.
    const bool inTime = free && spendMoveTime(p, duration, paceRefusals_.steps);
    // On refusal the facing still updates. The client is then either given its map again (warp
    // target) or sent its true position to correct its prediction.
    if (!inTime) {
        const bool turned = p.ch.dir != dir;
        p.ch.dir = dir;
        if (turned)
            sendToMap(p.ch.map, MessageBuilder(out::PlayerDir).num(self).num(dir).take(), self);
        const MapRecord* m = world_.map(p.ch.map);
        if (MapRecord::InBounds(tx, ty) && m->tile(tx, ty).Attribute == TileWarp)
            // The client waits for a map after stepping on a warp: give it back the current one.
            return beginMapTransfer(self, p.ch.map, p.ch.x, p.ch.y);
        send(self, MessageBuilder(out::PlayerXY).num(p.ch.x).num(p.ch.y).take());
        return;
    }
    p.ch.x = tx;
    p.ch.y = ty;
    p.ch.dir = dir;
    p.dirty = true;
    // Stamina is charged only for a step that was actually run, and it never drops below 0.
    if (running)
        p.ch.sp = std::max(0, p.ch.sp - settings_.runStaminaCost);
    sendToMap(p.ch.map,
              MessageBuilder(out::PlayerMove)
                  .num(self)
                  .num(tx)
                  .num(ty)
                  .num(dir)
                  .num(running ? MoveRunning : MoveWalking) // what was allowed
                  .num(0)
                  .take(),
              self);
    // Tile effects fire only after a successful step, and only for the tile arrived on.
    afterStep(self);
}

void Game::afterStep(int slot) {
    OnlinePlayer& p = *player(slot);
    // Arg1..Arg3 mean different things per attribute: warp map and coordinates, or the door's
    // coordinates on this map.
    const TileRecord& t = world_.map(p.ch.map)->tile(p.ch.x, p.ch.y);
    switch (t.Attribute) {
    case TileWarp:
        beginMapTransfer(slot, t.Arg1, t.Arg2, t.Arg3);
        break;
    case TileKeyOpen:
        openDoor(p.ch.map, t.Arg1, t.Arg2);
        break;
    case TileHeal:
        p.ch.hp = p.maxHp;
        p.ch.mp = p.maxMp;
        p.ch.sp = p.maxSp;
        p.dirty = true;
        sendVitals(slot);
        break;
    case TileKill:
        // The kill tile passes 0 for both remaining arguments.
        killPlayer(slot, 0, 0);
        break;
    default:
        break;
    }
}

void Game::onPlayerDir(int self, const Request& r) {
    const int dir = r.number(1, 0, 3);
    OnlinePlayer& p = *player(self);
    if (p.awaitingMap)
        return;
    p.ch.dir = dir;
    sendToMap(p.ch.map, MessageBuilder(out::PlayerDir).num(self).num(dir).take(), self);
}

void Game::onRequestNewMap(int self, const Request& r) {
    // The direction comes clamped to 0..3. Value 3, and any direction not listed, is handled by
    // the right-edge branch.
    const int dir = r.number(1, 0, 3);
    OnlinePlayer& p = *player(self);
    if (p.awaitingMap)
        return;
    const MapRecord& m = *world_.map(p.ch.map);
    int to = 0, x = p.ch.x, y = p.ch.y;
    // A direction leads on only when the player stands on the matching edge; otherwise `to` stays
    // 0. The player arrives on the opposite edge and keeps the other coordinate. Going up from y 0
    // lands on m.Up at y MapRows-1 with x unchanged.
    switch (dir) {
    case DirUp:
        to = p.ch.y == 0 ? m.Up : 0, y = MapRows - 1;
        break;
    case DirDown:
        to = p.ch.y == MapRows - 1 ? m.Down : 0, y = 0;
        break;
    case DirLeft:
        to = p.ch.x == 0 ? m.Left : 0, x = MapColumns - 1;
        break;
    default:
        to = p.ch.x == MapColumns - 1 ? m.Right : 0, x = 0;
        break;
    }
    p.ch.dir = dir;
    // Crossing an edge is a step and costs one.
    const qint64 duration = rules::WalkStepMs / rules::MoveFactor(p.ch, world_);
    // Four conditions must all hold: a linked map that exists, a free arrival tile, and available
    // move time. The pace check comes last, so a blocked crossing costs nothing.
    if (to && world_.map(to) && tileFreeForPlayer(to, x, y, self) &&
        spendMoveTime(p, duration, paceRefusals_.crossings)) {
        // Arriving on a warp tile warps on, as stepping onto it would.
        if (const TileRecord& t = world_.map(to)->tile(x, y);
            t.Attribute == TileWarp && world_.map(t.Arg1) && MapRecord::InBounds(t.Arg2, t.Arg3))
            return beginMapTransfer(self, t.Arg1, t.Arg2, t.Arg3);
        return beginMapTransfer(self, to, x, y);
    }
    // The client waits for a map whatever happens: refused, it gets the current one back.
    beginMapTransfer(self, p.ch.map, p.ch.x, p.ch.y);
}

} // namespace halvora::server
