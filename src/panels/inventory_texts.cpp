/*
 * Builds the inventory texts from the local player's slots in ClientState: the list row, the
 * description, the grid tooltip and the repair row. SlotItem is the shared lookup: it rejects
 * slots outside 1..InventorySize and leaves empty-slot detection to the item table lookup, and
 * each text starts from the item's trimmed name. Currency items show their amount in parentheses;
 * other items show their stat bonus and, when worn, a worn suffix.
 */
#include "inventory_texts.h"
#include "data/latin1.h"
#include "panel_texts.h"

namespace halvora {

namespace {

// Bonus stats 1..4 name a stat through BonusWords; every value from 5 up is the movement speed
// bonus.
constexpr int SpeedBonusFrom = 5;

bool IsCurrency(const ItemRecord& item) {
    return item.Kind == ItemCurrency;
}

// "   +3 STR", "   + Movement Speed" or nothing.
QString BonusText(const ItemRecord& item) {
    const int stat = item.BonusStat;
    if (stat >= SpeedBonusFrom)
        return Latin1(panel_text::SpeedBonus);
    // For example stat 1 with amount 3 gives the lead, "3", a space and BonusWords[0]; a stat of 0
    // or below gives no text.
    if (stat >= 1)
        return Latin1(panel_text::BonusLead) + QString::number(item.BonusAmount) +
               QLatin1Char(' ') +
               Latin1(panel_text::BonusWords[static_cast<std::size_t>(stat - 1)]);
    return {};
}

bool HasStatBonus(const ItemRecord& item) {
    return item.BonusStat >= 1 && item.BonusStat < SpeedBonusFrom;
}

QString AmountText(std::int32_t amount) {
    return QStringLiteral(" (") + QString::number(amount) + QLatin1Char(')');
}

} // namespace

const ItemRecord* SlotItem(const ClientState& s, int slot) {
    if (slot < 1 || slot > InventorySize)
        return nullptr;
    return s.ItemTable.at(s.GetPlayerInvItemNum(s.LocalPlayer, slot));
}

std::int32_t SlotAmount(const ClientState& s, int slot) {
    // There is no range check here; every caller in this code calls it only after SlotItem has
    // found an item.
    return s.GetPlayerInvItemValue(s.LocalPlayer, slot);
}

bool IsSlotWorn(const ClientState& s, int slot) {
    // A slot counts as worn when any of the equipment fields names it.
    for (int e = 0; e < EquipmentSlotCount; ++e)
        if (s.GetPlayerWorn(s.LocalPlayer, static_cast<EquipmentSlot>(e)) == slot)
            return true;
    return false;
}

QString InventoryRowText(const ClientState& s, int slot) {
    const ItemRecord* item = SlotItem(s, slot);
    if (!item)
        return Latin1(panel_text::FreeInventorySlot);
    const QString head = QString::number(slot) + QStringLiteral(": ") + item->Name.trimmed();
    if (IsCurrency(*item))
        return head + AmountText(SlotAmount(s, slot));
    QString row = head + BonusText(*item);
    if (IsSlotWorn(s, slot))
        row +=
            Latin1(HasStatBonus(*item) ? panel_text::WornSuffixAfterBonus : panel_text::WornSuffix);
    return row;
}

QString DescribeText(const ClientState& s, int slot) {
    const ItemRecord* item = SlotItem(s, slot);
    if (!item)
        return {};
    if (IsCurrency(*item))
        return item->Name.trimmed() + AmountText(SlotAmount(s, slot));
    QString text = item->Name.trimmed() + BonusText(*item);
    if (IsSlotWorn(s, slot))
        text += Latin1(panel_text::WornSuffix);
    return text;
}

QString ItemToolTip(const ClientState& s, int slot) {
    const ItemRecord* item = SlotItem(s, slot);
    if (!item)
        return {};
    QString tip = item->Name.trimmed();
    // The bonus text starts with blanks; trimming them leaves exactly one space between name and
    // bonus.
    if (const QString bonus = TrimBlanks(BonusText(*item)); !bonus.isEmpty())
        tip += QLatin1Char(' ') + bonus;
    if (IsCurrency(*item))
        tip += AmountText(SlotAmount(s, slot));
    return tip;
}

QString RepairRowText(const ClientState& s, int slot) {
    const ItemRecord* item = SlotItem(s, slot);
    if (!item)
        return Latin1(panel_text::UnusedSlot);
    return QString::number(slot) + QStringLiteral(": ") + item->Name.trimmed();
}

} // namespace halvora
