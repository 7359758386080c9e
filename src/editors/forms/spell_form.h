#pragma once
// The spell editor without widgets: the class list, the frame of each kind, and what Ok writes.
#include "data/records.h"
#include "form_common.h"
#include <QString>
#include <QStringList>

namespace halvora {

class ClientState;

inline constexpr ScrollRange SpellLevelRange{1, 255};
inline constexpr ScrollRange SpellVitalRange{0, 255};
inline constexpr ScrollRange SpellItemRange{1, 255};
inline constexpr ScrollRange SpellItemValueRange{0, 32767};

// The values of the editor's controls. Those of the hidden frame keep their starting values.
struct SpellForm {
    QString name;
    int classReq = -1; // cmbClassReq, -1 none
    int levelReq = SpellLevelRange.lo;
    int kind = -1; // cmbType, -1 none
    int vitalMod = SpellVitalRange.lo;
    int itemNum = SpellItemRange.lo;
    int itemValue = SpellItemValueRange.lo;
    bool operator==(const SpellForm&) const = default;
};

// "All Classes", then the trimmed names of classes 0..ClassTopIndex.
QStringList SpellClassRows(const ClientState& state);
// The give-item frame shows for "Give Item", the vitals frame for every other kind.
bool SpellShowsGiveItem(int kind);
// "Give Item " and the item's trimmed name.
QString GiveItemCaption(const ClientState& state, int item);

SpellForm SpellToForm(const SpellRecord& spell, int classRows);
// Ok. Arg2 stays as it was unless the kind is "Give Item"; Arg3 becomes 0.
FormResult FormToSpell(const SpellForm& form, int classRows, SpellRecord& spell);

} // namespace halvora
