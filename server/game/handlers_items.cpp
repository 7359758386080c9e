// Using and dropping items: potions, equipment, spell scrolls, keys; worn slots.
#include "game.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "rules.h"

namespace halvora::server {

namespace {

// The worn slot an equipment kind goes into; -1 for kinds that are not worn.
int EquipSlotOf(int kind) {
    switch (kind) {
    case ItemWeapon:
        return EquipWeapon;
    case ItemArmor:
        return EquipArmor;
    case ItemHelmet:
        return EquipHelmet;
    case ItemShield:
        return EquipShield;
    case ItemBoots:
        return EquipBoots;
    case ItemGloves:
        return EquipGloves;
    case ItemLegs:
        return EquipLegs;
    case ItemWristband:
        return EquipWristband;
    case ItemRing:
        return EquipRing;
    case ItemNecklace:
        return EquipNecklace;
    default:
        return -1;
    }
}

// Lowers a stack by one; an emptied slot is cleared.
void UseOne(InventorySlot& slot) {
    if (--slot.Value <= 0)
        slot = {};
}

} // namespace

// Out-of-range slot numbers are ignored. The fields go out as slot, item, amount and durability.
void Game::sendInvSlot(int slot, int invSlot) {
    OnlinePlayer* p = player(slot);
    if (!p || invSlot < 1 || invSlot > InventorySize)
        return;
    const InventorySlot& it = p->ch.inventory[static_cast<std::size_t>(invSlot)];
    send(slot, MessageBuilder(out::PlayerInvUpdate)
                   .num(invSlot)
                   .num(it.ItemNum)
                   .num(it.Value)
                   .num(it.Durability)
                   .take());
}

void Game::sendWorn(int slot) {
    OnlinePlayer* p = player(slot);
    if (!p)
        return;
    MessageBuilder b(out::PlayerWornEq);
    // The worn inventory slot numbers go out in equipment-slot order, followed by the base stats
    // with no equipment bonuses.
    for (int w : p->ch.worn)
        b.num(w);
    send(slot, b.take());
    send(slot, MessageBuilder(out::PlayerStats)
                   .num(p->ch.str)
                   .num(p->ch.def)
                   .num(p->ch.speed)
                   .num(p->ch.magi)
                   .take());
}

// Clears every equipment slot that points at this inventory slot.
void Game::takeOff(OnlinePlayer& p, int invSlot) {
    for (int& w : p.ch.worn)
        if (w == invSlot)
            w = 0;
}

// Each matching slot counts its amount, or 1 when that is 0, and the total is capped at
// 2,000,000,000. An item number of 0 or below counts nothing.
int Game::countItem(const OnlinePlayer& p, int item) const {
    qint64 n = 0;
    for (int s = 1; s <= InventorySize; ++s)
        if (const InventorySlot& it = p.ch.inventory[static_cast<std::size_t>(s)];
            it.ItemNum == item && item > 0)
            n += std::max(1, it.Value);
    return static_cast<int>(std::min<qint64>(n, 2'000'000'000));
}

// Takes `amount` of an item from the player's slots (the caller has counted them).
void Game::takeItem(int slot, int item, int amount) {
    OnlinePlayer& p = *player(slot);
    // Lowest slots are consumed first. Taking 7 from slot 3 (5 held) and slot 7 (4 held) empties
    // slot 3 and leaves 2 in slot 7.
    for (int s = 1; s <= InventorySize && amount > 0; ++s) {
        InventorySlot& it = p.ch.inventory[static_cast<std::size_t>(s)];
        if (it.ItemNum != item)
            continue;
        const int here = std::max(1, it.Value);
        if (here <= amount) {
            amount -= here;
            takeOff(p, s);
            it = {};
        } else {
            it.Value -= amount;
            amount = 0;
        }
        sendInvSlot(slot, s);
    }
    // The worn list is always resent, since an emptied slot may have been worn.
    sendWorn(slot);
    p.dirty = true;
}

void Game::onUseItem(int self, const Request& r) {
    // The slot number is read before the ready check, so a malformed request fails first.
    const int invSlot = r.number(1, 1, InventorySize);
    if (!ready(self))
        return;
    OnlinePlayer& p = *player(self);
    InventorySlot& slot = p.ch.inventory[static_cast<std::size_t>(invSlot)];
    const ItemRecord* def = world_.item(slot.ItemNum);
    if (!def || def->Name.isBlank())
        return notice(self, Text(text::EmptyInventorySlot), colour::Refusal);
    const QString name = def->Name.trimmed();
    auto done = [&](const QString& what, int colour) {
        p.dirty = true;
        sendInvSlot(self, invSlot);
        notice(self, what, colour);
    };
    // Using equipment toggles it: if this slot is the one worn in its place it comes off,
    // otherwise it replaces whatever was there.
    if (IsEquipmentKind(def->Kind)) {
        const auto e = static_cast<std::size_t>(EquipSlotOf(def->Kind));
        if (p.ch.worn[e] == invSlot) {
            p.ch.worn[e] = 0;
            notice(self, Text(text::TakeOff).arg(name), colour::Info);
        } else {
            // An item with no durability yet starts at its maximum (Arg1), and never below 1.
            if (slot.Durability <= 0)
                slot.Durability = static_cast<std::int16_t>(std::max<int>(1, def->Arg1));
            p.ch.worn[e] = invSlot;
            notice(self, Text(text::PutOn).arg(name), colour::Info);
        }
        p.dirty = true;
        sendWorn(self);
        // Removing gear can lower the maxima and so trim current vitals.
        refreshMaxVitals(self);
        sendStats(self);
        return;
    }
    if (IsPotionKind(def->Kind)) {
        const int k = def->Kind;
        // Kinds up to ItemPotionAddSP restore, and later ones drain. A negative Arg1 counts as 0.
        // Restoring stops at the maximum, while draining has no floor until the death check.
        const bool add = k <= ItemPotionAddSP;
        const int vital = (k - ItemPotionAddHP) % 3; // 0 HP, 1 MP, 2 SP
        int* cur[] = {&p.ch.hp, &p.ch.mp, &p.ch.sp};
        const int max[] = {p.maxHp, p.maxMp, p.maxSp};
        const std::string_view names[] = {out::PlayerHp, out::PlayerMp, out::PlayerSp};
        int& v = *cur[vital];
        v = add ? std::min(max[vital], v + std::max<int>(0, def->Arg1))
                : v - std::max<int>(0, def->Arg1);
        // Used up before the death check, so a fatal potion is still consumed.
        UseOne(slot);
        done(add ? Text(text::Drink).arg(name) : Text(text::DrinkFoul).arg(name),
             add ? colour::Info : colour::Hurt);
        // Only HP at 0 or below kills. MP and SP are floored at 0 instead. killPlayer resends the
        // vitals itself.
        if (vital == 0 && v <= 0)
            return killPlayer(self, 0, 0);
        v = std::max(0, v);
        send(self, MessageBuilder(names[vital]).num(max[vital]).num(v).take());
        return;
    }
    switch (def->Kind) {
    case ItemSpell: {
        const int spell = def->Arg1;
        const SpellRecord* sp = spell >= 1 && spell <= SpellCapacity
                                    ? &world_.spells[static_cast<std::size_t>(spell)]
                                    : nullptr;
        if (!sp || sp->Name.isBlank())
            return notice(self, Text(text::ScrollBlank).arg(name), colour::Refusal);
        const QString spellName = sp->Name.trimmed();
        // ClassReq counts classes from 1, and 0 means any class. A ClassReq beyond the class list
        // is not enforced.
        if (sp->ClassReq > 0 && sp->ClassReq - 1 != p.ch.classIndex &&
            sp->ClassReq - 1 < static_cast<int>(world_.classes.size()))
            return notice(self,
                          Text(text::OnlyClassLearns)
                              .arg(world_.classes[sp->ClassReq - 1u].Name.trimmed(), spellName),
                          colour::Refusal);
        int freeSlot = 0;
        // Scanning downward checks the whole list for duplicates and leaves `freeSlot` at the
        // lowest empty slot.
        for (int i = SpellListSize; i >= 1; --i) {
            if (p.ch.spells[static_cast<std::size_t>(i)] == spell)
                return notice(self, Text(text::AlreadyKnown).arg(spellName), colour::Refusal);
            if (!p.ch.spells[static_cast<std::size_t>(i)])
                freeSlot = i;
        }
        if (!freeSlot)
            return notice(self, Text(text::NoRoomForSpells), colour::Refusal);
        p.ch.spells[static_cast<std::size_t>(freeSlot)] = spell;
        UseOne(slot);
        done(Text(text::YouLearn).arg(spellName), colour::Arrival);
        return;
    }
    case ItemKey: {
        // A key opens the door the player faces; the tile says whether the key is used up.
        const auto step = StepOf(p.ch.dir);
        const int x = p.ch.x + step.dx, y = p.ch.y + step.dy;
        const MapRecord& m = *world_.map(p.ch.map);
        // The faced tile must be a key tile whose Arg1 names this item.
        if (!MapRecord::InBounds(x, y) || m.tile(x, y).Attribute != TileKey ||
            m.tile(x, y).Arg1 != slot.ItemNum)
            return notice(self, Text(text::KeyFitsNothing), colour::Info);
        openDoor(p.ch.map, x, y);
        // Arg2 == 1 consumes the key.
        if (m.tile(x, y).Arg2 == 1) {
            UseOne(slot);
            done(Text(text::DoorOpensKeyStays), colour::Info);
        } else {
            notice(self, Text(text::DoorOpens), colour::Info);
        }
        // Saved at once so the key's use is stored straight away.
        savePlayer(self);
        return;
    }
    case ItemCurrency:
        return notice(self, Text(text::MoneyIsForShops), colour::Info);
    default:
        return notice(self, Text(text::CannotUse).arg(name), colour::Info);
    }
}

void Game::onMapDropItem(int self, const Request& r) {
    const int invSlot = r.number(1, 1, InventorySize);
    // Field 2 is the asked-for amount, read only for currency.
    const int amount = r.number(2, 0, 2'000'000'000);
    if (!ready(self) || !itemMoveAllowed(self))
        return;
    OnlinePlayer& p = *player(self);
    // What a new character starts with (or buys with it) stays with it for a while: creating,
    // dropping and deleting characters over and over mints nothing for another one.
    const qint64 holdSeconds = settings_.newCharacterDropMinutes * 60LL;
    // Remaining time rounds up to whole minutes. With a 30-minute hold and 1750 s played, 50 s
    // remain, which shows as 1 minute.
    if (const qint64 played = playedSeconds(p); played < holdSeconds)
        return notice(self,
                      Text(text::NewCharacterKeepsGoods)
                          .arg(settings_.newCharacterDropMinutes)
                          .arg((holdSeconds - played + 59) / 60),
                      colour::Refusal);
    InventorySlot& slot = p.ch.inventory[static_cast<std::size_t>(invSlot)];
    const ItemRecord* def = world_.item(slot.ItemNum);
    if (!def || def->Name.isBlank())
        return notice(self, Text(text::EmptyInventorySlot), colour::Refusal);
    const MapRecord& m = *world_.map(p.ch.map);
    // Nothing may be dropped on a warp tile.
    if (m.tile(p.ch.x, p.ch.y).Attribute == TileWarp)
        return notice(self, Text(text::NoRoomToDrop), colour::Refusal);
    // Currency splits: the amount asked for (at least 1, at most what is held); other items
    // go whole.
    const bool currency = def->Kind == ItemCurrency;
    const int held = std::max(1, slot.Value);
    // Asking 80 from 50 held drops 50, and asking 0 drops 1.
    const int dropped = currency ? std::clamp(amount, 1, held) : slot.Value;
    // A full item list on the map leaves the inventory untouched.
    if (!dropOnMap(p.ch.map, p.ch.x, p.ch.y, slot.ItemNum, dropped, slot.Durability, true))
        return notice(self, Text(text::NoRoomToDrop), colour::Refusal);
    notice(self,
           currency || dropped > 1 ? Text(text::DropAmount).arg(dropped).arg(def->Name.trimmed())
                                   : Text(text::DropOne).arg(def->Name.trimmed()),
           colour::Info);
    // Checked before the slot is cleared, since clearing also takes it off.
    const bool wasWorn = std::find(p.ch.worn.begin(), p.ch.worn.end(), invSlot) != p.ch.worn.end();
    if (currency && dropped < held) {
        slot.Value -= dropped;
    } else {
        takeOff(p, invSlot);
        slot = {};
    }
    p.dirty = true;
    sendInvSlot(self, invSlot);
    if (wasWorn) {
        sendWorn(self);
        refreshMaxVitals(self);
        sendStats(self);
    }
    // Saved at once so the drop and the inventory agree on disk.
    savePlayer(self);
}

// `itemMoves.take` decides whether another move fits the rate. The refusal notice is sent only
// once per run of refusals, and the flag resets after the next allowed move.
bool Game::itemMoveAllowed(int slot) {
    OnlinePlayer& p = *player(slot);
    if (p.itemMoves.take(nowMs())) {
        p.itemMovesTold = false;
        return true;
    }
    if (!std::exchange(p.itemMovesTold, true))
        notice(slot, Text(text::ItemsTooFast), colour::Refusal);
    return false;
}

} // namespace halvora::server
