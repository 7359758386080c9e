#pragma once
// The NPC editor without widgets: the 27 fields of a record in the editor's controls and back.
#include "data/records.h"
#include "form_common.h"
#include <QByteArray>
#include <QString>
#include <array>

namespace halvora {

inline constexpr ScrollRange NpcByteRange{0, 255};     // sprite, range, drops, the four statistics
inline constexpr ScrollRange NpcPointsRange{0, 32767}; // start HP, experience given

struct NpcDropForm {
    QString chance; // txtChance
    int item = 0;   // scrlNum
    int value = 0;  // scrlValue
    bool operator==(const NpcDropForm&) const = default;
};

// The values of the editor's controls.
struct NpcForm {
    QString name;
    QString attackSay;
    int sprite = 0;
    QString spawnSecs;
    int behavior = -1; // cmbBehavior, -1 none
    int range = 0;
    std::array<NpcDropForm, NpcDropCount> drops{}; // drop lines 1..5
    // STR, DEF, SPD, MAGI, Start HP, Exp Given, in the order of the statistics captions.
    std::array<int, 6> stats{};
    bool operator==(const NpcForm&) const = default;
};

// The name of a control of drop line 1..5: line 1's carry the plain name ("txtChance"), lines
// 2..5 add their number ("txtChance2").
QByteArray NpcDropControl(const char* base, int line);

// The scroll range of each statistic, in NpcForm::stats order.
ScrollRange NpcStatRange(int stat);

NpcForm NpcToForm(const NpcRecord& npc);
// Ok: every field from the controls. A value the record cannot hold refuses the whole write.
FormResult FormToNpc(const NpcForm& form, NpcRecord& npc);

} // namespace halvora
