// Fighting: player blows, NPCs that fight back and chase, deaths, drops, experience and levels.
// The numbers come from rules.h.
#include "game.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "rules.h"

namespace halvora::server {

namespace {

// An out-of-range class index falls back to the nearest end of the class list. For example, index
// 9 with four classes reads class 3, and index -2 reads class 0.
const ClassRecord& ClassOf(const World& w, const Character& c) {
    return w.classes[static_cast<std::size_t>(
        std::clamp(c.classIndex, 0, static_cast<int>(w.classes.size()) - 1))];
}

// Counts steps along the grid with no diagonals. From (2,3) to (5,1) is 3 + 2 = 5. A diagonal
// neighbour is therefore at distance 2, so `d == 1` in npcTick means the two share an edge.
int Distance(int x1, int y1, int x2, int y2) {
    return std::abs(x1 - x2) + std::abs(y1 - y2);
}

// Faces along whichever axis has the larger gap, and a tie goes to the horizontal axis. From (0,0)
// to (3,-3) both gaps are 3, so the result is DirRight.
int DirTowards(int fromX, int fromY, int toX, int toY) {
    if (std::abs(toX - fromX) >= std::abs(toY - fromY))
        return toX < fromX ? DirLeft : DirRight;
    return toY < fromY ? DirUp : DirDown;
}

// Returns an empty string when the number has no record, so the message still formats.
QString NpcName(const World& w, int num) {
    const NpcRecord* n = w.npc(num);
    return n ? n->Name.trimmed() : QString();
}

} // namespace

// Common gate for player actions. Each refusal tells the player why. A player still waiting for a
// map is turned away before the life check.
bool Game::ready(int self) {
    OnlinePlayer* p = player(self);
    if (!p)
        return false;
    if (p->awaitingMap) {
        notice(self, Text(text::WaitForMap), colour::Refusal);
        return false;
    }
    if (p->ch.hp <= 0) {
        notice(self, Text(text::NotAlive), colour::Refusal);
        return false;
    }
    return true;
}

// The mark is a deadline in milliseconds and lapses on its own once the clock passes it. Writing
// any past time, as killPlayer does with 0, clears it at once.
bool Game::isPlayerKiller(int slot) const {
    const OnlinePlayer* p = player(slot);
    return p && p->pkUntil > nowMs();
}

// The client reads these fields in this fixed order. Critical and block chances come from the
// effective speed and defence, not the base ones.
void Game::sendStats(int slot) {
    OnlinePlayer* p = player(slot);
    if (!p)
        return;
    const rules::Stats st = rules::EffectiveStats(p->ch, world_);
    send(slot, MessageBuilder(out::PicRStats)
                   .num(p->ch.level)
                   .num(rules::ExpToNextLevel(p->ch))
                   .num(st.str)
                   .num(st.def)
                   .num(st.magi)
                   .num(st.speed)
                   .num(rules::CriticalChance(st.speed))
                   .num(rules::BlockChance(st.def))
                   .take());
}

// The slot must hold an online player, because the pointer is dereferenced unchecked. Current
// vitals are only lowered to fit new maxima and never raised. Refilling them is up to the caller,
// as gainExp does.
void Game::refreshMaxVitals(int slot) {
    OnlinePlayer& p = *player(slot);
    const ClassRecord& cls = ClassOf(world_, p.ch);
    p.maxHp = rules::MaxHp(p.ch, cls);
    p.maxMp = rules::MaxMp(p.ch, cls);
    p.maxSp = rules::MaxSp(p.ch, cls);
    p.ch.hp = std::min(p.ch.hp, p.maxHp);
    p.ch.mp = std::min(p.ch.mp, p.maxMp);
    p.ch.sp = std::min(p.ch.sp, p.maxSp);
}

// The first NPC or player straight ahead within `reach` tiles; walls and closed doors stop
// the look.
int Game::npcFaced(const OnlinePlayer& p, int reach, int* playerSlot) {
    *playerSlot = 0;
    // A missing map record ends the look on the first step.
    const MapRecord* m = world_.map(p.ch.map);
    const LiveMap& lm = live(p.ch.map);
    const auto step = StepOf(p.ch.dir);
    int x = p.ch.x, y = p.ch.y;
    // On each tile, NPCs are checked before players, and players before walls and doors. So anyone
    // standing on a blocking tile is still found. An NPC result is its live index with
    // `*playerSlot` left 0. A player result returns 0 with `*playerSlot` set.
    for (int i = 0; i < reach; ++i) {
        x += step.dx;
        y += step.dy;
        if (!m || !MapRecord::InBounds(x, y))
            return 0;
        for (int k = 1; k <= MapNpcCapacity; ++k)
            if (const LiveNpc& n = lm.npcs[static_cast<std::size_t>(k)];
                n.num && n.x == x && n.y == y)
                return k;
        // The looker is skipped by identity. Dead players are skipped too, so the look passes over
        // them.
        for (int o : lm.players)
            if (const OnlinePlayer* q = player(o);
                q && &q->ch != &p.ch && q->ch.x == x && q->ch.y == y && q->ch.hp > 0) {
                *playerSlot = o;
                return 0;
            }
        // A key tile blocks only while its door is shut.
        const int a = m->tile(x, y).Attribute;
        if (a == TileBlocked || (a == TileKey && !doorOpen(p.ch.map, x, y)))
            return 0;
    }
    return 0;
}

// Both players must be online and on the same map, and the victim must be alive. A map without a
// record counts as a safe zone. `tell` decides whether the attacker hears the refusal.
bool Game::mayHurt(int attacker, int victim, bool tell) {
    const OnlinePlayer* a = player(attacker);
    const OnlinePlayer* v = player(victim);
    if (!a || !v || a->ch.map != v->ch.map || v->ch.hp <= 0)
        return false;
    const MapRecord* m = world_.map(a->ch.map);
    if (!m || m->Moral == MoralSafeZone) {
        if (tell)
            notice(attacker, Text(text::SafeZone), colour::Refusal);
        return false;
    }
    return true;
}

// Handles a melee swing at the one tile the player faces. An NPC there takes priority. A player
// there is hit only if mayHurt allows it.
void Game::onAttack(int self, const Request&) {
    if (!ready(self))
        return;
    OnlinePlayer& p = *player(self);
    const qint64 now = nowMs();
    if (now - p.lastActionMs < rules::ActionCooldownMs)
        return; // the client keeps the same pace; a faster one only loses the blow
    // The time is recorded before any target check, so a swing at empty air also uses up the
    // cooldown.
    p.lastActionMs = now;
    // The swing is shown on the map whether or not anything is in front.
    sendToMap(p.ch.map, MessageBuilder(out::Attack).num(self).take(), self);
    int victim = 0;
    const int k = npcFaced(p, 1, &victim);
    const rules::Stats mine = rules::EffectiveStats(p.ch, world_);
    if (k) {
        const LiveNpc& n = live(p.ch.map).npcs[static_cast<std::size_t>(k)];
        const NpcRecord& def = *world_.npc(n.num);
        // Shopkeepers cannot be fought. Friendly NPCs can be fought only if they give experience.
        if (def.Behavior == NpcShopKeeper || (def.Behavior == NpcFriendly && def.ExpGiven == 0))
            return notice(self, Text(text::NoFight).arg(NpcName(world_, n.num)), colour::Info);
        // Arguments: attack, defence, critical chance from the attacker's speed, and block chance,
        // which is halved against NPCs (for example 20 becomes 10). Then come three separate 0–99
        // rolls.
        const rules::Blow b =
            rules::Strike(rules::PlayerAttack(p.ch, world_), rules::NpcDefence(def),
                          rules::CriticalChance(mine.speed), rules::BlockChance(def.Def) / 2,
                          static_cast<int>(rng_.bounded(100)), static_cast<int>(rng_.bounded(100)),
                          static_cast<int>(rng_.bounded(100)));
        const QString name = NpcName(world_, n.num);
        if (b.blocked) {
            notice(self, Text(text::NpcBlocksBlow).arg(name), colour::Info);
        } else {
            notice(self,
                   Text(text::YouHitNpc)
                       .arg(b.critical ? Text(text::CriticalHit) : QString(), name)
                       .arg(b.damage),
                   colour::Hit);
            // Only a landed blow wears the weapon.
            wearOut(self, true);
        }
        // Runs on a blocked blow too, so the NPC still turns on the attacker. The damage passed is
        // whatever Strike reported.
        hurtNpc(p.ch.map, k, b.damage, self);
        return;
    }
    if (!victim || !mayHurt(self, victim, true))
        return;
    OnlinePlayer& v = *player(victim);
    const rules::Stats theirs = rules::EffectiveStats(v.ch, world_);
    const rules::Blow b =
        rules::Strike(rules::PlayerAttack(p.ch, world_), rules::PlayerDefence(v.ch, world_),
                      rules::CriticalChance(mine.speed), rules::BlockChance(theirs.def),
                      static_cast<int>(rng_.bounded(100)), static_cast<int>(rng_.bounded(100)),
                      static_cast<int>(rng_.bounded(100)));
    // A blocked blow against a player marks no one and wears nothing.
    if (b.blocked) {
        notice(self, Text(text::PlayerBlocksBlow).arg(v.ch.name), colour::Info);
        notice(victim, Text(text::YouBlockPlayer).arg(p.ch.name), colour::Info);
        return;
    }
    // The mark is set before the damage, so a killing blow still marks the attacker.
    markAttacker(self, victim);
    notice(self,
           Text(text::YouHitPlayer)
               .arg(b.critical ? Text(text::CriticalHit) : QString(), v.ch.name)
               .arg(b.damage),
           colour::Hit);
    notice(victim, Text(text::PlayerHitsYou).arg(p.ch.name).arg(b.damage), colour::Hurt);
    wearOut(self, true);
    // The victim's wear falls on one random non-weapon piece.
    wearOut(victim, false);
    // An NPC number of 0 tells killPlayer that the death came at a player's hand.
    hurtPlayer(victim, b.damage, self, 0);
}

// Attacking an unmarked player outside arenas and wars marks the attacker for a while.
void Game::markAttacker(int attacker, int victim) {
    OnlinePlayer* a = player(attacker);
    const MapRecord* m = a ? world_.map(a->ch.map) : nullptr;
    // Marking only happens on maps with no special moral. Striking an already marked player never
    // marks.
    if (!m || m->Moral != MoralNone || isPlayerKiller(victim))
        return;
    // Remembered so the broadcast and notice happen only when the mark is new. Further attacks
    // just push the deadline on.
    const bool was = isPlayerKiller(attacker);
    a->pkUntil = nowMs() + rules::PlayerKillerMs;
    a->dirty = true;
    if (!was) {
        // The attacker's refreshed player data goes to every connected player, so all clients
        // learn the new state.
        sendToAll(playerData(attacker));
        notice(attacker, Text(text::NowPlayerKiller), colour::Refusal);
    }
}

void Game::hurtNpc(int map, int k, int damage, int attacker) {
    LiveNpc& n = live(map).npcs[static_cast<std::size_t>(k)];
    // An empty slot means the NPC already died, for example from an earlier blow in the same tick.
    // Later damage is then ignored.
    if (!n.num)
        return;
    const NpcRecord& def = *world_.npc(n.num);
    // Hostile NPCs switch to their latest online attacker. Friendly ones never fight back but can
    // still be killed.
    if (def.Behavior != NpcFriendly && n.target != attacker && player(attacker)) {
        const bool first = n.target == 0;
        n.target = attacker;
        // The first answering blow comes at least half an attack interval later, so an interval of
        // 1500 ms gives 750 ms. `max` keeps a blow that was already due later.
        n.nextBlowMs = std::max(n.nextBlowMs, nowMs() + rules::NpcAttackMs(def) / 2);
        // The attack line is spoken only when the NPC had no target. Switching between attackers
        // stays silent.
        if (first && !def.AttackSay.isBlank())
            sendToMap(
                map, MessageBuilder(out::SayMsg)
                         .text(Text(text::SayLine).arg(def.Name.trimmed(), def.AttackSay.trimmed()))
                         .num(colour::NpcSay)
                         .take());
    }
    n.hp -= damage;
    if (n.hp > 0)
        return;
    // Dead: gone from every screen, drops on its tile, experience to the killer.
    const int num = n.num, x = n.x, y = n.y;
    n = {};
    // Respawn waits SpawnSecs, but never less than NpcMinRespawnMs. A respawn time of 3 s is 3000
    // ms whenever that is above the minimum.
    n.respawnAtMs =
        nowMs() + std::max<qint64>(qint64(def.SpawnSecs) * 1000, rules::NpcMinRespawnMs);
    sendToMap(map, MessageBuilder(out::NpcDead).num(k).take());
    // Each drop entry rolls on its own: a Chance of N succeeds when the roll over 0..N-1 is 0. So
    // 4 gives 25%, and 0 or less never drops. Equipment lands at its full durability (Arg1). Other
    // items land with 0. Every stack is at least 1, and all drops expire.
    for (int d = 1; d <= NpcDropCount; ++d) {
        const NpcDrop& drop = def.Drops[static_cast<std::size_t>(d)];
        if (drop.Chance <= 0 || !world_.itemDefined(drop.ItemNum) ||
            rng_.bounded(static_cast<quint32>(drop.Chance)) != 0)
            continue;
        const ItemRecord& it = *world_.item(drop.ItemNum);
        dropOnMap(map, x, y, drop.ItemNum, std::max<int>(1, drop.Value),
                  IsEquipmentKind(it.Kind) ? it.Arg1 : 0, true);
    }
    // The drops are already on the tile when a killer who has left gets no experience.
    OnlinePlayer* killer = player(attacker);
    if (!killer)
        return;
    notice(attacker, Text(text::YouKilledNpc).arg(NpcName(world_, num)).arg(def.ExpGiven),
           colour::Hit);
    // A party partner on the same map shares the experience.
    OnlinePlayer* partner = player(killer->partner);
    // The killer keeps the larger half. For 7 experience the killer gets 4 and the partner 3. A
    // kill worth 1 is not split, because the partner's half would be 0. The notice always shows
    // the full amount.
    if (partner && partner->ch.map == map && def.ExpGiven > 1) {
        gainExp(attacker, def.ExpGiven - def.ExpGiven / 2);
        gainExp(killer->partner, def.ExpGiven / 2);
    } else {
        gainExp(attacker, def.ExpGiven);
    }
}

void Game::hurtPlayer(int victim, int damage, int attacker, int npcNum) {
    OnlinePlayer* v = player(victim);
    // Already-dead victims are ignored, so two blows in one tick cannot kill twice.
    if (!v || v->ch.hp <= 0)
        return;
    v->ch.hp -= damage;
    v->dirty = true;
    // killPlayer sends the refilled vitals itself, so the HP update is only sent to the living.
    if (v->ch.hp <= 0)
        return killPlayer(victim, attacker, npcNum);
    send(victim, MessageBuilder(out::PlayerHp).num(v->maxHp).num(v->ch.hp).take());
}

void Game::killPlayer(int victim, int attacker, int npcNum) {
    OnlinePlayer* v = player(victim);
    if (!v)
        return;
    const int map = v->ch.map;
    const MapRecord* m = world_.map(map);
    const bool arena = m && m->Moral == MoralArena;
    OnlinePlayer* a = player(attacker);
    // An NPC killer is named first, then an online player killer. Otherwise the death is reported
    // plainly, as with a foul potion.
    const QString how = npcNum ? Text(text::KilledByNpc).arg(v->ch.name, NpcName(world_, npcNum))
                        : a    ? Text(text::KilledByPlayer).arg(v->ch.name, a->ch.name)
                               : Text(text::HasDied).arg(v->ch.name);
    sendToMap(map, MessageBuilder(out::MapMsg).text(how).num(colour::Hurt).take());
    // A player killer earns five experience per level of the victim, so a level-12 victim gives
    // 60. Arenas give nothing.
    if (a && !arena)
        gainExp(attacker, qint64(v->ch.level) * 5);
    // The dead lose part of what they gathered towards the next level; arenas cost nothing.
    if (!arena) {
        // `base` is the experience needed to reach the current level. Only the part above it
        // shrinks, so a death never costs a level. At level 5 with base 1000, 1400 experience and
        // 10 percent, the loss is 40, leaving 1360.
        const qint64 base = v->ch.level > 1 ? rules::ExpForNextLevel(v->ch.level - 1) : 0;
        v->ch.exp -= (v->ch.exp - base) * rules::DeathExpLossPercent / 100;
    }
    // Only justice washes the mark off: a death at another player's or a guard's hand. A
    // player-killer who dies by his own potion or a death tile keeps it.
    const NpcRecord* killer = npcNum >= 1 && npcNum <= NpcCapacity
                                  ? &world_.npcs[static_cast<std::size_t>(npcNum)]
                                  : nullptr;
    if ((a && attacker != victim) || (killer && killer->Behavior == NpcGuard))
        v->pkUntil = 0;
    // NPCs on the death map stop chasing the dead player.
    for (LiveNpc& n : live(map).npcs)
        if (n.target == victim)
            n.target = 0;
    v->ch.hp = v->maxHp;
    v->ch.mp = v->maxMp;
    v->ch.sp = v->maxSp;
    v->dirty = true;
    // The player respawns at the death map's boot point. If that map is missing or the tile cannot
    // be stood on, the world start is used instead, which must exist because its record is
    // dereferenced.
    int to = m ? m->BootMap : 0, x = m ? m->BootX : 0, y = m ? m->BootY : 0;
    const MapRecord* boot = world_.map(to);
    if (!boot || !Standable(*boot, x, y)) {
        to = world_.startMap;
        x = world_.startX;
        y = world_.startY;
    }
    notice(victim, Text(text::YouDied).arg(world_.map(to)->Name.trimmed()), colour::Hurt);
    sendVitals(victim);
    beginMapTransfer(victim, to, x, y); // saved there if it leads to another map
    sendStats(victim);
}

// Experience is capped at 2,000,000,000. A gain can raise several levels at once, each giving
// PointsPerLevel stat points. At MaxLevel experience still grows up to the cap. Zero or negative
// gains do nothing.
void Game::gainExp(int slot, qint64 exp) {
    OnlinePlayer* p = player(slot);
    if (!p || exp <= 0)
        return;
    p->ch.exp = std::min<qint64>(p->ch.exp + exp, 2'000'000'000);
    p->dirty = true;
    int levels = 0;
    while (p->ch.level < rules::MaxLevel && p->ch.exp >= rules::ExpForNextLevel(p->ch.level)) {
        ++p->ch.level;
        p->ch.statPoints += rules::PointsPerLevel;
        ++levels;
    }
    if (levels) {
        // Maxima are recomputed for the new level, then all three vitals are refilled.
        refreshMaxVitals(slot);
        p->ch.hp = p->maxHp;
        p->ch.mp = p->maxMp;
        p->ch.sp = p->maxSp;
        sendVitals(slot);
        notice(slot, Text(text::YouLevelUp).arg(p->ch.level).arg(p->ch.statPoints),
               colour::Arrival);
        sendToMap(p->ch.map,
                  MessageBuilder(out::MapMsg)
                      .text(Text(text::OtherLevelUp).arg(p->ch.name).arg(p->ch.level))
                      .num(colour::Arrival)
                      .take(),
                  slot);
    }
    // Sent even without a level-up so the client's experience-to-next figure stays current.
    sendStats(slot); // on disk with the next periodic save
}

// `worn` holds inventory slot numbers, with 0 meaning nothing worn. A weapon use wears the weapon.
// Otherwise one worn non-weapon piece is picked, each with equal chance.
void Game::wearOut(int slot, bool weapon) {
    OnlinePlayer* p = player(slot);
    if (!p)
        return;
    int inv = 0;
    if (weapon) {
        inv = p->ch.worn[EquipWeapon];
    } else {
        int pieces[EquipmentSlotCount], count = 0;
        for (int e = 0; e < EquipmentSlotCount; ++e)
            if (e != EquipWeapon && p->ch.worn[static_cast<std::size_t>(e)])
                pieces[count++] = p->ch.worn[static_cast<std::size_t>(e)];
        if (count)
            inv = pieces[rng_.bounded(count)];
    }
    if (inv < 1 || inv > InventorySize)
        return;
    InventorySlot& it = p->ch.inventory[static_cast<std::size_t>(inv)];
    const ItemRecord* def = world_.item(it.ItemNum);
    // Unbreakable items, and items with no durability maximum (Arg1 ≤ 0), never wear.
    if (!def || def->Unbreakable || def->Arg1 <= 0)
        return;
    it.Durability = static_cast<std::int16_t>(std::max(0, it.Durability - rules::WearPerUse));
    p->dirty = true;
    if (it.Durability > 0) {
        // To limit traffic the client hears only at multiples of 10 and over the last five points,
        // so 50, 40, … 10, then 5 to 1.
        if (it.Durability % 10 == 0 || it.Durability <= 5)
            sendInvSlot(slot, inv);
        if (it.Durability == 5)
            notice(slot, Text(text::NearlyWornOut).arg(def->Name.trimmed()), colour::Refusal);
        return;
    }
    // A broken item is taken off and its inventory slot emptied. The client then gets the slot,
    // the worn list and the new stats.
    notice(slot, Text(text::ItemBroke).arg(def->Name.trimmed()), colour::Refusal);
    takeOff(*p, inv);
    it = {};
    sendInvSlot(slot, inv);
    sendWorn(slot);
    sendStats(slot);
}

// Runs over every NPC slot on a map, and the order within each slot matters. An empty slot may
// respawn. With no players present, targets are dropped and nothing moves. A lost target is
// dropped, and hunters may pick a new one. An adjacent target is struck when the blow is due.
// Otherwise the NPC steps towards it when its step is due.
void Game::npcTick(int map, LiveMap& lm, qint64 now) {
    for (int k = 1; k <= MapNpcCapacity; ++k) {
        LiveNpc& n = lm.npcs[static_cast<std::size_t>(k)];
        if (!n.num) {
            // A negative respawn time means none is scheduled.
            if (n.respawnAtMs >= 0 && now >= n.respawnAtMs)
                spawnNpc(map, k);
            continue;
        }
        if (lm.players.empty()) {
            n.target = 0;
            continue;
        }
        const NpcRecord& def = *world_.npc(n.num);
        // The chase ends when the target leaves, dies, goes offline, is changing maps, or gets
        // further than 2 × sight + 6 away. With sight 5 that is beyond 16 tiles.
        if (n.target) {
            const OnlinePlayer* t = player(n.target);
            if (!t || t->ch.map != map || t->ch.hp <= 0 || t->awaitingMap ||
                Distance(n.x, n.y, t->ch.x, t->ch.y) > 2 * rules::NpcSight(def) + 6)
                n.target = 0; // gone, dead or out of reach: the NPC gives up
        }
        // Only attack-on-sight NPCs and guards choose targets themselves. Others gain one only by
        // being hurt.
        if (!n.target && (def.Behavior == NpcAttackOnSight || def.Behavior == NpcGuard)) {
            // Starting one past sight keeps only players within sight. The nearest wins, and ties
            // go to the first in `lm.players`.
            int best = rules::NpcSight(def) + 1;
            for (int o : lm.players) {
                const OnlinePlayer* q = player(o);
                if (!q || q->awaitingMap || q->ch.hp <= 0)
                    continue;
                if (def.Behavior == NpcGuard && !isPlayerKiller(o))
                    continue; // guards only go after player-killers
                const int d = Distance(n.x, n.y, q->ch.x, q->ch.y);
                if (d < best) {
                    best = d;
                    n.target = o;
                }
            }
            if (n.target) {
                n.nextBlowMs = std::max(n.nextBlowMs, now + rules::NpcAttackMs(def) / 2);
                // Unlike hurtNpc, the attack line here goes only to the chosen player.
                if (!def.AttackSay.isBlank())
                    send(n.target, MessageBuilder(out::SayMsg)
                                       .text(Text(text::SayLine)
                                                 .arg(def.Name.trimmed(), def.AttackSay.trimmed()))
                                       .num(colour::NpcSay)
                                       .take());
            }
        }
        if (!n.target)
            continue;
        const int victim = n.target;
        // Safe to dereference: the target was either rechecked above or just chosen from online
        // players.
        OnlinePlayer& t = *player(victim);
        const int d = Distance(n.x, n.y, t.ch.x, t.ch.y);
        const int dir = DirTowards(n.x, n.y, t.ch.x, t.ch.y);
        if (d == 1) {
            // An adjacent NPC waits for its blow rather than stepping.
            if (now < n.nextBlowMs)
                continue;
            n.nextBlowMs = now + rules::NpcAttackMs(def);
            // The NPC turns to face the target first, and the turn is broadcast only on a change.
            if (n.dir != dir) {
                n.dir = dir;
                sendToMap(map, MessageBuilder(out::NpcDir).num(k).num(dir).take());
            }
            sendToMap(map, MessageBuilder(out::NpcAttack).num(k).take());
            const rules::Stats theirs = rules::EffectiveStats(t.ch, world_);
            // NPC blows use their own speed for criticals and face the player's full block chance,
            // which is not halved.
            const rules::Blow b = rules::Strike(
                rules::NpcAttack(def), rules::PlayerDefence(t.ch, world_),
                rules::CriticalChance(def.Speed), rules::BlockChance(theirs.def),
                static_cast<int>(rng_.bounded(100)), static_cast<int>(rng_.bounded(100)),
                static_cast<int>(rng_.bounded(100)));
            const QString name = def.Name.trimmed();
            if (b.blocked) {
                notice(victim, Text(text::YouBlockNpc).arg(name), colour::Info);
                continue;
            }
            notice(victim,
                   Text(text::NpcHitsYou)
                       .arg(b.critical ? Text(text::CriticalHit) : QString(), name)
                       .arg(b.damage),
                   colour::Hurt);
            wearOut(victim, false);
            // Attacker 0 with the NPC number lets killPlayer name the NPC and lets a guard clear
            // the mark.
            hurtPlayer(victim, b.damage, 0, n.num);
            continue;
        }
        if (now < n.nextStepMs)
            continue;
        // The step time is spent even when both moves turn out blocked.
        n.nextStepMs = now + rules::NpcStepMs(def);
        // Step along the longer axis first, then the other; stay if both are taken.
        const int dx = t.ch.x - n.x, dy = t.ch.y - n.y;
        // For an NPC at (5,5) chasing (8,4): dx = 3 and dy = -1, so `dir` is Right and `other` is
        // Up.
        const int other = std::abs(dx) >= std::abs(dy) ? (dy < 0 ? DirUp : DirDown)
                                                       : (dx < 0 ? DirLeft : DirRight);
        for (int tryDir : {dir, other}) {
            const auto step = StepOf(tryDir);
            // The second axis is skipped when the target is already level with it (delta 0), so
            // the NPC never steps sideways off line.
            if ((tryDir == other && (tryDir == DirUp || tryDir == DirDown ? dy : dx) == 0) ||
                !tileFreeForNpc(map, n.x + step.dx, n.y + step.dy))
                continue;
            n.x += step.dx;
            n.y += step.dy;
            n.dir = tryDir;
            sendToMap(map, MessageBuilder(out::NpcMove)
                               .num(k)
                               .num(n.x)
                               .num(n.y)
                               .num(tryDir)
                               .num(MoveWalking)
                               .take());
            break;
        }
    }
}

// NPCs on the map being left forget this player. Any open shop closes with its farewell line.
void Game::leftMap(int slot, int map) {
    OnlinePlayer* p = player(slot);
    if (!p)
        return;
    for (LiveNpc& n : live(map).npcs)
        if (n.target == slot)
            n.target = 0;
    if (p->shop) {
        const ShopRecord& sh = world_.shops[static_cast<std::size_t>(p->shop)];
        if (!sh.LeaveSay.isBlank())
            notice(slot, Text(text::SayLine).arg(sh.Name.trimmed(), sh.LeaveSay.trimmed()),
                   colour::NpcSay);
        p->shop = 0;
    }
}

// Uses the lowest free item slot and returns its index, or 0 when all MapItemCapacity slots are
// taken. Expiring items get a removal deadline, and others get 0. Item number and durability are
// stored as 16-bit values and coordinates as bytes.
int Game::dropOnMap(int map, int x, int y, int item, int value, int durability, bool expires) {
    LiveMap& lm = live(map);
    for (int i = 1; i <= MapItemCapacity; ++i) {
        MapItemSlot& it = lm.items[static_cast<std::size_t>(i)];
        if (it.ItemNum)
            continue;
        it = {static_cast<std::int16_t>(item), value, static_cast<std::int16_t>(durability),
              static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        lm.itemGoneAt[static_cast<std::size_t>(i)] = expires ? nowMs() + rules::DroppedItemMs : 0;
        sendToMap(map, MessageBuilder(out::SpawnItem)
                           .num(i)
                           .num(item)
                           .num(value)
                           .num(durability)
                           .num(x)
                           .num(y)
                           .take());
        return i;
    }
    return 0;
}

} // namespace halvora::server
