/*
 * Runs the item editor dialog. It builds the controls and loads entry number_ of the item table
 * through ItemToForm. It shows only the frames that the chosen kind uses. On Ok it reads the
 * controls back through form() and FormToItem and sends a save request that carries the updated
 * record. A timer redraws the picture preview every PreviewMs, using the Pic scroll value to pick
 * the sheet row, and both combo boxes start with no selection until a record fills them.
 */
#include "item_editor.h"
#include "data/client_state.h"
#include "forms/editor_texts.h"
#include "net/requests.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace halvora {

namespace {

// The preview is redrawn on this interval whether or not anything has changed.
constexpr int PreviewMs = 50;

// The captions are copied with their explicit size, so the table's strings need no terminator.
QStringList Captions(auto const& table) {
    QStringList out;
    for (const auto c : table)
        out.append(QString::fromLatin1(c.data(), static_cast<qsizetype>(c.size())));
    return out;
}

QGroupBox* Frame(const char* name, const char* title, QWidget* parent) {
    auto* g = new QGroupBox(QLatin1String(title), parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

} // namespace

ItemEditor::ItemEditor(const EditorSetup& setup)
    : EditorDialog("frmItemEditor", edtext::ItemEditorCaption, setup),
      items_(loadSheet(ItemSheetFile)) {
    auto* layout = column();

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    txtName_ = edit("txtName", NameLength);
    top->addWidget(caption("Label1", edtext::Name), 0, 0);
    top->addWidget(txtName_, 0, 1, 1, 2);
    pic_ = scroll("scrlPic", "lblPic", ItemPicRange, 0);
    addRow(top, 1, caption("Label5", edtext::Pic), pic_);
    cmbType_ = new QComboBox(this);
    cmbType_->setObjectName(QStringLiteral("cmbType"));
    cmbType_->addItems(Captions(ItemKindCaptions));
    // The index -1 means no kind until setForm runs or the user chooses one.
    cmbType_->setCurrentIndex(-1);
    top->addWidget(caption(nullptr, edtext::ItemType), 2, 0);
    top->addWidget(cmbType_, 2, 1, 1, 2);
    picPic_ = preview("picPic");
    // The preview spans rows 0..2 in column 3, beside the name, Pic and type rows.
    top->addWidget(picPic_, 0, 3, 3, 1, Qt::AlignCenter);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    fraEquipment_ = Frame("fraEquipment", edtext::EquipmentData, this);
    auto* eq = new QGridLayout(fraEquipment_);
    durability_ = scroll("scrlDurability", "lblDurability", ItemByteRange, ItemScrollStart);
    strength_ = scroll("scrlStrength", "lblStrength", ItemByteRange, ItemScrollStart);
    addRow(eq, 0, caption("Label2", edtext::Durability), durability_);
    addRow(eq, 1, caption("Label3", edtext::Strength), strength_);
    chkDUR_ = new QCheckBox(QLatin1String(edtext::Invulnerable), this);
    chkDUR_->setObjectName(QStringLiteral("chkDUR"));
    eq->addWidget(chkDUR_, 2, 0, 1, 3);
    layout->addWidget(fraEquipment_);

    fraBonus_ = Frame("fraBonus", edtext::BonusData, this);
    auto* bonus = new QGridLayout(fraBonus_);
    cmbBonus_ = new QComboBox(this);
    cmbBonus_->setObjectName(QStringLiteral("cmbBonus"));
    cmbBonus_->addItems(Captions(BonusStatCaptions));
    cmbBonus_->setCurrentIndex(-1);
    bonus->addWidget(caption("Label8", edtext::BonusStat), 0, 0);
    bonus->addWidget(cmbBonus_, 0, 1);
    label9_ = caption("Label9", edtext::BonusAmount);
    txtAmm_ = edit("txtAmm");
    bonus->addWidget(label9_, 1, 0);
    bonus->addWidget(txtAmm_, 1, 1);
    auto* note = caption("Label10", edtext::BonusNote);
    note->setWordWrap(true);
    note->setProperty("role", QStringLiteral("help"));
    bonus->addWidget(note, 2, 0, 1, 2);
    bonus->setColumnStretch(1, 1);
    layout->addWidget(fraBonus_);

    fraVitals_ = Frame("fraVitals", edtext::VitalsData, this);
    auto* vitals = new QGridLayout(fraVitals_);
    vitalMod_ = scroll("scrlVitalMod", "lblVitalMod", ItemByteRange, ItemScrollStart);
    addRow(vitals, 0, caption("Label4", edtext::VitalMod), vitalMod_);
    layout->addWidget(fraVitals_);

    fraSpell_ = Frame("fraSpell", edtext::SpellData, this);
    auto* spell = new QGridLayout(fraSpell_);
    spell_ = scroll("scrlSpell", "lblSpell", ItemByteRange, ItemScrollStart);
    addRow(spell, 0, caption("Label7", edtext::Num), spell_);
    lblSpellName_ = new QLabel(this);
    lblSpellName_->setObjectName(QStringLiteral("lblSpellName"));
    spell->addWidget(caption("Label6", edtext::Name), 1, 0);
    spell->addWidget(lblSpellName_, 1, 1, 1, 2);
    layout->addWidget(fraSpell_);

    addOkCancel(layout, txtName_);
    setMinimumWidth(460);
    for (QGroupBox* g : {fraEquipment_, fraBonus_})
        g->setMinimumWidth(420);

    connect(cmbType_, &QComboBox::activated, this, &ItemEditor::kindChosen);
    connect(cmbBonus_, &QComboBox::activated, this, &ItemEditor::bonusChosen);
    // Moving the spell bar updates the spell's name label as it moves.
    connect(spell_.bar, &QScrollBar::valueChanged, this, &ItemEditor::spellChosen);
    connect(cmdOk_, &QPushButton::clicked, this, &ItemEditor::SaveItemEditor);
    tmrPic_ = new QTimer(this);
    tmrPic_->setObjectName(QStringLiteral("tmrPic"));
    tmrPic_->setInterval(PreviewMs);
    connect(tmrPic_, &QTimer::timeout, this, &ItemEditor::DrawItemPreview);
    tmrPic_->start();

    // When the entry is missing, the controls keep their starting values. kindChosen runs either
    // way so that the frames match the combo box, including when no kind is chosen.
    if (const ItemRecord* item = state_.ItemTable.at(number_))
        setForm(ItemToForm(*item));
    kindChosen();
    DrawItemPreview();
}

void ItemEditor::setForm(const ItemForm& f) {
    txtName_->setText(f.name);
    pic_.set(f.pic);
    // The kind may be -1, which leaves the combo box with no selection.
    cmbType_->setCurrentIndex(f.kind);
    chkDUR_->setChecked(f.unbreakable);
    durability_.set(f.durability);
    strength_.set(f.strength);
    cmbBonus_->setCurrentIndex(f.bonusStat);
    txtAmm_->setText(f.bonusAmount);
    vitalMod_.set(f.vitalMod);
    spell_.set(f.spell);
    // The label is filled here directly, so it is right even when setting the bar did not change
    // its value.
    spellChosen(f.spell);
    // Only the visibility follows the bonus stat here; the loaded amount text is kept, unlike in
    // bonusChosen.
    const bool amountShown = ItemBonusAmountShown(f.bonusStat);
    label9_->setVisible(amountShown);
    txtAmm_->setVisible(amountShown);
}

ItemForm ItemEditor::form() const {
    ItemForm f;
    f.name = txtName_->text();
    f.pic = pic_.value();
    f.kind = cmbType_->currentIndex();
    f.durability = durability_.value();
    f.strength = strength_.value();
    f.unbreakable = chkDUR_->isChecked();
    f.bonusStat = cmbBonus_->currentIndex();
    f.bonusAmount = txtAmm_->text();
    f.vitalMod = vitalMod_.value();
    f.spell = spell_.value();
    return f;
}

// Shows the frames of the kind; the window follows their size. No value changes.
void ItemEditor::kindChosen() {
    // ItemFrames returns a bit set, and each frame shows when its bit is present.
    const unsigned frames = ItemFrames(cmbType_->currentIndex());
    fraEquipment_->setVisible((frames & FrameEquipment) != 0);
    fraBonus_->setVisible((frames & FrameBonus) != 0);
    fraVitals_->setVisible((frames & FrameVitals) != 0);
    fraSpell_->setVisible((frames & FrameSpell) != 0);
}

void ItemEditor::bonusChosen() {
    const bool shown = ItemBonusAmountShown(cmbBonus_->currentIndex());
    // A stat that hides the amount box gets the fixed edtext::MovingSpeedAmount text, so Ok reads
    // that text and not what was last typed.
    if (!shown)
        txtAmm_->setText(QLatin1String(edtext::MovingSpeedAmount));
    label9_->setVisible(shown);
    txtAmm_->setVisible(shown);
}

void ItemEditor::spellChosen(int spell) {
    const SpellRecord* s = state_.SpellTable.at(spell);
    // A null spell entry gives an empty label.
    lblSpellName_->setText(s ? s->Name.trimmed() : QString());
}

void ItemEditor::DrawItemPreview() {
    // The sheet's first column is used, and the pic number picks the row: pic 3 starts 3 *
    // TilePixels down the sheet.
    drawCell(picPic_, items_, 0, TilePixels * pic_.value());
}

void ItemEditor::SaveItemEditor() {
    // If the entry is gone, the dialog closes as if Cancel had been pressed and nothing is sent.
    ItemRecord* item = state_.ItemTable.at(number_);
    if (!item)
        return reject();
    // When FormToItem refuses, nothing is sent and the dialog is not accepted.
    if (const auto error = FormToItem(form(), *item))
        return refuse(*error);
    emit save(req::SaveItem(number_, *item));
    accept();
}

} // namespace halvora
