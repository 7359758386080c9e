/*
 * Builds the shop editor's list rows and moves values between a ShopRecord and the editor's
 * controls. ShopItemRows and TradeLineRows turn the client state's item table and the record's
 * trades into row texts. UpdateTradeLine writes one trade line into the record as soon as it is
 * called, while FormToShop later writes only the name, the two texts and the repair flag. Both
 * writers check every value before they assign anything, so a refusal leaves the record as it was.
 */
#include "shop_form.h"
#include "data/client_state.h"
#include "editor_texts.h"
#include <limits>

namespace halvora {

namespace {

// A null entry from the table gives an empty name, so a trade line that names an unknown item
// still forms a row.
QString ItemName(const ClientState& state, int item) {
    const ItemRecord* r = state.ItemTable.at(item);
    return r ? r->Name.trimmed() : QString();
}

// The message quotes the whole int32 range, and `control` names the value box that was refused.
FormError ValueRefused(const char* control) {
    return NumberRefused(QString::fromLatin1(edtext::Value),
                         std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), control);
}

} // namespace

QStringList ShopItemRows(const ClientState& state) {
    // Row 0 is the "None" row, so a row's position equals its item number: row 1 is item 1, and so
    // on up to ItemCapacity.
    QStringList rows{QString::fromLatin1(edtext::NoItem)};
    rows.reserve(ItemCapacity + 1);
    for (int n = 1; n <= ItemCapacity; ++n)
        rows.append(QString::number(n) + QStringLiteral(": ") + state.ItemTable[n].Name.trimmed());
    return rows;
}

QStringList TradeLineRows(const ClientState& state, const ShopRecord& shop) {
    QStringList rows;
    for (int i = 1; i <= TradeLineCount; ++i) {
        // The trades are indexed by line number, so slot 0 is never listed.
        const TradeOffer& t = shop.Trades[static_cast<std::size_t>(i)];
        // An empty line still adds a row, so row i - 1 always stands for line i.
        if (t.isEmpty()) {
            rows.append(QString::fromLatin1(edtext::EmptyTradeSlot));
            continue;
        }
        // Joined, not arg()-formatted: a name may hold "%1".
        rows.append(QString::number(i) + QStringLiteral(": ") + QString::number(t.GiveValue) +
                    QLatin1Char(' ') + ItemName(state, t.GiveItem) +
                    QLatin1String(edtext::TradeFor) + QString::number(t.GetValue) +
                    QLatin1Char(' ') + ItemName(state, t.GetItem));
    }
    return rows;
}

ShopForm ShopToForm(const ShopRecord& shop) {
    return {shop.Name.trimmed(), shop.JoinSay.trimmed(), shop.LeaveSay.trimmed(),
            shop.FixesItems != 0};
}

FormResult UpdateTradeLine(const TradeLineForm& f, int line, ShopRecord& shop) {
    if (line < 1 || line > TradeLineCount)
        return std::nullopt; // no line chosen: nothing to write
    // Both boxes are parsed before the write, so a bad get value leaves the line untouched even
    // when the give value was good.
    const auto give = TypedI32(f.giveValue);
    if (!give)
        return ValueRefused("txtItemGiveValue");
    const auto get = TypedI32(f.getValue);
    if (!get)
        return ValueRefused("txtItemGetValue");
    // The fields are filled in the order give item, give value, get item, get value. The item
    // numbers come from the combo boxes as they stand.
    shop.Trades[static_cast<std::size_t>(line)] = {f.giveItem, *give, f.getItem, *get};
    return std::nullopt;
}

FormResult FormToShop(const ShopForm& f, ShopRecord& shop) {
    // The texts are checked in the order name, join text, leave text, and the first refusal is
    // returned before any field is assigned.
    if (auto e = CheckText(f.name, NameLength, edtext::Name, "txtName"))
        return e;
    if (auto e = CheckText(f.joinSay, SayLength, edtext::JoinSay, "txtJoinSay"))
        return e;
    if (auto e = CheckText(f.leaveSay, SayLength, edtext::LeaveSay, "txtLeaveSay"))
        return e;
    shop.Name.assign(f.name);
    shop.JoinSay.assign(f.joinSay);
    shop.LeaveSay.assign(f.leaveSay);
    shop.FixesItems = f.fixesItems ? 1 : 0;
    return std::nullopt;
}

} // namespace halvora
