// Shops (trade lines and repairs) and inns.
#include "game.h"
#include "net/message_builder.h"
#include "protocol.h"
#include "rules.h"

namespace halvora::server {

namespace {

// The world's money: its first currency item, 0 if it has none.
int CurrencyItem(const World& w) {
    // Scans from item 1 upward, so the lowest-numbered currency item is the one used.
    for (int i = 1; i <= ItemCapacity; ++i)
        if (w.itemDefined(i) && w.items[static_cast<std::size_t>(i)].Kind == ItemCurrency)
            return i;
    return 0;
}

// The shop of that number, when there is one with a name.
const ShopRecord* ShopOf(const World& w, int shop) {
    // Shop numbers are 1-based. Out of range or unnamed both give nullptr.
    if (shop < 1 || shop > ShopCapacity)
        return nullptr;
    const ShopRecord& sh = w.shops[static_cast<std::size_t>(shop)];
    return sh.Name.isBlank() ? nullptr : &sh;
}

// A line counts as offered only when both the price item and the bought item are set. Amounts are
// not checked here.
bool LineOffered(const TradeOffer& t) {
    return t.GiveItem > 0 && t.GetItem > 0;
}

} // namespace

void Game::onTrade(int self, const Request&) {
    // Nothing is answered until ready(self) holds.
    if (!ready(self))
        return;
    OnlinePlayer& p = *player(self);
    // The shop belongs to the player's current map.
    const int shop = world_.map(p.ch.map)->Shop;
    const ShopRecord* sh = ShopOf(world_, shop);
    if (!sh)
        return notice(self, Text(text::NoShop), colour::Refusal);
    // The greeting is shown only when the player comes from a different shop, so reopening the
    // same shop stays quiet.
    if (p.shop != shop && !sh->JoinSay.isBlank())
        notice(self, Text(text::SayLine).arg(sh->Name.trimmed(), sh->JoinSay.trimmed()),
               colour::NpcSay);
    p.shop = shop;
    MessageBuilder b(out::Trade);
    b.num(shop).num(sh->FixesItems);
    // All TradeLineCount lines are sent, empty ones included, each as give item, give value, get
    // item, get value.
    for (int t = 1; t <= TradeLineCount; ++t) {
        const TradeOffer& o = sh->Trades[static_cast<std::size_t>(t)];
        b.num(o.GiveItem).num(o.GiveValue).num(o.GetItem).num(o.GetValue);
    }
    send(self, b.take());
}

void Game::onTradeRequest(int self, const Request& r) {
    // The client sends its list row plus 1, and its list skips empty lines: row n is the
    // n-th offered line, not line n.
    const int row = r.number(1, 1, TradeLineCount);
    if (!ready(self))
        return;
    OnlinePlayer& p = *player(self);
    const int shop = world_.map(p.ch.map)->Shop;
    const ShopRecord* sh = ShopOf(world_, shop);
    if (!sh)
        return notice(self, Text(text::NoShop), colour::Refusal);
    const TradeOffer* line = nullptr;
    for (int t = 1, n = 0; t <= TradeLineCount && !line; ++t)
        if (LineOffered(sh->Trades[static_cast<std::size_t>(t)]) && ++n == row)
            line = &sh->Trades[static_cast<std::size_t>(t)];
    if (!line || !world_.itemDefined(line->GiveItem) || !world_.itemDefined(line->GetItem))
        return notice(self, Text(text::TradeNotOffered), colour::Refusal);
    const ItemRecord& give = *world_.item(line->GiveItem);
    const ItemRecord& get = *world_.item(line->GetItem);
    // A give value below 0 becomes 0, a free trade that takes nothing. A get value is at least 1.
    const int giveValue = std::max(0, line->GiveValue);
    const int getValue = std::max(1, line->GetValue);
    if (countItem(p, line->GiveItem) < giveValue)
        return notice(self, Text(text::YouNeed).arg(giveValue).arg(give.Name.trimmed()),
                      colour::Refusal);
    // Room for what is bought: a free slot, or a stack it joins.
    bool room = false;
    // Equipment never joins a stack, so for equipment only an empty slot counts as room.
    for (int i = 1; i <= InventorySize && !room; ++i) {
        const InventorySlot& it = p.ch.inventory[static_cast<std::size_t>(i)];
        room = it.ItemNum == 0 || (it.ItemNum == line->GetItem && !IsEquipmentKind(get.Kind));
    }
    if (!room)
        return notice(self, Text(text::InventoryFull), colour::Refusal);
    if (giveValue > 0)
        takeItem(self, line->GiveItem, giveValue);
    // Equipment arrives as getValue separate pieces, each with durability Arg1. Anything else
    // arrives as one stack of getValue. `got` counts the pieces actually placed, since the loop
    // stops when giveItem returns 0.
    const int pieces = IsEquipmentKind(get.Kind) ? getValue : 1;
    int got = 0;
    for (int i = 0; i < pieces; ++i) {
        const int at = giveItem(p, line->GetItem, IsEquipmentKind(get.Kind) ? 1 : getValue,
                                IsEquipmentKind(get.Kind) ? get.Arg1 : 0);
        if (!at)
            break;
        ++got;
        sendInvSlot(self, at);
    }
    p.dirty = true;
    // The trade is written at once instead of waiting for the periodic batch.
    savePlayer(self);
    notice(self,
           Text(text::YouTrade)
               .arg(giveValue)
               .arg(give.Name.trimmed())
               .arg(IsEquipmentKind(get.Kind) ? got : getValue)
               .arg(get.Name.trimmed()),
           colour::Info);
}

void Game::onFixItem(int self, const Request& r) {
    // The slot is clamped to 1..InventorySize.
    const int invSlot = r.number(1, 1, InventorySize);
    if (!ready(self))
        return;
    OnlinePlayer& p = *player(self);
    const int shop = world_.map(p.ch.map)->Shop;
    const ShopRecord* sh = ShopOf(world_, shop);
    if (!sh)
        return notice(self, Text(text::NoShop), colour::Refusal);
    // Only a shop whose FixesItems is exactly 1 repairs.
    if (sh->FixesItems != 1)
        return notice(self, Text(text::NoRepairs), colour::Refusal);
    InventorySlot& slot = p.ch.inventory[static_cast<std::size_t>(invSlot)];
    const ItemRecord* def = world_.item(slot.ItemNum);
    if (!def || def->Name.isBlank())
        return notice(self, Text(text::EmptyInventorySlot), colour::Refusal);
    const QString name = def->Name.trimmed();
    // Arg1 is the full durability. Only breakable equipment with a positive full value can be
    // repaired.
    if (!IsEquipmentKind(def->Kind) || def->Unbreakable || def->Arg1 <= 0)
        return notice(self, Text(text::CannotRepair).arg(name), colour::Refusal);
    // A durability of 0 or below, or one already at full, is refused as needing no repair.
    if (slot.Durability <= 0 || slot.Durability >= def->Arg1)
        return notice(self, Text(text::AsGoodAsNew).arg(name), colour::Info);
    const int price = rules::RepairPrice(*def, slot.Durability);
    const int money = CurrencyItem(world_);
    // A priced repair needs a currency item in the world and enough of it. "coins" names the money
    // only when the world defines none.
    if (price > 0 && (!money || countItem(p, money) < price))
        return notice(
            self,
            Text(text::RepairCosts)
                .arg(name)
                .arg(price)
                .arg(money ? world_.item(money)->Name.trimmed() : QStringLiteral("coins")),
            colour::Refusal);
    if (price > 0)
        takeItem(self, money, price);
    // The repair always restores full durability, whatever the price paid.
    slot.Durability = def->Arg1;
    p.dirty = true;
    sendInvSlot(self, invSlot);
    savePlayer(self);
    notice(self, Text(text::Repaired).arg(name).arg(price).arg(world_.item(money)->Name.trimmed()),
           colour::Info);
}

void Game::onInnSleep(int self, const Request&) {
    if (!ready(self))
        return;
    OnlinePlayer& p = *player(self);
    // Inns are keyed by map number, and the value is the price of a bed.
    const auto inn = world_.inns.find(p.ch.map);
    if (inn == world_.inns.end())
        return notice(self, Text(text::NoInn), colour::Refusal);
    const int price = inn->second;
    const int money = CurrencyItem(world_);
    // The bed is free when the price is 0 or below, or when the world has no currency item.
    if (price > 0 && money) {
        if (countItem(p, money) < price)
            return notice(self,
                          Text(text::BedCosts).arg(price).arg(world_.item(money)->Name.trimmed()),
                          colour::Refusal);
        takeItem(self, money, price);
    }
    // Sleeping restores all three vitals to their maxima, then sends and saves them.
    p.ch.hp = p.maxHp;
    p.ch.mp = p.maxMp;
    p.ch.sp = p.maxSp;
    p.dirty = true;
    sendVitals(self);
    savePlayer(self);
    notice(self, Text(text::SleptWell), colour::Info);
}

} // namespace halvora::server
