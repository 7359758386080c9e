// The spell list, casting, and training statistics with the points levels give.
#include "game_server.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "rules.h"
#include "session.h"

namespace halvora::server {

// Sends entries 1 through SpellListSize of the character's spell list in order, empty entries
// included. Index 0 of `spells` is never sent, matching the 1-based entry that onCast reads.
void GameServer::onSpells(Session& s, const Request&) {
    const Character& c = player(s.slot)->ch;
    MessageBuilder b(out::Spells);
    for (int i = 1; i <= SpellListSize; ++i)
        b.num(c.spells[static_cast<std::size_t>(i)]);
    send(s, b.take());
}

void GameServer::onCast(Session& s, const Request& r) {
    // The entry is read before the ready check, in the same 1-based range that onSpells sends.
    const int entry = r.number(1, 1, SpellListSize);
    if (!ready(s))
        return;
    OnlinePlayer& p = *player(s.slot);
    const int num = p.ch.spells[static_cast<std::size_t>(entry)];
    // A spell number outside 1..SpellCapacity and a defined spell with a blank name are both
    // treated as no spell. An empty entry holding 0 ends up here.
    const SpellRecord* sp =
        num >= 1 && num <= SpellCapacity ? &world_.spells[static_cast<std::size_t>(num)] : nullptr;
    if (!sp || sp->Name.isBlank())
        return notice(s.slot, Text(text::NoSpell), colour::Refusal);
    const QString name = sp->Name.trimmed();
    const qint64 now = nowMs();
    if (now - p.lastActionMs < rules::ActionCooldownMs)
        return notice(s.slot, Text(text::NotReadyToCast), colour::Refusal);
    // ClassReq is one-based, with 0 meaning any class. ClassReq 3 allows only classIndex 2.
    if (sp->ClassReq > 0 && sp->ClassReq - 1 != p.ch.classIndex)
        return notice(s.slot, Text(text::ClassCannotCast).arg(name), colour::Refusal);
    if (p.ch.level < sp->LevelReq)
        return notice(s.slot, Text(text::LevelToCast).arg(sp->LevelReq).arg(name), colour::Refusal);
    const int cost = rules::ManaCost(*sp);
    if (p.ch.mp < cost)
        return notice(s.slot, Text(text::ManaToCast).arg(cost).arg(name), colour::Refusal);
    const int power = rules::SpellPower(*sp, rules::EffectiveStats(p.ch, world_).magi);

    // Harmful spells go to the first NPC or player ahead; helpful ones to the player faced
    // on the next tile, or else to the caster.
    int victim = 0, k = 0;
    // Only the three drain kinds count as harmful. Every other kind heals or gives an item.
    const bool harmful = sp->Kind == SpellSubHP || sp->Kind == SpellSubMP || sp->Kind == SpellSubSP;
    if (harmful) {
        k = npcFaced(p, rules::SpellRange, &victim);
        if (!k && !victim)
            return notice(s.slot, Text(text::NothingToCastAt).arg(name), colour::Refusal);
        if (k) {
            const NpcRecord& def =
                *world_.npc(live(p.ch.map).npcs[static_cast<std::size_t>(k)].num);
            // Shopkeepers, and friendly NPCs that give no experience, cannot be targeted. The
            // refusal costs neither mana nor cooldown.
            if (def.Behavior == NpcShopKeeper || (def.Behavior == NpcFriendly && def.ExpGiven == 0))
                return notice(s.slot, Text(text::NoFight).arg(def.Name.trimmed()), colour::Info);
        } else if (!mayHurt(s.slot, victim, true)) {
            // When mayHurt refuses, this method sends no notice of its own.
            return;
        }
    } else if (sp->Kind != SpellGiveItem) {
        int ahead = 0;
        // A helpful spell reaches only one tile. It lands on a living player there, and falls back
        // to the caster when the tile holds an NPC, nobody, or a player with 0 hit points.
        if (!npcFaced(p, 1, &ahead) && ahead && player(ahead)->ch.hp > 0)
            victim = ahead;
        else
            victim = s.slot;
    }
    if (sp->Kind == SpellGiveItem) {
        if (!world_.itemDefined(sp->Arg1))
            return notice(s.slot, Text(text::Fizzles).arg(name), colour::Refusal);
        const ItemRecord& it = *world_.item(sp->Arg1);
        // Arg1 is the item number and Arg2 the count, raised to at least 1. For equipment kinds
        // the item's own Arg1 is passed as the fourth argument, otherwise 0. A return of 0 means
        // the inventory is full.
        const int got = giveItem(p, sp->Arg1, std::max<int>(1, sp->Arg2),
                                 IsEquipmentKind(it.Kind) ? it.Arg1 : 0);
        if (!got)
            return notice(s.slot, Text(text::InventoryFull), colour::Refusal);
        sendInvSlot(s.slot, got);
    }

    // The cast now counts: the cooldown restarts, mana is spent, the caster's new mana is sent and
    // the Attack message goes to the map.
    p.lastActionMs = now;
    p.ch.mp -= cost;
    p.dirty = true;
    send(s, MessageBuilder(out::PlayerMp).num(p.maxMp).num(p.ch.mp).take());
    sendToMap(p.ch.map, MessageBuilder(out::Attack).num(s.slot).take(), s.slot);
    if (sp->Kind == SpellGiveItem)
        return notice(s.slot,
                      Text(text::CastReceive)
                          .arg(name)
                          .arg(std::max<int>(1, sp->Arg2))
                          .arg(world_.item(sp->Arg1)->Name.trimmed()),
                      colour::Info);
    if (k) {
        // Only hit points hurt an NPC; mana and stamina spells still anger it.
        const LiveNpc& n = live(p.ch.map).npcs[static_cast<std::size_t>(k)];
        const QString npcName = world_.npc(n.num)->Name.trimmed();
        // Only a hit-point spell does damage to an NPC. hurtNpc is still called with 0 damage and
        // the caster's slot for the other drain kinds.
        const int damage = sp->Kind == SpellSubHP ? power : 0;
        notice(s.slot,
               damage ? Text(text::SpellHitsNpc).arg(name, npcName).arg(damage)
                      : Text(text::SpellWeakensNpc).arg(name, npcName),
               colour::Hit);
        hurtNpc(p.ch.map, k, damage, s.slot);
        return;
    }
    OnlinePlayer& t = *player(victim);
    // The pointer, maximum, message name and word arrays share one order, so the single index
    // `vital` picks all four together.
    const int vital = sp->Kind % 3; // 0 HP, 1 MP, 2 SP
    int* cur[] = {&t.ch.hp, &t.ch.mp, &t.ch.sp};
    const int max[] = {t.maxHp, t.maxMp, t.maxSp};
    const std::string_view names[] = {out::PlayerHp, out::PlayerMp, out::PlayerSp};
    const char* words[] = {"hit points", "mana", "stamina"};
    t.dirty = true;
    if (!harmful) {
        int& v = *cur[vital];
        // Healing is capped at the maximum. With hp 40, maxHp 50 and power 25, the result is 50.
        v = std::min(max[vital], v + power);
        send(*t.session, MessageBuilder(names[vital]).num(max[vital]).num(v).take());
        if (victim == s.slot)
            notice(s.slot,
                   Text(text::CastRegain).arg(name).arg(power).arg(QLatin1String(words[vital])),
                   colour::Info);
        else {
            notice(s.slot, Text(text::CastOn).arg(name, t.ch.name), colour::Info);
            notice(victim,
                   Text(text::CastOnYou)
                       .arg(p.ch.name, name)
                       .arg(power)
                       .arg(QLatin1String(words[vital])),
                   colour::Info);
        }
        return;
    }
    // The caster is recorded as the victim's attacker before any damage is applied.
    markAttacker(s.slot, victim);
    notice(s.slot,
           Text(text::SpellHitsPlayer)
               .arg(name, t.ch.name)
               .arg(power)
               .arg(QLatin1String(words[vital])),
           colour::Hit);
    notice(
        victim,
        Text(text::SpellHitsYou).arg(p.ch.name, name).arg(power).arg(QLatin1String(words[vital])),
        colour::Hurt);
    if (vital == 0)
        return hurtPlayer(victim, power, s.slot, 0);
    int& v = *cur[vital];
    // A drain stops at zero. With mp 10 and power 25, mp becomes 0.
    v = std::max(0, v - power);
    send(*t.session, MessageBuilder(names[vital]).num(max[vital]).num(v).take());
}

void GameServer::onUseStatPoint(Session& s, const Request& r) {
    // `code` indexes both `stat` and `words` below, so their orders must match.
    const int code = r.number(1, 0, 3); // the training list: strength, defense, magic, speed
    OnlinePlayer& p = *player(s.slot);
    // Every refusal resends the statistics, so the client's view is corrected even when nothing
    // changed.
    if (p.ch.statPoints <= 0) {
        notice(s.slot, Text(text::NoStatPoints), colour::Refusal);
        return sendStats(s.slot);
    }
    int* stat[] = {&p.ch.str, &p.ch.def, &p.ch.magi, &p.ch.speed};
    const char* words[] = {"strength", "defense", "magic", "speed"};
    int& v = *stat[code];
    if (v >= rules::MaxStat) {
        notice(s.slot, Text(text::StatAtMost).arg(QLatin1String(words[code])), colour::Refusal);
        return sendStats(s.slot);
    }
    ++v;
    --p.ch.statPoints;
    p.dirty = true;
    // The maximum vitals are recomputed only after the stat has risen and the point has been
    // spent.
    refreshMaxVitals(s.slot);
    notice(s.slot,
           Text(text::StatRises).arg(QLatin1String(words[code])).arg(v).arg(p.ch.statPoints),
           colour::Arrival);
    sendStats(s.slot);
    sendVitals(s.slot);
    // This message lists speed before magic, unlike the stat array order of strength, defense,
    // magic, speed.
    send(s, MessageBuilder(out::PlayerStats)
                .num(p.ch.str)
                .num(p.ch.def)
                .num(p.ch.speed)
                .num(p.ch.magi)
                .take());
    // The character is saved on every point spent, not only marked dirty.
    savePlayer(s.slot);
}

} // namespace halvora::server
