/*
 * Builds the map editor's small attribute dialogs on one base. MapEditorDialog owns a grid, and
 * each subclass constructor appends rows at rows_ with addBar, addItemChoice or its own widgets.
 * finishLayout must come last: it adds Ok and Cancel, installs the layout and fixes the size. Ok
 * calls the subclass's store, which copies the chosen values into the PendingArgs it holds by
 * reference, and accepts when store returns true. Cancel rejects without touching PendingArgs.
 */
#include "map_dialogs.h"
#include "data/latin1.h"
#include "editor_style.h"
#include "editor_texts.h"
#include "net/numeric.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace halvora {

namespace t = editor_text;

namespace {

constexpr int BarWidth = 220;
constexpr int HighestWarpMap = 1000;
constexpr int HighestItemChoice = 255;
constexpr int HighestItemValue = 32767;

} // namespace

// Gives empty text when the table has no record for n; names are trimmed of surrounding spaces.
QString ItemNameOf(const ClientState& state, int n) {
    const ItemRecord* item = state.ItemTable.at(n);
    return item ? item->Name.trimmed() : QString();
}

MapEditorDialog::MapEditorDialog(const char* objectName, const char* caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(Latin1(objectName));
    setWindowTitle(Latin1(caption));
    // The dialog deletes itself once closed, so callers must not use the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(Latin1(EditorDialogStyle) + Latin1(EditorBarStyle));
    grid_ = new QGridLayout;
    grid_->setColumnMinimumWidth(1, BarWidth);
}

QScrollBar* MapEditorDialog::addBar(const char* caption, const char* barName, const char* labelName,
                                    int min, int max, int value, const QString& labelText) {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(Latin1(barName));
    bar->setRange(min, max);
    bar->setPageStep(1);
    // setValue runs before the label is connected, so the first text comes from labelText, and
    // callers pass the same number as value. A page step of 1 makes a click on the track move one
    // step.
    bar->setValue(value);
    auto* label = new QLabel(labelText, this);
    label->setObjectName(Latin1(labelName));
    label->setMinimumWidth(40);
    // The label is the connection's context, so updates stop once the label is destroyed.
    connect(bar, &QScrollBar::valueChanged, label,
            [label](int v) { label->setText(QString::number(v)); });
    grid_->addWidget(new QLabel(Latin1(caption), this), rows_, 0);
    grid_->addWidget(bar, rows_, 1);
    grid_->addWidget(label, rows_, 2);
    ++rows_;
    return bar;
}

void MapEditorDialog::finishLayout() {
    auto* ok = new QPushButton(Latin1(t::Ok), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Latin1(t::Cancel), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (store())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid_);
    // An 8-pixel spacer. ScaleLayout multiplies spacers by the UI scale, so it becomes 16 at k 2.
    v->addSpacing(8);
    v->addLayout(buttons);
    // The size is frozen from the rows added so far; a row added after this call would not enlarge
    // the dialog.
    setFixedSize(sizeHint());
}

MapWarpDialog::MapWarpDialog(PendingArgs& pending, QWidget* parent)
    : MapEditorDialog("frmMapWarp", t::MapWarpCaption, parent), pending_(pending) {
    map_ = new QLineEdit(Latin1(t::FirstWarpMap), this);
    map_->setObjectName(QStringLiteral("txtMap"));
    // Only maps 1..1000 can be chosen: anything else (an emptied box too) shows "1" at once.
    connect(map_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const double n = ReadNumber(text.toLatin1());
        if (!(n > 0) || n > HighestWarpMap)
            map_->setText(Latin1(t::FirstWarpMap));
    });
    grid_->addWidget(new QLabel(Latin1(t::MapField), this), rows_, 0);
    grid_->addWidget(map_, rows_, 1);
    ++rows_;
    x_ = addBar(t::XField, "scrlX", "lblX", 0, MapColumns - 1, 0, QStringLiteral("0"));
    y_ = addBar(t::YField, "scrlY", "lblY", 0, MapRows - 1, 0, QStringLiteral("0"));
    finishLayout();
}

// The bar runs from 1 to 255, with the item's name on its own row under it in column 1. The lambda
// keeps a reference to state, which must outlive the dialog.
QScrollBar* MapEditorDialog::addItemChoice(const ClientState& state) {
    QScrollBar* bar =
        addBar(t::ItemField, "scrlItem", "lblItem", 1, HighestItemChoice, 1, QStringLiteral("1"));
    auto* name = new QLabel(ItemNameOf(state, 1), this);
    name->setObjectName(QStringLiteral("lblName"));
    grid_->addWidget(name, rows_++, 1);
    connect(bar, &QScrollBar::valueChanged, name,
            [name, &state](int v) { name->setText(ItemNameOf(state, v)); });
    return bar;
}

bool MapWarpDialog::store() {
    // When NarrowI32 gives no value, map 1 is stored. Each store here returns true, so Ok always
    // closes the dialog.
    pending_.WarpMap = NarrowI32(ReadNumber(map_->text().toLatin1())).value_or(1);
    pending_.WarpX = x_->value();
    pending_.WarpY = y_->value();
    return true;
}

MapItemDialog::MapItemDialog(const ClientState& state, PendingArgs& pending, QWidget* parent)
    : MapEditorDialog("frmMapItem", t::MapItemCaption, parent), pending_(pending) {
    item_ = addItemChoice(state);
    value_ =
        addBar(t::ValueField, "scrlValue", "lblValue", 0, HighestItemValue, 1, QStringLiteral("1"));
    finishLayout();
}

bool MapItemDialog::store() {
    pending_.ItemNum = item_->value();
    pending_.ItemValue = value_->value();
    return true;
}

MapKeyDialog::MapKeyDialog(const ClientState& state, PendingArgs& pending, QWidget* parent)
    : MapEditorDialog("frmMapKey", t::MapKeyCaption, parent), pending_(pending) {
    item_ = addItemChoice(state);
    take_ = new QCheckBox(Latin1(t::TakeKeyCaption), this);
    take_->setObjectName(QStringLiteral("chkTake"));
    take_->setChecked(true);
    grid_->addWidget(take_, rows_++, 1);
    finishLayout();
}

bool MapKeyDialog::store() {
    pending_.KeyItem = item_->value();
    // The checkbox starts checked and is stored as 1 or 0.
    pending_.KeyTake = take_->isChecked() ? 1 : 0;
    return true;
}

KeyOpenDialog::KeyOpenDialog(PendingArgs& pending, QWidget* parent)
    : MapEditorDialog("frmKeyOpen", t::KeyOpenCaption, parent), pending_(pending) {
    x_ = addBar(t::XField, "scrlX", "lblX", 0, MapColumns - 1, 0, QStringLiteral("0"));
    y_ = addBar(t::YField, "scrlY", "lblY", 0, MapRows - 1, 0, QStringLiteral("0"));
    finishLayout();
}

bool KeyOpenDialog::store() {
    pending_.OpenX = x_->value();
    pending_.OpenY = y_->value();
    return true;
}

} // namespace halvora
