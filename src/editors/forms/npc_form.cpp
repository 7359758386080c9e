/*
 * Converts an NPC record to and from the widget-free NPC form. Reading copies the name, say text,
 * sprite, spawn time, behaviour, range, drops and six stats into the form. Numbers the user types
 * stay as text until they are checked. FormToNpc checks the texts, the spawn time, the behaviour
 * and each drop chance in that order, and stops at the first failure. It builds the result in a
 * copy and assigns it only when every check has passed.
 */
#include "npc_form.h"
#include "data/constants.h"
#include "editor_texts.h"
#include <limits>

namespace halvora {

namespace {

// The number of stats, matching NpcStatCaptions.
constexpr int StatCount = 6;
constexpr int HpStat = 4; // Start HP and Exp Given are 16-bit points, the rest bytes

} // namespace

QByteArray NpcDropControl(const char* base, int line) {
    QByteArray name(base);
    if (line > 1)
        name += QByteArray::number(line);
    return name;
}

// Stats 4 and 5, Start HP and Exp Given, take the points range, and stats 0 to 3 take the byte
// range.
ScrollRange NpcStatRange(int stat) {
    return stat >= HpStat ? NpcPointsRange : NpcByteRange;
}

NpcForm NpcToForm(const NpcRecord& npc) {
    NpcForm f;
    f.name = npc.Name.trimmed();
    f.attackSay = npc.AttackSay.trimmed();
    f.sprite = npc.Sprite;
    f.spawnSecs = QString::number(npc.SpawnSecs);
    f.behavior = npc.Behavior < NpcBehaviorCaptions.size() ? npc.Behavior : -1;
    f.range = npc.Range;
    for (int i = 0; i < NpcDropCount; ++i) {
        const NpcDrop& d = npc.Drops[static_cast<std::size_t>(i + 1)];
        f.drops[static_cast<std::size_t>(i)] = {QString::number(d.Chance), d.ItemNum, d.Value};
    }
    // The order here must match the stat(0)..stat(5) writes in FormToNpc and the order of
    // NpcStatCaptions.
    const int stats[StatCount] = {npc.Str, npc.Def, npc.Speed, npc.Magi, npc.StartHP, npc.ExpGiven};
    for (int s = 0; s < StatCount; ++s)
        f.stats[static_cast<std::size_t>(s)] = stats[s];
    return f;
}

FormResult FormToNpc(const NpcForm& f, NpcRecord& npc) {
    if (auto e = CheckText(f.name, NameLength, edtext::Name, "txtName"))
        return e;
    if (auto e = CheckText(f.attackSay, SayLength, edtext::Say, "txtAttackSay"))
        return e;
    const auto spawn = TypedI32(f.spawnSecs);
    if (!spawn)
        return NumberRefused(QString::fromLatin1(edtext::SpawnRate),
                             std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max(), "txtSpawnSecs");
    // Behaviour is checked after the texts and the spawn time, so those refusals are reported
    // first.
    if (f.behavior < 0 || f.behavior >= static_cast<int>(NpcBehaviorCaptions.size()))
        return FormError{QString::fromLatin1(edtext::ChooseBehavior),
                         QStringLiteral("cmbBehavior")};
    NpcRecord out = npc;
    // Drops are written into the copy, so a refused chance on drop 3 leaves the drops before it
    // unsaved as well.
    for (int i = 0; i < NpcDropCount; ++i) {
        const NpcDropForm& d = f.drops[static_cast<std::size_t>(i)];
        const auto chance = TypedI16(d.chance);
        if (!chance)
            return NumberRefused(QString::fromLatin1(edtext::DropChanceOf).arg(i + 1),
                                 std::numeric_limits<std::int16_t>::min(),
                                 std::numeric_limits<std::int16_t>::max(),
                                 NpcDropControl("txtChance", i + 1).constData());
        // Written back at index i + 1, the same offset used in NpcToForm.
        NpcDrop& out_d = out.Drops[static_cast<std::size_t>(i + 1)];
        out_d.Chance = *chance;
        out_d.ItemNum = FieldValue<std::int16_t>(d.item);
        out_d.Value = FieldValue<std::int16_t>(d.value);
    }
    out.Name.assign(f.name);
    out.AttackSay.assign(f.attackSay);
    out.Sprite = FieldValue<std::int16_t>(f.sprite);
    out.SpawnSecs = *spawn;
    out.Behavior = static_cast<std::uint8_t>(f.behavior);
    // FieldValue clamps to the field's type, so a kept value of 300 is stored as 255 in this byte.
    out.Range = FieldValue<std::uint8_t>(f.range);
    auto stat = [&f](int s) { return f.stats[static_cast<std::size_t>(s)]; };
    out.Str = FieldValue<std::uint8_t>(stat(0));
    out.Def = FieldValue<std::uint8_t>(stat(1));
    out.Speed = FieldValue<std::uint8_t>(stat(2));
    out.Magi = FieldValue<std::uint8_t>(stat(3));
    // The two points stats are stored as 16-bit values, and the four before them as bytes.
    out.StartHP = FieldValue<std::int16_t>(stat(4));
    out.ExpGiven = FieldValue<std::int16_t>(stat(5));
    npc = out;
    return std::nullopt;
}

} // namespace halvora
