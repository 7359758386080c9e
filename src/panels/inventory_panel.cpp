/*
 * Builds the inventory panel: a hidden list whose current row is the selected slot, the grid that
 * shows the slots, the selected slot's picture and description, the Use, Drop, Equipment and
 * Cancel buttons, and a hidden two-column equipment view. The list holds the selection: grid
 * clicks set its row through selectCell, and its currentRowChanged moves the grid highlight. Texts
 * and pictures are rebuilt from the shared ClientState, and pictures are cut from the item sheet
 * passed to enterWorld, so before that every picture is empty and the grid timer is stopped. Use
 * and Drop send requests through send_ and then redraw the view from the current state.
 */
#include "inventory_panel.h"
#include "game/ui_scale.h"
#include "inventory_grid.h"
#include "inventory_texts.h"
#include "net/requests.h"
#include "panel_texts.h"
#include "panel_widgets.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

namespace {

// One equipment entry: object names of its picture and caption labels, the caption text and the
// worn field it shows.
struct WornView {
    const char* picture;
    const char* label;
    const char* caption;
    EquipmentSlot slot;
};
// The equipment view, in the order it is laid out.
constexpr std::array<WornView, EquipmentSlotCount> WornViews = {{
    {"HelmetImage", "Label18", "Helmet", EquipHelmet},
    {"ArmorImage", "Label27", "Armor", EquipArmor},
    {"WeaponImage", "Label28", "Weapon", EquipWeapon},
    {"ShieldImage", "Label24", "Shield", EquipShield},
    {"BootsImage", "Label22", "Boots", EquipBoots},
    {"GlovesImage", "Label25", "Gloves", EquipGloves},
    {"LegsImage", "Label23", "Leggings", EquipLegs},
    {"WristbandImage", "Label26", "Wrist", EquipWristband},
    {"RingImage", "Label21", "Ring", EquipRing},
    {"NecklaceImage", "Label29", "Necklace", EquipNecklace},
}};

constexpr int PicturePixels = InventoryGrid::CellPixels;
constexpr int EquipmentColumns = 2;

// The label is two pixels larger than a picture in each direction, and the picture is centred in
// it.
QLabel* Picture(QWidget* parent, const char* name) {
    auto* l = PanelLabel(parent, name, QString(), "picture");
    l->setFixedSize(PicturePixels + 2, PicturePixels + 2);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

InventoryPanel::InventoryPanel(ClientState& state, PanelSend send, QWidget* parent)
    : QFrame(parent), state_(state), send_(std::move(send)) {
    MakeGamePanel(this, "picInventory2");

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstInv"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->hide(); // the selection model and the row texts; the grid is what is seen
    // The 50 rows are created once; UpdateInventoryList only rewrites their texts and relies on
    // row s - 1 existing for every slot s.
    for (int s = 1; s <= InventorySize; ++s)
        list_->addItem(QString());

    grid_ = new InventoryGrid(state_, this);
    picture_ = Picture(this, "picInv2");
    name_ = PanelLabel(this, "IName", QString());
    name_->setWordWrap(true);

    equipment_ = new QWidget(this);
    auto* eq = new QGridLayout(equipment_);
    eq->setContentsMargins(0, 0, 6, 0);
    eq->setVerticalSpacing(2);
    for (std::size_t i = 0; i < WornViews.size(); ++i) {
        const WornView& w = WornViews[i];
        wornPictures_[i] = Picture(equipment_, w.picture);
        wornCaptions_[i] =
            PanelLabel(equipment_, w.label, QString::fromLatin1(w.caption), "caption");
        wornCaptions_[i]->setAlignment(Qt::AlignHCenter);
        // Each entry takes two grid rows, picture then caption: entry i goes to row (i / 2) * 2,
        // column i % 2; for example i = 5 (Gloves) puts the picture in row 4, column 1, and the
        // caption in row 5.
        const int row = static_cast<int>(i) / EquipmentColumns * 2;
        const int column = static_cast<int>(i) % EquipmentColumns;
        eq->addWidget(wornPictures_[i], row, column, Qt::AlignHCenter);
        eq->addWidget(wornCaptions_[i], row + 1, column, Qt::AlignHCenter);
    }
    // Ten entries in pairs fill rows 0..9, so the stretch on row 10 keeps them packed at the top.
    eq->setRowStretch(EquipmentSlotCount, 1);
    equipment_->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(equipment_, 0, Qt::AlignTop);
    top->addWidget(grid_, 0, Qt::AlignTop);

    auto* description = new QHBoxLayout;
    description->addWidget(picture_, 0, Qt::AlignTop);
    description->addWidget(name_, 1);

    auto* use = PanelButton(this, "lblUseItem", Caption(panel_text::UseItem));
    auto* drop = PanelButton(this, "lblDropItem", Caption(panel_text::DropItem));
    auto* equipment = PanelButton(this, "Label6", Caption(panel_text::Equipment));
    auto* cancel = PanelButton(this, "lblCancel", Caption(panel_text::Cancel));
    auto* actions = new QGridLayout;
    actions->addWidget(use, 0, 0);
    actions->addWidget(drop, 0, 1);
    actions->addWidget(equipment, 1, 0);
    actions->addWidget(cancel, 1, 1);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(4);
    v->addWidget(PanelLabel(this, "Label20", Caption(panel_text::InventoryTitle), "title"), 0,
                 Qt::AlignHCenter);
    v->addLayout(top);
    v->addWidget(PanelLabel(this, "Label7", Caption(panel_text::ItemDescription), "caption"));
    v->addLayout(description);
    v->addLayout(actions);

    connect(use, &QPushButton::clicked, this, &InventoryPanel::useItem);
    connect(drop, &QPushButton::clicked, this, &InventoryPanel::dropItem);
    connect(equipment, &QPushButton::clicked, this, &InventoryPanel::toggleEquipment);
    // Cancel only hides the panel; nothing is sent.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(grid_, &InventoryGrid::cellClicked, this, &InventoryPanel::selectCell);
    // The grid emits cellClicked before cellDoubleClicked, so the selection has already moved to
    // the double-clicked cell when useItem reads it.
    connect(grid_, &InventoryGrid::cellDoubleClicked, this, [this] { useItem(); });
    // The highlight follows every row change, including those made by setCurrentRow in code.
    connect(list_, &QListWidget::currentRowChanged, grid_, &InventoryGrid::setSelected);

    timer_.setObjectName(QStringLiteral("VisInvTimer"));
    timer_.setInterval(VisInvTimerMs);
    // The timer is started only by enterWorld.
    connect(&timer_, &QTimer::timeout, grid_, &InventoryGrid::redraw);

    UpdateInventoryList();
}

void InventoryPanel::enterWorld(const QImage* itemSheet) {
    // Only the pointer is kept; both the panel and the grid read the sheet through it.
    sheet_ = itemSheet;
    grid_->setSheet(itemSheet);
    // Drawn at once so the grid is right before the first 250 ms tick.
    grid_->redraw();
    timer_.start();
}

void InventoryPanel::UpdateInventoryList() {
    // Rows are rewritten in place, so the player's selection survives an update from the
    // server and Use or Drop right after a pick-up still acts on the chosen slot.
    for (int s = 1; s <= InventorySize; ++s)
        list_->item(s - 1)->setText(InventoryRowText(state_, s));
    // With no selection row 0 is chosen, so selectedSlot gives 1 from then on.
    if (list_->currentRow() < 0)
        list_->setCurrentRow(0);
    // What is worn may have changed with it ("playerworneq").
    UpdateVisInv();
}

void InventoryPanel::UpdateVisInv() {
    const PlayerRecord* me = state_.localPlayer();
    for (std::size_t i = 0; i < WornViews.size(); ++i) {
        // With no local player every worn field counts as slot 0, for which itemPicture returns an
        // empty image.
        const int slot = me ? me->worn(WornViews[i].slot) : 0;
        // Drawn even while the view is hidden, so it is right when it opens.
        SetSharpPicture(wornPictures_[i], itemPicture(slot));
    }
    DescribeInventorySlot(selectedSlot());
}

void InventoryPanel::DescribeInventorySlot(int slot) {
    name_->setText(DescribeText(state_, slot));
    SetSharpPicture(picture_, itemPicture(slot));
}

// The sheet is one column of 32-pixel pictures, so picture 3 is rows 96..127; an empty slot, a
// missing sheet, a negative number or a picture past the sheet's bottom gives an empty image.
QImage InventoryPanel::itemPicture(int slot) const {
    const ItemRecord* item = SlotItem(state_, slot);
    if (!item || !sheet_ || item->Pic < 0 ||
        (static_cast<long long>(item->Pic) + 1) * PicturePixels > sheet_->height())
        return {};
    return sheet_->copy(0, item->Pic * PicturePixels, PicturePixels, PicturePixels);
}

void InventoryPanel::open() {
    // The rows are rewritten before showing, so the panel never opens with old texts.
    UpdateInventoryList();
    show();
    raise();
    UpdateVisInv();
}

int InventoryPanel::selectedSlot() const {
    // currentRow is -1 with no selection, giving 0, which useItem and dropItem treat as nothing
    // selected.
    return list_->currentRow() + 1;
}

void InventoryPanel::selectCell(int k) {
    // Cells outside 0..49 are ignored.
    if (k < 0 || k >= InventorySize)
        return;
    list_->setCurrentRow(k);
    // setCurrentRow only moves the highlight through the connection; the description is refreshed
    // here.
    DescribeInventorySlot(k + 1);
}

void InventoryPanel::useItem() {
    const int slot = selectedSlot();
    if (slot < 1)
        return;
    send_(req::UseItem(slot));
    // The redraw reads the state as it is now; what the server answers shows with later updates.
    UpdateVisInv();
}

void InventoryPanel::dropItem() {
    const int slot = selectedSlot();
    if (slot < 1)
        return;
    if (const ItemRecord* item = SlotItem(state_, slot)) {
        // Currency goes to the amount dialog through the signal; any other item is dropped at once
        // with amount 0.
        if (item->Kind == ItemCurrency)
            emit dropCurrency(slot);
        else
            send_(req::MapDropItem(slot, 0));
    }
    // The cell is blanked at once for every drop, currency included; the next redraw tick draws it
    // back if the slot still holds an item.
    grid_->clearCell(slot - 1);
    UpdateVisInv();
}

bool InventoryPanel::equipmentShown() const {
    return !equipment_->isHidden();
}

void InventoryPanel::toggleEquipment() {
    if (equipmentShown()) {
        equipment_->hide();
    } else {
        equipment_->show();
        UpdateVisInv();
    }
    // Resizes the panel to fit with or without the equipment view.
    adjustSize();
}

} // namespace halvora
