#pragma once
// frmSpellEditor: one spell definition. Ok writes entry `number` of the spell table and sends
// "SAVESPELL"; Cancel discards.
#include "editor_dialog.h"
#include "forms/spell_form.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace halvora {

class SpellEditor : public EditorDialog {
    Q_OBJECT
public:
    // OpenSpellEditor: builds the class list and fills the controls from the table entry.
    explicit SpellEditor(const EditorSetup& setup);

    SpellForm form() const;
    // SaveSpellEditor, the Ok button.
    void SaveSpellEditor();

private:
    void setForm(const SpellForm& f);
    void kindChosen();
    void itemChosen(int item);

    QLineEdit* txtName_;
    QComboBox* cmbClassReq_;
    ScrollField level_;
    QComboBox* cmbType_;
    QGroupBox* fraVitals_;
    ScrollField vitalMod_;
    QGroupBox* fraGiveItem_;
    ScrollField itemNum_;
    ScrollField itemValue_;
    QImage items_;
    QLabel* picItemNum_;
};

} // namespace halvora
