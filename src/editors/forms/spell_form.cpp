/*
 * Fills the spell editor's class list and converts between a SpellRecord and a SpellForm. The kind
 * decides what the record's arguments mean: for "Give Item", Arg1 and Arg2 are the item number and
 * value, and for any other kind Arg1 is the vital modifier. FormToSpell checks the name, the class
 * and the kind first. It then edits a copy and assigns it in one step, so a refusal leaves the
 * record unchanged.
 */
#include "spell_form.h"
#include "data/client_state.h"
#include "editor_texts.h"

namespace halvora {

namespace {
// A kind at or above this count has no caption and is shown as no choice.
constexpr int KindCount = static_cast<int>(SpellKindCaptions.size());
} // namespace

QStringList SpellClassRows(const ClientState& state) {
    // Row 0 is "All Classes", followed by one row per class table entry, and ClassReq is used
    // directly as the row index.
    QStringList rows{QString::fromLatin1(edtext::AllClasses)};
    for (const ClassRecord& c : state.ClassTable)
        rows.append(c.Name.trimmed());
    return rows;
}

bool SpellShowsGiveItem(int kind) {
    return kind == SpellGiveItem;
}

QString GiveItemCaption(const ClientState& state, int item) {
    const ItemRecord* r = state.ItemTable.at(item);
    return QString::fromLatin1(edtext::GiveItemPrefix) + (r ? r->Name.trimmed() : QString());
}

SpellForm SpellToForm(const SpellRecord& spell, int classRows) {
    SpellForm f;
    f.name = spell.Name.trimmed();
    // A class the list cannot show becomes -1 (no selection). With 4 rows, for example, a ClassReq
    // of 5 gives -1, and FormToSpell then refuses until a class is chosen.
    f.classReq = spell.ClassReq < classRows ? spell.ClassReq : -1;
    f.levelReq = spell.LevelReq;
    f.kind = spell.Kind < KindCount ? spell.Kind : -1;
    // This tests the record's own kind, so a kind with no caption still sends its Arg1 to
    // vitalMod.
    if (SpellShowsGiveItem(spell.Kind)) {
        f.itemNum = spell.Arg1;
        f.itemValue = spell.Arg2;
    } else {
        f.vitalMod = spell.Arg1;
    }
    return f;
}

FormResult FormToSpell(const SpellForm& f, int classRows, SpellRecord& spell) {
    if (auto e = CheckText(f.name, NameLength, edtext::Name, "txtName"))
        return e;
    if (f.classReq < 0 || f.classReq >= classRows)
        return FormError{QString::fromLatin1(edtext::ChooseClass), QStringLiteral("cmbClassReq")};
    if (f.kind < 0 || f.kind >= KindCount)
        return FormError{QString::fromLatin1(edtext::ChooseSpellType), QStringLiteral("cmbType")};
    // Editing a copy keeps Arg2 from the old record whenever the kind is not "Give Item".
    SpellRecord out = spell;
    out.Name.assign(f.name);
    out.ClassReq = static_cast<std::uint8_t>(f.classReq);
    out.LevelReq = FieldValue<std::uint8_t>(f.levelReq);
    out.Kind = static_cast<std::uint8_t>(f.kind);
    if (SpellShowsGiveItem(f.kind)) {
        out.Arg1 = FieldValue<std::int16_t>(f.itemNum);
        out.Arg2 = FieldValue<std::int16_t>(f.itemValue);
    } else {
        out.Arg1 = FieldValue<std::int16_t>(f.vitalMod);
    }
    // Arg3 is cleared on every successful Ok, whatever the kind.
    out.Arg3 = 0;
    spell = out;
    return std::nullopt;
}

} // namespace halvora
