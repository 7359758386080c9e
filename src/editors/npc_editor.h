#pragma once
// frmNpcEditor: one NPC definition with its five drop lines. Ok writes entry `number` of the
// NPC table and sends "SAVENPC"; Cancel discards.
#include "editor_dialog.h"
#include "forms/npc_form.h"
#include <array>

class QComboBox;
class QLineEdit;
class QTimer;

namespace halvora {

class NpcEditor : public EditorDialog {
    Q_OBJECT
public:
    // OpenNpcEditor: fills the controls from the table entry.
    explicit NpcEditor(const EditorSetup& setup);

    NpcForm form() const;
    // SaveNpcEditor, the Ok button.
    void SaveNpcEditor();

private:
    struct DropLine {
        QLineEdit* chance;
        ScrollField item;
        QLabel* itemName;
        ScrollField value;
    };
    void setForm(const NpcForm& f);
    void dropItemChosen(const DropLine& line, int item);
    void DrawNpcPreview();

    QImage sprites_; // picSprites
    QLineEdit* txtName_;
    QLineEdit* txtAttackSay_;
    ScrollField sprite_;
    QLabel* picSprite_;
    QTimer* tmrSprite_;
    QComboBox* cmbBehavior_;
    ScrollField range_;
    QLineEdit* txtSpawnSecs_;
    std::array<DropLine, NpcDropCount> drops_;
    std::array<ScrollField, 6> stats_;
};

} // namespace halvora
