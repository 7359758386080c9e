// What lies and walks on the maps, vitals and statistics, and the world's clock.
#include "game.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "rules.h"

namespace halvora::server {

namespace {

// How long an item tile waits after a pickup before respawnItems may lay its item again;
// onMapGetItem sets this time for each tile.
constexpr qint64 ItemRespawnMs = 60'000;
// Each openDoor call keeps the door open this long from that call, so opening it again extends the
// time.
constexpr qint64 DoorOpenMs = 30'000;

} // namespace

// False for a map with no live state or for coordinates off the map; the bounds are checked before
// the array is indexed.
bool Game::doorOpen(int map, int x, int y) const {
    const auto it = liveMaps_.find(map);
    // Row-major index y * MapColumns + x; a value above 0 is the time at which the door closes.
    return it != liveMaps_.end() && MapRecord::InBounds(x, y) &&
           it->second.doorOpenUntil[static_cast<std::size_t>(y * MapColumns + x)] > 0;
}

void Game::openDoor(int map, int x, int y) {
    const MapRecord* m = world_.map(map);
    // Only key tiles of a known map can be opened; anything else returns without effect.
    if (!m || !MapRecord::InBounds(x, y) || m->tile(x, y).Attribute != TileKey)
        return;
    auto& until = live(map).doorOpenUntil[static_cast<std::size_t>(y * MapColumns + x)];
    // Reopening an open door only moves its closing time; MapKey with 1 goes out only on the
    // change from closed to open.
    const bool wasOpen = until > 0;
    until = nowMs() + DoorOpenMs;
    if (!wasOpen)
        sendToMap(map, MessageBuilder(out::MapKey).num(x).num(y).num(1).take());
}

bool Game::tileFreeForNpc(int map, int x, int y) const {
    const MapRecord* m = world_.map(map);
    if (!m || !MapRecord::InBounds(x, y))
        return false;
    // Only plain and item tiles qualify, and the tile must then also pass the player test, called
    // with slot 0.
    const int a = m->tile(x, y).Attribute;
    if (a != TileNone && a != TileItem)
        return false; // NPCs keep off blocked, warp, key, avoid and other special tiles
    return tileFreeForPlayer(map, x, y, 0);
}

void Game::spawnNpc(int map, int npcSlot) {
    const MapRecord* m = world_.map(map);
    const int num = m->Npcs[static_cast<std::size_t>(npcSlot)];
    LiveNpc& n = live(map).npcs[static_cast<std::size_t>(npcSlot)];
    // The slot is reset first, so an unset NPC number, an unknown NPC or spawning turned off in
    // the settings leaves it empty.
    n = {};
    if (num <= 0 || !world_.npc(num) || !settings_.spawnNpcs)
        return;
    // A random free tile, however few there are; with none, it tries again later.
    int free[MapTileCount], count = 0;
    // Collects every free tile index so the pick is even among them; with one free tile, that tile
    // is always the one chosen.
    for (int i = 0; i < MapTileCount; ++i)
        if (tileFreeForNpc(map, i % MapColumns, i / MapColumns))
            free[count++] = i;
    if (count == 0) {
        // With no free tile, only a retry time is set: now plus the minimum respawn delay.
        n.respawnAtMs = nowMs() + rules::NpcMinRespawnMs;
        return;
    }
    // Index to coordinates: if MapColumns were 30, index 95 would give x = 5 and y = 3.
    const int i = free[rng_.bounded(static_cast<quint32>(count))];
    n = {num, i % MapColumns, i / MapColumns, DirDown};
    // Health is set after the aggregate assignment, which leaves every other field at its default.
    n.hp = world_.npc(num)->StartHP;
    sendToMap(
        map,
        MessageBuilder(out::SpawnNpc).num(npcSlot).num(num).num(n.x).num(n.y).num(n.dir).take());
}

void Game::spawnMapContents(int map) {
    LiveMap& lm = live(map);
    // All item slots are emptied, each NPC slot is spawned anew, and then item tiles whose respawn
    // time has passed get their items back.
    lm.items = {};
    for (int i = 1; i <= MapNpcCapacity; ++i)
        spawnNpc(map, i);
    respawnItems(map, nowMs());
}

// Always MapItemCapacity entries of five numbers each (item, value, durability, x, y); empty slots
// and maps without live state give zeros, so the length does not vary.
QByteArray Game::mapItemMessage(int map) const {
    MessageBuilder b(out::MapItemData);
    const auto it = liveMaps_.find(map);
    for (int i = 1; i <= MapItemCapacity; ++i) {
        const MapItemSlot s =
            it == liveMaps_.end() ? MapItemSlot{} : it->second.items[static_cast<std::size_t>(i)];
        b.num(s.ItemNum).num(s.Value).num(s.Durability).num(s.X).num(s.Y);
    }
    return b.take();
}

QByteArray Game::mapNpcMessage(int map) const {
    // Follows the same fixed-length rule as mapItemMessage, with four numbers per NPC slot:
    // number, x, y and direction.
    MessageBuilder b(out::MapNpcData);
    const auto it = liveMaps_.find(map);
    for (int i = 1; i <= MapNpcCapacity; ++i) {
        const LiveNpc n =
            it == liveMaps_.end() ? LiveNpc{} : it->second.npcs[static_cast<std::size_t>(i)];
        b.num(n.num).num(n.x).num(n.y).num(n.dir);
    }
    return b.take();
}

// Items lying on item tiles come back a while after they were taken; open doors close.
void Game::respawnItems(int map, qint64 now) {
    const MapRecord* m = world_.map(map);
    LiveMap& lm = live(map);
    for (int i = 1; i <= MapItemCapacity; ++i) {
        auto& gone = lm.itemGoneAt[static_cast<std::size_t>(i)];
        // A slot whose itemGoneAt time has passed is emptied, and clients get a SpawnItem for that
        // slot with all zeros.
        if (gone && now >= gone) {
            gone = 0;
            if (lm.items[static_cast<std::size_t>(i)].ItemNum) {
                lm.items[static_cast<std::size_t>(i)] = {};
                sendToMap(map, MessageBuilder(out::SpawnItem)
                                   .num(i)
                                   .num(0)
                                   .num(0)
                                   .num(0)
                                   .num(0)
                                   .num(0)
                                   .take());
            }
        }
    }
    // Then, tile by tile, item tiles past their respawn time get their item back and doors past
    // their time close.
    for (int i = 0; i < MapTileCount; ++i) {
        const TileRecord& t = m->Tiles[static_cast<std::size_t>(i)];
        const int x = i % MapColumns, y = i / MapColumns;
        if (t.Attribute == TileItem && now >= lm.itemRespawnAt[static_cast<std::size_t>(i)]) {
            bool lying = false;
            int freeSlot = 0;
            // Counting down leaves freeSlot at the lowest empty slot, so with slots 2 and 5 empty
            // it ends at 2; the tile is skipped when an item already lies on it or no slot is
            // free.
            for (int s = MapItemCapacity; s >= 1; --s) {
                const MapItemSlot& it = lm.items[static_cast<std::size_t>(s)];
                lying = lying || (it.ItemNum && it.X == x && it.Y == y);
                if (!it.ItemNum)
                    freeSlot = s;
            }
            if (!lying && freeSlot) {
                // The item number and value come from the tile's Arg1 and Arg2 with durability 0,
                // and itemGoneAt is 0 so this item does not expire.
                lm.items[static_cast<std::size_t>(freeSlot)] = {
                    t.Arg1, t.Arg2, 0, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
                lm.itemGoneAt[static_cast<std::size_t>(freeSlot)] = 0;
                sendToMap(map, MessageBuilder(out::SpawnItem)
                                   .num(freeSlot)
                                   .num(t.Arg1)
                                   .num(t.Arg2)
                                   .num(0)
                                   .num(x)
                                   .num(y)
                                   .take());
            }
        }
        auto& door = lm.doorOpenUntil[static_cast<std::size_t>(i)];
        if (door > 0 && now >= door) {
            door = 0;
            // Closing sends MapKey with 0, the counterpart of openDoor's 1.
            sendToMap(map, MessageBuilder(out::MapKey).num(x).num(y).num(0).take());
        }
    }
}

void Game::worldTick() {
    const qint64 now = nowMs();
    // ticks_ is raised first, and regeneration runs once every RegenMs / WorldTickMs ticks: with a
    // ratio of 5, on ticks 5, 10 and 15.
    const bool regen = (++ticks_ % (rules::RegenMs / rules::WorldTickMs)) == 0;
    // NPCs wander only on even ticks.
    const bool wander = ticks_ % 2 == 0;
    for (auto& [number, lm] : liveMaps_) {
        if (!world_.map(number))
            continue;
        respawnItems(number, now);
        // Items, doors and npcTick run on every live map that has a record; only the wandering
        // below needs players on the map.
        npcTick(number, lm, now);
        if (lm.players.empty() || !wander)
            continue; // nobody watches: NPCs rest
        for (int s = 1; s <= MapNpcCapacity; ++s) {
            LiveNpc& n = lm.npcs[static_cast<std::size_t>(s)];
            // Empty slots and NPCs with a target are skipped, and of the rest about one in four
            // tries a step.
            if (!n.num || n.target || rng_.bounded(4) != 0)
                continue;
            const NpcRecord* def = world_.npc(n.num);
            // Shopkeepers and guards stay put.
            if (def->Behavior == NpcShopKeeper || def->Behavior == NpcGuard)
                continue;
            const int dir = static_cast<int>(rng_.bounded(4));
            const auto step = StepOf(dir);
            // A free tile means a step and an NpcMove; a blocked tile only turns the NPC, and
            // NpcDir goes out only when the direction changed.
            if (tileFreeForNpc(number, n.x + step.dx, n.y + step.dy)) {
                n.x += step.dx;
                n.y += step.dy;
                n.dir = dir;
                sendToMap(number, MessageBuilder(out::NpcMove)
                                      .num(s)
                                      .num(n.x)
                                      .num(n.y)
                                      .num(dir)
                                      .num(MoveWalking)
                                      .take());
            } else if (dir != n.dir) {
                n.dir = dir;
                sendToMap(number, MessageBuilder(out::NpcDir).num(s).num(dir).take());
            }
        }
    }
    for (int s = 1; s <= PlayerCapacity; ++s)
        if (OnlinePlayer* p = player(s); p && p->pkUntil && now >= p->pkUntil) {
            p->pkUntil = 0; // the mark wears off
            p->dirty = true;
            sendToAll(playerData(s));
        }
    if (regen)
        for (int s = 1; s <= PlayerCapacity; ++s)
            if (OnlinePlayer* p = player(s)) {
                // Dead players do not regenerate.
                if (p->ch.hp <= 0)
                    continue;
                const int hp = std::min(p->maxHp, p->ch.hp + rules::RegenHp(p->maxHp));
                const int mp = std::min(p->maxMp, p->ch.mp + rules::RegenMp(p->maxMp));
                const int sp = std::min(p->maxSp, p->ch.sp + rules::RegenSp(p->maxSp));
                // Each vital rises by its rules amount, capped at its maximum; dirty is set only
                // when a value changed, so players who are already full are left as they are.
                if (hp != p->ch.hp || mp != p->ch.mp || sp != p->ch.sp) {
                    p->ch.hp = hp;
                    p->ch.mp = mp;
                    p->ch.sp = sp;
                    p->dirty = true;
                }
            }
}

int Game::giveItem(OnlinePlayer& p, int item, int value, int durability) {
    const ItemRecord* def = world_.item(item);
    // Currency and potions stack: the first slot already holding the item gets the value added,
    // summed in 64 bits and capped at 2,000,000,000, so 1,999,999,990 plus 50 gives 2,000,000,000.
    if (def && (def->Kind == ItemCurrency || IsPotionKind(def->Kind))) // these stack
        for (int s = 1; s <= InventorySize; ++s) {
            InventorySlot& slot = p.ch.inventory[static_cast<std::size_t>(s)];
            if (slot.ItemNum == item) {
                slot.Value = static_cast<std::int32_t>(
                    std::min<qint64>(qint64(slot.Value) + value, 2'000'000'000));
                return s;
            }
        }
    // Otherwise the first empty slot takes the item; the result is the slot number, or 0 when the
    // inventory is full.
    for (int s = 1; s <= InventorySize; ++s) {
        InventorySlot& slot = p.ch.inventory[static_cast<std::size_t>(s)];
        if (slot.ItemNum == 0) {
            slot = {static_cast<std::int16_t>(item), value, static_cast<std::int16_t>(durability)};
            return s;
        }
    }
    return 0;
}

void Game::onMapGetItem(int self, const Request&) {
    if (!ready(self) || !itemMoveAllowed(self))
        return;
    OnlinePlayer& p = *player(self);
    LiveMap& lm = live(p.ch.map);
    // Only the first item lying on the player's tile is taken per request.
    for (int i = 1; i <= MapItemCapacity; ++i) {
        MapItemSlot& it = lm.items[static_cast<std::size_t>(i)];
        if (!it.ItemNum || it.X != p.ch.x || it.Y != p.ch.y)
            continue;
        const int slot = giveItem(p, it.ItemNum, it.Value, it.Durability);
        // A full inventory leaves the item on the ground untouched.
        if (!slot)
            return notice(self, Text(text::InventoryFull), colour::Refusal);
        const InventorySlot& got = p.ch.inventory[static_cast<std::size_t>(slot)];
        send(self, MessageBuilder(out::PlayerInvUpdate)
                       .num(slot)
                       .num(got.ItemNum)
                       .num(got.Value)
                       .num(got.Durability)
                       .take());
        // The notice reads the map slot before it is cleared below.
        notice(self,
               Text(text::PickedUp).arg(it.Value).arg(world_.item(it.ItemNum)->Name.trimmed()),
               colour::Info);
        // The respawn time belongs to the tile the item lay on, not to the item slot.
        lm.itemRespawnAt[static_cast<std::size_t>(it.Y * MapColumns + it.X)] =
            nowMs() + ItemRespawnMs;
        it = {};
        p.dirty = true;
        // The player is saved right after the pickup.
        savePlayer(self);
        sendToMap(p.ch.map,
                  MessageBuilder(out::SpawnItem).num(i).num(0).num(0).num(0).num(0).num(0).take());
        return;
    }
    notice(self, Text(text::NothingHere), colour::Info);
}

void Game::onSearch(int self, const Request& r) {
    // Both coordinates are read within the map's bounds.
    const int x = r.number(1, 0, MapColumns - 1);
    const int y = r.number(2, 0, MapRows - 1);
    const OnlinePlayer& p = *player(self);
    const LiveMap& lm = live(p.ch.map);
    QStringList seen;
    for (int o : lm.players)
        if (const OnlinePlayer* q = player(o); q && q->ch.x == x && q->ch.y == y)
            seen << Text(text::LookPlayer)
                        .arg(q->ch.name)
                        .arg(q->ch.level)
                        .arg(world_
                                 .classes[static_cast<std::size_t>(std::clamp(
                                     q->ch.classIndex, 0, int(world_.classes.size()) - 1))]
                                 .Name.trimmed());
    for (const LiveNpc& n : lm.npcs)
        if (n.num && n.x == x && n.y == y)
            seen << world_.npc(n.num)->Name.trimmed();
    for (int i = 1; i <= MapItemCapacity; ++i)
        if (const MapItemSlot& it = lm.items[static_cast<std::size_t>(i)];
            it.ItemNum && it.X == x && it.Y == y)
            seen
                << Text(text::EmoteLine).arg(it.Value).arg(world_.item(it.ItemNum)->Name.trimmed());
    // A search that finds nothing while the map editor is open stays silent.
    if (seen.isEmpty() && p.mapEditorOpen)
        return; // every click of the editor's brush searches too
    notice(self,
           seen.isEmpty() ? Text(text::LookNothing)
                          : Text(text::LookSeen).arg(seen.join(QStringLiteral(", "))),
           colour::Info);
}

void Game::onPlayersHpMp(int self, const Request&) {
    sendVitals(self);
}

void Game::onGetStats(int self, const Request&) {
    sendStats(self);
}

} // namespace halvora::server
