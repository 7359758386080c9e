/*
 * Builds the spell editor from spell table entry `number_`: name, required class, level and kind,
 * then two frames of which one is shown, a vital modifier or an item to give with its value and
 * picture. SpellShowsGiveItem picks the frame, from the record's Kind at opening and from the
 * combo when the user chooses a kind. Ok passes the form and the class count to FormToSpell, which
 * writes into the live table entry; the save request is then emitted, and an error keeps the
 * dialog open.
 */
#include "spell_editor.h"
#include "data/client_state.h"
#include "forms/editor_texts.h"
#include "net/requests.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvora {

SpellEditor::SpellEditor(const EditorSetup& setup)
    : EditorDialog("frmSpellEditor", edtext::SpellEditorCaption, setup),
      items_(loadSheet(ItemSheetFile)) {
    auto* layout = column();

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    txtName_ = edit("txtName", NameLength);
    top->addWidget(caption(nullptr, edtext::Name), 0, 0);
    top->addWidget(txtName_, 0, 1, 1, 2);
    cmbClassReq_ = new QComboBox(this);
    cmbClassReq_->setObjectName(QStringLiteral("cmbClassReq"));
    top->addWidget(caption(nullptr, edtext::ClassRequired), 1, 0);
    top->addWidget(cmbClassReq_, 1, 1, 1, 2);
    // Every scroll field starts at the low end of its range; setForm later replaces these values
    // with the record's.
    level_ = scroll("scrlLevelReq", "lblLevelReq", SpellLevelRange, SpellLevelRange.lo);
    addRow(top, 2, caption(nullptr, edtext::Level), level_);
    cmbType_ = new QComboBox(this);
    cmbType_->setObjectName(QStringLiteral("cmbType"));
    for (const auto c : SpellKindCaptions)
        cmbType_->addItem(QString::fromLatin1(c.data(), static_cast<qsizetype>(c.size())));
    // Index -1 leaves no kind selected, so a missing entry opens with none chosen.
    cmbType_->setCurrentIndex(-1);
    top->addWidget(caption(nullptr, edtext::ItemType), 3, 0);
    top->addWidget(cmbType_, 3, 1, 1, 2);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    fraVitals_ = new QGroupBox(QLatin1String(edtext::VitalsData), this);
    fraVitals_->setObjectName(QStringLiteral("fraVitals"));
    auto* vitals = new QGridLayout(fraVitals_);
    vitalMod_ = scroll("scrlVitalMod", "lblVitalMod", SpellVitalRange, SpellVitalRange.lo);
    addRow(vitals, 0, caption(nullptr, edtext::VitalMod), vitalMod_);
    layout->addWidget(fraVitals_);

    fraGiveItem_ = new QGroupBox(QLatin1String(edtext::GiveItem), this);
    fraGiveItem_->setObjectName(QStringLiteral("fraGiveItem"));
    auto* give = new QGridLayout(fraGiveItem_);
    itemNum_ = scroll("scrlItemNum", "lblItemNum", SpellItemRange, SpellItemRange.lo);
    itemValue_ =
        scroll("scrlItemValue", "lblItemValue", SpellItemValueRange, SpellItemValueRange.lo);
    addRow(give, 0, caption(nullptr, edtext::DropItem), itemNum_);
    addRow(give, 1, caption(nullptr, edtext::Value), itemValue_);
    picItemNum_ = preview("picItemNum");
    give->addWidget(picItemNum_, 0, 3, 2, 1, Qt::AlignCenter);
    layout->addWidget(fraGiveItem_);

    addOkCancel(layout, txtName_);
    setMinimumWidth(400);
    // `activated` fires only on a choice the user makes, not on setCurrentIndex in setForm, so the
    // frame shown at opening is set from the record below.
    connect(cmbType_, &QComboBox::activated, this, &SpellEditor::kindChosen);
    // The title and picture follow the item bar as it moves.
    connect(itemNum_.bar, &QScrollBar::valueChanged, this, &SpellEditor::itemChosen);
    connect(cmdOk_, &QPushButton::clicked, this, &SpellEditor::SaveSpellEditor);

    const QStringList classes = SpellClassRows(state_);
    cmbClassReq_->addItems(classes);
    // No class is selected until setForm sets the record's class index.
    cmbClassReq_->setCurrentIndex(-1);
    if (const SpellRecord* spell = state_.SpellTable.at(number_)) {
        // SpellToForm is given the number of class rows the combo holds. Without an entry, neither
        // frame is hidden here.
        setForm(SpellToForm(*spell, static_cast<int>(classes.size())));
        // The frame follows the record's own kind, even one the list cannot show.
        const bool give = SpellShowsGiveItem(spell->Kind);
        fraVitals_->setVisible(!give);
        fraGiveItem_->setVisible(give);
    }
}

void SpellEditor::setForm(const SpellForm& f) {
    txtName_->setText(f.name);
    cmbClassReq_->setCurrentIndex(f.classReq);
    level_.set(f.levelReq);
    cmbType_->setCurrentIndex(f.kind);
    vitalMod_.set(f.vitalMod);
    itemNum_.set(f.itemNum);
    itemValue_.set(f.itemValue);
    // Called directly because setting the bar to the value it already holds, such as the low end
    // of the range, emits no valueChanged, and the title and picture would otherwise stay unset.
    itemChosen(f.itemNum);
}

SpellForm SpellEditor::form() const {
    SpellForm f;
    f.name = txtName_->text();
    // An index of -1, meaning no row is selected, is passed on unchanged, as is the kind index
    // below.
    f.classReq = cmbClassReq_->currentIndex();
    f.levelReq = level_.value();
    f.kind = cmbType_->currentIndex();
    f.vitalMod = vitalMod_.value();
    f.itemNum = itemNum_.value();
    f.itemValue = itemValue_.value();
    return f;
}

void SpellEditor::kindChosen() {
    // Reads the combo after the user's choice and shows exactly one of the two frames.
    const bool give = SpellShowsGiveItem(cmbType_->currentIndex());
    fraVitals_->setVisible(!give);
    fraGiveItem_->setVisible(give);
}

void SpellEditor::itemChosen(int item) {
    // The frame's title comes from GiveItemCaption for the item number, and the picture is drawn
    // from the item sheet.
    fraGiveItem_->setTitle(GiveItemCaption(state_, item));
    drawItem(picItemNum_, items_, item);
}

void SpellEditor::SaveSpellEditor() {
    SpellRecord* spell = state_.SpellTable.at(number_);
    // A missing entry closes the dialog as rejected, without a request.
    if (!spell)
        return reject();
    // FormToSpell writes into the live entry and receives the combo's row count along with the
    // form. An error shows and leaves the dialog open.
    if (const auto error = FormToSpell(form(), cmbClassReq_->count(), *spell))
        return refuse(*error);
    emit save(req::SaveSpell(number_, *spell));
    accept();
}

} // namespace halvora
