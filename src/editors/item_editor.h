#pragma once
// frmItemEditor: one item definition. Its frames follow the chosen kind; Ok writes entry
// `number` of the item table by kind and sends "SAVEITEM"; Cancel discards.
#include "editor_dialog.h"
#include "forms/item_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTimer;

namespace halvora {

class ItemEditor : public EditorDialog {
    Q_OBJECT
public:
    // OpenItemEditor: fills the controls from the table entry.
    explicit ItemEditor(const EditorSetup& setup);

    ItemForm form() const;
    // SaveItemEditor, the Ok button.
    void SaveItemEditor();

private:
    void setForm(const ItemForm& f);
    void kindChosen();
    void bonusChosen();
    void spellChosen(int spell);
    void DrawItemPreview();

    QImage items_; // picItems
    QLineEdit* txtName_;
    ScrollField pic_;
    QLabel* picPic_;
    QTimer* tmrPic_;
    QComboBox* cmbType_;
    QGroupBox* fraEquipment_;
    ScrollField durability_;
    ScrollField strength_;
    QCheckBox* chkDUR_;
    QGroupBox* fraBonus_;
    QComboBox* cmbBonus_;
    QLabel* label9_;
    QLineEdit* txtAmm_;
    QGroupBox* fraVitals_;
    ScrollField vitalMod_;
    QGroupBox* fraSpell_;
    ScrollField spell_;
    QLabel* lblSpellName_;
};

} // namespace halvora
