// The spell list, casting, and training statistics with the points levels give.
#include "game.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "rules.h"

namespace halvora::server {

void Game::onSpells(int self, const Request&) {
    // Sends the whole spell list of SpellListSize entries, empty ones as 0.
    const Character& c = player(self)->ch;
    MessageBuilder b(out::Spells);
    for (int i = 1; i <= SpellListSize; ++i)
        b.num(c.spells[static_cast<std::size_t>(i)]);
    send(self, b.take());
}

void Game::onCast(int self, const Request& r) {
    // The entry is clamped to 1..SpellListSize. The spell number it holds is checked against
    // 1..SpellCapacity before use.
    const int entry = r.number(1, 1, SpellListSize);
    if (!ready(self))
        return;
    OnlinePlayer& p = *player(self);
    const int num = p.ch.spells[static_cast<std::size_t>(entry)];
    const SpellRecord* sp =
        num >= 1 && num <= SpellCapacity ? &world_.spells[static_cast<std::size_t>(num)] : nullptr;
    if (!sp || sp->Name.isBlank())
        return notice(self, Text(text::NoSpell), colour::Refusal);
    const QString name = sp->Name.trimmed();
    const qint64 now = nowMs();
    // lastActionMs is the cooldown clock that this handler checks and sets.
    if (now - p.lastActionMs < rules::ActionCooldownMs)
        return notice(self, Text(text::NotReadyToCast), colour::Refusal);
    // ClassReq is 1-based against the 0-based classIndex, and 0 allows every class. ClassReq 2
    // means classIndex 1.
    if (sp->ClassReq > 0 && sp->ClassReq - 1 != p.ch.classIndex)
        return notice(self, Text(text::ClassCannotCast).arg(name), colour::Refusal);
    if (p.ch.level < sp->LevelReq)
        return notice(self, Text(text::LevelToCast).arg(sp->LevelReq).arg(name), colour::Refusal);
    // The mana check happens before any target is found, but mana is only taken after every
    // refusal has passed.
    const int cost = rules::ManaCost(*sp);
    if (p.ch.mp < cost)
        return notice(self, Text(text::ManaToCast).arg(cost).arg(name), colour::Refusal);
    const int power = rules::SpellPower(*sp, rules::EffectiveStats(p.ch, world_).magi);

    // Harmful spells go to the first NPC or player ahead; helpful ones to the player faced
    // on the next tile, or else to the caster.
    int victim = 0, k = 0;
    const bool harmful = sp->Kind == SpellSubHP || sp->Kind == SpellSubMP || sp->Kind == SpellSubSP;
    if (harmful) {
        // A nonzero result is an NPC's index in the map's live list. When it is 0, `victim` holds
        // a faced player, if there is one.
        k = npcFaced(p, rules::SpellRange, &victim);
        if (!k && !victim)
            return notice(self, Text(text::NothingToCastAt).arg(name), colour::Refusal);
        if (k) {
            const NpcRecord& def =
                *world_.npc(live(p.ch.map).npcs[static_cast<std::size_t>(k)].num);
            // Shopkeepers, and friendly NPCs that give no experience, cannot be targeted.
            if (def.Behavior == NpcShopKeeper || (def.Behavior == NpcFriendly && def.ExpGiven == 0))
                return notice(self, Text(text::NoFight).arg(def.Name.trimmed()), colour::Info);
        } else if (!mayHurt(self, victim, true)) {
            return;
        }
    } else if (sp->Kind != SpellGiveItem) {
        // The helpful target is only a living player on the adjacent tile with no NPC in between.
        // Anything else falls back to the caster.
        int ahead = 0;
        if (!npcFaced(p, 1, &ahead) && ahead && player(ahead)->ch.hp > 0)
            victim = ahead;
        else
            victim = self;
    }
    if (sp->Kind == SpellGiveItem) {
        if (!world_.itemDefined(sp->Arg1))
            return notice(self, Text(text::Fizzles).arg(name), colour::Refusal);
        const ItemRecord& it = *world_.item(sp->Arg1);
        // At least one item is given. Equipment comes with durability Arg1.
        const int got = giveItem(p, sp->Arg1, std::max<int>(1, sp->Arg2),
                                 IsEquipmentKind(it.Kind) ? it.Arg1 : 0);
        if (!got)
            return notice(self, Text(text::InventoryFull), colour::Refusal);
        sendInvSlot(self, got);
    }

    p.lastActionMs = now;
    p.ch.mp -= cost;
    p.dirty = true;
    send(self, MessageBuilder(out::PlayerMp).num(p.maxMp).num(p.ch.mp).take());
    // Other players on the map see the cast as an attack animation.
    sendToMap(p.ch.map, MessageBuilder(out::Attack).num(self).take(), self);
    if (sp->Kind == SpellGiveItem)
        return notice(self,
                      Text(text::CastReceive)
                          .arg(name)
                          .arg(std::max<int>(1, sp->Arg2))
                          .arg(world_.item(sp->Arg1)->Name.trimmed()),
                      colour::Info);
    if (k) {
        // Only hit points hurt an NPC; mana and stamina spells still anger it.
        const LiveNpc& n = live(p.ch.map).npcs[static_cast<std::size_t>(k)];
        const QString npcName = world_.npc(n.num)->Name.trimmed();
        // The NPC is passed to hurtNpc even with 0 damage, which is how mana and stamina spells
        // still anger it.
        const int damage = sp->Kind == SpellSubHP ? power : 0;
        notice(self,
               damage ? Text(text::SpellHitsNpc).arg(name, npcName).arg(damage)
                      : Text(text::SpellWeakensNpc).arg(name, npcName),
               colour::Hit);
        hurtNpc(p.ch.map, k, damage, self);
        return;
    }
    OnlinePlayer& t = *player(victim);
    const int vital = sp->Kind % 3; // 0 HP, 1 MP, 2 SP
    // The three arrays are indexed by `vital` in the same HP, MP, SP order.
    int* cur[] = {&t.ch.hp, &t.ch.mp, &t.ch.sp};
    const int max[] = {t.maxHp, t.maxMp, t.maxSp};
    const std::string_view names[] = {out::PlayerHp, out::PlayerMp, out::PlayerSp};
    const char* words[] = {"hit points", "mana", "stamina"};
    t.dirty = true;
    if (!harmful) {
        int& v = *cur[vital];
        // Healing is capped at the maximum. With maxMp 30, mp 25 and power 10, the result is 30.
        v = std::min(max[vital], v + power);
        send(victim, MessageBuilder(names[vital]).num(max[vital]).num(v).take());
        if (victim == self)
            notice(self,
                   Text(text::CastRegain).arg(name).arg(power).arg(QLatin1String(words[vital])),
                   colour::Info);
        else {
            notice(self, Text(text::CastOn).arg(name, t.ch.name), colour::Info);
            notice(victim,
                   Text(text::CastOnYou)
                       .arg(p.ch.name, name)
                       .arg(power)
                       .arg(QLatin1String(words[vital])),
                   colour::Info);
        }
        return;
    }
    // The caster is marked as the attacker before any damage is dealt.
    markAttacker(self, victim);
    notice(self,
           Text(text::SpellHitsPlayer)
               .arg(name, t.ch.name)
               .arg(power)
               .arg(QLatin1String(words[vital])),
           colour::Hit);
    notice(
        victim,
        Text(text::SpellHitsYou).arg(p.ch.name, name).arg(power).arg(QLatin1String(words[vital])),
        colour::Hurt);
    // Hit point damage goes through hurtPlayer. Mana and stamina are reduced here, never below 0.
    if (vital == 0)
        return hurtPlayer(victim, power, self, 0);
    int& v = *cur[vital];
    v = std::max(0, v - power);
    send(victim, MessageBuilder(names[vital]).num(max[vital]).num(v).take());
}

void Game::onUseStatPoint(int self, const Request& r) {
    const int code = r.number(1, 0, 3); // the training list: strength, defense, magic, speed
    OnlinePlayer& p = *player(self);
    // Refusals still resend the stats so the client's display matches the server.
    if (p.ch.statPoints <= 0) {
        notice(self, Text(text::NoStatPoints), colour::Refusal);
        return sendStats(self);
    }
    int* stat[] = {&p.ch.str, &p.ch.def, &p.ch.magi, &p.ch.speed};
    const char* words[] = {"strength", "defense", "magic", "speed"};
    int& v = *stat[code];
    if (v >= rules::MaxStat) {
        notice(self, Text(text::StatAtMost).arg(QLatin1String(words[code])), colour::Refusal);
        return sendStats(self);
    }
    ++v;
    --p.ch.statPoints;
    p.dirty = true;
    // Max vitals are recalculated after the raise, since they derive from the stats, and
    // sendVitals then reports the new maxima.
    refreshMaxVitals(self);
    notice(self, Text(text::StatRises).arg(QLatin1String(words[code])).arg(v).arg(p.ch.statPoints),
           colour::Arrival);
    sendStats(self);
    sendVitals(self);
    send(self, MessageBuilder(out::PlayerStats)
                   .num(p.ch.str)
                   .num(p.ch.def)
                   .num(p.ch.speed)
                   .num(p.ch.magi)
                   .take());
    savePlayer(self);
}

} // namespace halvora::server
