/*
 * Runs the NPC editor dialog. It builds the name, say, sprite, behaviour, range and spawn
 * controls, six statistic bars and NpcDropCount drop lines, then loads entry number_ of the NPC
 * table through NpcToForm. Each drop line's item bar keeps an item name label up to date. On Ok,
 * form() and FormToNpc write the record, and a save request carries it. A timer redraws the sprite
 * preview every PreviewMs from one fixed column of the sprite sheet.
 */
#include "npc_editor.h"
#include "data/client_state.h"
#include "forms/editor_texts.h"
#include "net/requests.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace halvora {

namespace {

constexpr int PreviewMs = 50;
constexpr int PreviewColumnX = 96; // the frame facing down, standing

} // namespace

NpcEditor::NpcEditor(const EditorSetup& setup)
    : EditorDialog("frmNpcEditor", edtext::NpcEditorCaption, setup),
      sprites_(loadSheet(SpriteSheetFile)) {
    auto* layout = column();

    // Who the NPC is: name, words, picture, behaviour.
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    txtName_ = edit("txtName", NameLength);
    txtAttackSay_ = edit("txtAttackSay", SayLength);
    top->addWidget(caption(nullptr, edtext::Name), 0, 0);
    top->addWidget(txtName_, 0, 1, 1, 2);
    top->addWidget(caption(nullptr, edtext::Say), 1, 0);
    top->addWidget(txtAttackSay_, 1, 1, 1, 2);
    // The sprite bar uses the byte range, 0..255.
    sprite_ = scroll("scrlSprite", "lblSprite", NpcByteRange, 0);
    addRow(top, 2, caption(nullptr, edtext::Sprite), sprite_);
    cmbBehavior_ = new QComboBox(this);
    cmbBehavior_->setObjectName(QStringLiteral("cmbBehavior"));
    for (const auto c : NpcBehaviorCaptions)
        cmbBehavior_->addItem(QString::fromLatin1(c.data(), static_cast<qsizetype>(c.size())));
    // The index -1 means no behaviour until setForm sets one.
    cmbBehavior_->setCurrentIndex(-1);
    top->addWidget(caption(nullptr, edtext::Behavior), 3, 0);
    top->addWidget(cmbBehavior_, 3, 1, 1, 2);
    range_ = scroll("scrlRange", "lblRange", NpcByteRange, 0);
    addRow(top, 4, caption(nullptr, edtext::Range), range_);
    txtSpawnSecs_ = edit("txtSpawnSecs");
    top->addWidget(caption(nullptr, edtext::SpawnRate), 5, 0);
    top->addWidget(txtSpawnSecs_, 5, 1, 1, 2);
    picSprite_ = preview("picSprite");
    // The preview spans rows 0..3 in column 3.
    top->addWidget(picSprite_, 0, 3, 4, 1, Qt::AlignCenter);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    auto* statsFrame = new QGroupBox(QLatin1String(edtext::Stats), this);
    auto* stats = new QGridLayout(statsFrame);
    stats->setHorizontalSpacing(10);
    // The six statistics follow NpcForm::stats order. Each takes its range from NpcStatRange(s)
    // and its names from edtext::NpcStatCaptions.
    for (int s = 0; s < 6; ++s) {
        const auto& c = edtext::NpcStatCaptions[static_cast<std::size_t>(s)];
        // The ScrollField is stored in stats_, and the reference is used to place its bar and
        // label.
        const ScrollField& f = stats_[static_cast<std::size_t>(s)] =
            scroll(c.bar, c.label, NpcStatRange(s), 0);
        // Two columns of three, a gap between them.
        const int row = s % 3, col = (s / 3) * 4;
        stats->addWidget(caption(nullptr, c.caption), row, col);
        stats->addWidget(f.bar, row, col + 1);
        stats->addWidget(f.label, row, col + 2);
    }
    stats->setColumnMinimumWidth(3, 24);
    // Only the two bar columns, 1 and 5, stretch.
    stats->setColumnStretch(1, 1);
    stats->setColumnStretch(5, 1);
    layout->addWidget(statsFrame);

    auto* dropFrame = new QGroupBox(QLatin1String(edtext::Drops), this);
    auto* drops = new QGridLayout(dropFrame);
    drops->setHorizontalSpacing(8);
    for (int i = 0; i < NpcDropCount; ++i) {
        const int line = i + 1;
        DropLine& d = drops_[static_cast<std::size_t>(i)];
        d.chance = edit(NpcDropControl("txtChance", line).constData());
        d.chance->setMaximumWidth(80);
        d.item = scroll(NpcDropControl("scrlNum", line).constData(),
                        NpcDropControl("lblNum", line).constData(), NpcByteRange, 0);
        d.item.bar->setMinimumWidth(130);
        d.itemName = new QLabel(this);
        d.itemName->setObjectName(QString::fromLatin1(NpcDropControl("lblItemName", line)));
        d.itemName->setMinimumWidth(150);
        d.value = scroll(NpcDropControl("scrlValue", line).constData(),
                         NpcDropControl("lblValue", line).constData(), NpcByteRange, 0);
        d.value.bar->setMinimumWidth(110);
        int col = 0;
        drops->addWidget(caption(nullptr, edtext::DropChance), i, col++);
        drops->addWidget(d.chance, i, col++);
        drops->addWidget(caption(nullptr, edtext::Num), i, col++);
        drops->addWidget(d.item.bar, i, col++);
        drops->addWidget(d.item.label, i, col++);
        drops->addWidget(caption(nullptr, edtext::DropItem), i, col++);
        drops->addWidget(d.itemName, i, col++);
        drops->addWidget(caption(nullptr, edtext::Value), i, col++);
        drops->addWidget(d.value.bar, i, col++);
        drops->addWidget(d.value.label, i, col++);
        // The lambda captures the index, not a reference, and looks the line up in drops_ each
        // time the bar moves.
        connect(d.item.bar, &QScrollBar::valueChanged, this,
                [this, i](int item) { dropItemChosen(drops_[static_cast<std::size_t>(i)], item); });
    }
    layout->addWidget(dropFrame);

    addOkCancel(layout, txtName_);
    connect(cmdOk_, &QPushButton::clicked, this, &NpcEditor::SaveNpcEditor);
    tmrSprite_ = new QTimer(this);
    tmrSprite_->setObjectName(QStringLiteral("tmrSprite"));
    tmrSprite_->setInterval(PreviewMs);
    connect(tmrSprite_, &QTimer::timeout, this, &NpcEditor::DrawNpcPreview);
    // The timer starts before the record is loaded, and the explicit DrawNpcPreview below draws
    // the first frame at once.
    tmrSprite_->start();

    if (const NpcRecord* npc = state_.NpcTable.at(number_))
        setForm(NpcToForm(*npc));
    DrawNpcPreview();
}

void NpcEditor::setForm(const NpcForm& f) {
    txtName_->setText(f.name);
    txtAttackSay_->setText(f.attackSay);
    sprite_.set(f.sprite);
    txtSpawnSecs_->setText(f.spawnSecs);
    cmbBehavior_->setCurrentIndex(f.behavior);
    range_.set(f.range);
    // The drop lines are filled in the order of f.drops, one control set per line.
    for (std::size_t i = 0; i < drops_.size(); ++i) {
        drops_[i].chance->setText(f.drops[i].chance);
        drops_[i].item.set(f.drops[i].item);
        drops_[i].value.set(f.drops[i].value);
        dropItemChosen(drops_[i], drops_[i].item.value()); // the kept item, not the bar's end
    }
    for (std::size_t s = 0; s < stats_.size(); ++s)
        stats_[s].set(f.stats[s]);
}

NpcForm NpcEditor::form() const {
    NpcForm f;
    f.name = txtName_->text();
    f.attackSay = txtAttackSay_->text();
    f.sprite = sprite_.value();
    f.spawnSecs = txtSpawnSecs_->text();
    f.behavior = cmbBehavior_->currentIndex();
    f.range = range_.value();
    for (std::size_t i = 0; i < drops_.size(); ++i)
        f.drops[i] = {drops_[i].chance->text(), drops_[i].item.value(), drops_[i].value.value()};
    for (std::size_t s = 0; s < stats_.size(); ++s)
        f.stats[s] = stats_[s].value();
    return f;
}

// At 0 the name stays: the label keeps the last item shown.
void NpcEditor::dropItemChosen(const DropLine& line, int item) {
    if (item <= 0)
        return;
    // A null item entry clears the label.
    const ItemRecord* r = state_.ItemTable.at(item);
    line.itemName->setText(r ? r->Name.trimmed() : QString());
}

void NpcEditor::DrawNpcPreview() {
    // The x position is fixed at PreviewColumnX, and the sprite number picks the row: sprite 2
    // starts 2 * TilePixels down.
    drawCell(picSprite_, sprites_, PreviewColumnX, TilePixels * sprite_.value());
}

void NpcEditor::SaveNpcEditor() {
    NpcRecord* npc = state_.NpcTable.at(number_);
    // If the entry is gone, the dialog closes as if Cancel had been pressed and nothing is sent.
    if (!npc)
        return reject();
    // When FormToNpc refuses, nothing is sent and the dialog is not accepted.
    if (const auto error = FormToNpc(form(), *npc))
        return refuse(*error);
    // The request carries the record as FormToNpc left it.
    emit save(req::SaveNpc(number_, *npc));
    accept();
}

} // namespace halvora
