#pragma once
// The item editor without widgets: what its controls show for a record, which frames each kind
// shows, and what Ok writes back, kind by kind.
#include "data/records.h"
#include "form_common.h"
#include <QString>

namespace halvora {

inline constexpr ScrollRange ItemPicRange{0, 500};
inline constexpr ScrollRange ItemByteRange{0, 255}; // durability, strength, vital mod, spell
// Scroll bars of a hidden frame are not set on opening and show this.
inline constexpr int ItemScrollStart = 1;

// The frames a kind shows.
enum ItemFrame : unsigned {
    FrameEquipment = 1,
    FrameBonus = 2,
    FrameVitals = 4,
    FrameSpell = 8,
};
unsigned ItemFrames(int kind);

// The values of the editor's controls.
struct ItemForm {
    QString name;                     // txtName
    int pic = 0;                      // scrlPic
    int kind = -1;                    // cmbType, -1 none
    int durability = ItemScrollStart; // scrlDurability
    int strength = ItemScrollStart;   // scrlStrength
    bool unbreakable = false;         // chkDUR
    int bonusStat = -1;               // cmbBonus, -1 none
    QString bonusAmount;              // txtAmm
    int vitalMod = ItemScrollStart;   // scrlVitalMod
    int spell = ItemScrollStart;      // scrlSpell
    bool operator==(const ItemForm&) const = default;
};

// The amount is shown for every bonus but "Moving Speed".
bool ItemBonusAmountShown(int bonusStat);

// The editor as it opens on this record: only the frames of the record's kind are filled.
ItemForm ItemToForm(const ItemRecord& item);

// Ok: name, picture and kind, then the fields of the kind's frames; kinds without frames keep
// every other field. A value the record cannot hold refuses the whole write.
FormResult FormToItem(const ItemForm& form, ItemRecord& item);

} // namespace halvora
