/*
 * Converts an item record to and from the widget-free item form. The item's kind decides which
 * frames the form fills on opening and which record fields Ok rewrites. Kinds with no frames
 * change only name, picture and kind. FormToItem checks first, writes into a copy, and assigns the
 * result only when every check passes, so a refusal leaves the record untouched.
 */
#include "item_form.h"
#include "data/constants.h"
#include "editor_texts.h"
#include <algorithm>
#include <limits>

namespace halvora {

// Equipment kinds show both the equipment and the bonus frame. Potion kinds show the vitals frame,
// the spell kind shows the spell frame, and any other kind shows none.
unsigned ItemFrames(int kind) {
    if (IsEquipmentKind(kind))
        return FrameEquipment | FrameBonus;
    if (IsPotionKind(kind))
        return FrameVitals;
    return kind == ItemSpell ? FrameSpell : 0u;
}

bool ItemBonusAmountShown(int bonusStat) {
    return bonusStat != BonusMovingSpeed;
}

ItemForm ItemToForm(const ItemRecord& item) {
    ItemForm f;
    f.name = item.Name.trimmed();
    f.pic = item.Pic;
    // A kind beyond the caption list opens as "none", and Ok then refuses until a type is chosen.
    f.kind = item.Kind < ItemKindCaptions.size() ? item.Kind : -1;
    f.unbreakable = item.Unbreakable != 0;
    const unsigned frames = ItemFrames(f.kind);
    if (frames & FrameEquipment) {
        f.durability = item.Arg1;
        f.strength = item.Arg2;
        // Five and above all mean moving speed; below 0 is no bonus the list can show.
        f.bonusStat = item.BonusStat < 0 ? -1 : std::min<int>(item.BonusStat, BonusMovingSpeed);
        // The amount is held as text because its box is typed, and TypedI16 reads it back on Ok.
        f.bonusAmount = QString::number(item.BonusAmount);
    }
    if (frames & FrameVitals)
        f.vitalMod = item.Arg1;
    if (frames & FrameSpell)
        f.spell = item.Arg1;
    return f;
}

FormResult FormToItem(const ItemForm& f, ItemRecord& item) {
    if (auto e = CheckText(f.name, NameLength, edtext::Name, "txtName"))
        return e;
    if (f.kind < 0 || f.kind >= static_cast<int>(ItemKindCaptions.size()))
        return FormError{QString::fromLatin1(edtext::ChooseItemType), QStringLiteral("cmbType")};
    // Every write goes to out, and item is assigned only at the end, so an early return leaves it
    // unchanged.
    ItemRecord out = item;
    out.Name.assign(f.name);
    out.Pic = FieldValue<std::int16_t>(f.pic);
    out.Kind = static_cast<std::uint8_t>(f.kind);
    const unsigned frames = ItemFrames(f.kind);
    if (frames & FrameEquipment) {
        const auto amount = TypedI16(f.bonusAmount);
        if (!amount)
            return NumberRefused(QString::fromLatin1(edtext::BonusAmount),
                                 std::numeric_limits<std::int16_t>::min(),
                                 std::numeric_limits<std::int16_t>::max(), "txtAmm");
        out.Arg1 = FieldValue<std::int16_t>(f.durability);
        out.Arg2 = FieldValue<std::int16_t>(f.strength);
        // Equipment writes 0 into Arg3.
        out.Arg3 = 0;
        out.Unbreakable = f.unbreakable ? 1 : 0;
        // An item turned into equipment here has no bonus chosen yet: none.
        out.BonusStat = static_cast<std::int16_t>(std::max(f.bonusStat, 0));
        out.BonusAmount = *amount;
    } else if (frames & (FrameVitals | FrameSpell)) {
        // Vitals and spell both store their one value in Arg1; every field the other kinds use is
        // zeroed.
        const int arg = frames & FrameVitals ? f.vitalMod : f.spell;
        out.Arg1 = FieldValue<std::int16_t>(arg);
        out.Arg2 = out.Arg3 = out.Unbreakable = out.BonusStat = out.BonusAmount = 0;
    }
    item = out;
    return std::nullopt;
}

} // namespace halvora
