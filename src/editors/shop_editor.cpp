/*
 * Builds the shop editor from shop table entry `number_` and keeps a copy in opened_ so a close
 * without saving can restore trade lines. Update, or Enter in either value box, writes the four
 * line controls straight into the live table entry's selected trade line, records that value in
 * written_, and reloads the list. Ok passes the header fields through FormToShop into the same
 * entry, sets saved_, emits the save request and accepts. done() runs on every close and, unless
 * saved_ is set, puts back each recorded line the table still holds unchanged.
 */
#include "shop_editor.h"
#include "data/client_state.h"
#include "forms/editor_texts.h"
#include "frontend/style.h"
#include "net/requests.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

namespace {

// Both item pickers are built from the same rows and start on row 0, so the previews have an index
// to draw before the user chooses anything.
QComboBox* ItemList(const char* name, const QStringList& rows, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(rows);
    c->setCurrentIndex(0);
    c->setMaxVisibleItems(16);
    c->setMinimumWidth(220);
    return c;
}

} // namespace

ShopEditor::ShopEditor(const EditorSetup& setup)
    : EditorDialog("frmShopEditor", edtext::ShopEditorCaption, setup),
      items_(loadSheet(ItemSheetFile)) {
    // Without an entry, opened_ stays default-constructed and the header fields below are filled
    // from that.
    if (const ShopRecord* shop = state_.ShopTable.at(number_))
        opened_ = *shop;
    auto* layout = column();

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    txtName_ = edit("txtName", NameLength);
    txtJoinSay_ = edit("txtJoinSay", SayLength);
    txtLeaveSay_ = edit("txtLeaveSay", SayLength);
    top->addWidget(caption(nullptr, edtext::Name), 0, 0);
    top->addWidget(txtName_, 0, 1);
    top->addWidget(caption(nullptr, edtext::JoinSay), 1, 0);
    top->addWidget(txtJoinSay_, 1, 1);
    top->addWidget(caption(nullptr, edtext::LeaveSay), 2, 0);
    top->addWidget(txtLeaveSay_, 2, 1);
    chkFixesItems_ = new QCheckBox(QLatin1String(edtext::FixesItems), this);
    chkFixesItems_->setObjectName(QStringLiteral("chkFixesItems"));
    top->addWidget(chkFixesItems_, 3, 1);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    auto* linesFrame = new QGroupBox(QLatin1String(edtext::TradeLines), this);
    auto* lines = new QGridLayout(linesFrame);
    lstTradeItem_ = new QListWidget(this);
    lstTradeItem_->setObjectName(QStringLiteral("lstTradeItem"));
    lstTradeItem_->setMinimumWidth(480);
    lines->addWidget(lstTradeItem_, 0, 0, 1, 5);
    // Computed once and given to both combos, so the same index means the same item in each.
    const QStringList items = ShopItemRows(state_);
    cmbItemGive_ = ItemList("cmbItemGive", items, this);
    txtItemGiveValue_ = edit("txtItemGiveValue");
    txtItemGiveValue_->setText(QLatin1String(edtext::TradeValueStart));
    cmbItemGet_ = ItemList("cmbItemGet", items, this);
    txtItemGetValue_ = edit("txtItemGetValue");
    txtItemGetValue_->setText(QLatin1String(edtext::TradeValueStart));
    // The filter goes on both value boxes so that eventFilter sees their Enter keys.
    for (QLineEdit* v : {txtItemGiveValue_, txtItemGetValue_}) {
        v->setMaximumWidth(110);
        v->installEventFilter(this);
    }
    lines->addWidget(caption(nullptr, edtext::ItemGive), 1, 0);
    lines->addWidget(cmbItemGive_, 1, 1);
    lines->addWidget(caption(nullptr, edtext::Value), 1, 2);
    lines->addWidget(txtItemGiveValue_, 1, 3);
    lines->addWidget(caption(nullptr, edtext::ItemGet), 2, 0);
    lines->addWidget(cmbItemGet_, 2, 1);
    lines->addWidget(caption(nullptr, edtext::Value), 2, 2);
    lines->addWidget(txtItemGetValue_, 2, 3);
    picItemGive_ = preview("picItemGive");
    picItemGet_ = preview("picItemGet");
    lines->addWidget(picItemGive_, 1, 4);
    lines->addWidget(picItemGet_, 2, 4);
    auto* cmdUpdate = MakeButton("cmdUpdate", QLatin1String(edtext::Update), this);
    lines->addWidget(cmdUpdate, 3, 3);
    lines->setColumnStretch(1, 1);
    layout->addWidget(linesFrame);

    addOkCancel(layout, txtName_);
    connect(cmdUpdate, &QPushButton::clicked, this, &ShopEditor::updateLine);
    connect(cmdOk_, &QPushButton::clicked, this, &ShopEditor::SaveShopEditor);
    for (QComboBox* c : {cmbItemGive_, cmbItemGet_})
        connect(c, &QComboBox::currentIndexChanged, this, &ShopEditor::drawLineItems);
    // The combos were set to row 0 before the signal was connected, so no change event will draw
    // that first item; both previews are drawn here once.
    drawLineItems();

    const ShopForm f = ShopToForm(opened_);
    txtName_->setText(f.name);
    txtJoinSay_->setText(f.joinSay);
    txtLeaveSay_->setText(f.leaveSay);
    chkFixesItems_->setChecked(f.fixesItems);
    // The list is read from the live table entry rather than from opened_, and row 0 is selected
    // so Update has a line to write.
    UpdateTradeLineList();
    // Eight rows without a scroll bar.
    lstTradeItem_->setFixedHeight(lstTradeItem_->sizeHintForRow(0) * TradeLineCount + 12);
}

ShopForm ShopEditor::form() const {
    return {txtName_->text(), txtJoinSay_->text(), txtLeaveSay_->text(),
            chkFixesItems_->isChecked()};
}

// Both indexes are combo positions, and both values are passed as the raw text of their boxes;
// UpdateTradeLine receives them unparsed.
TradeLineForm ShopEditor::lineForm() const {
    return {cmbItemGive_->currentIndex(), txtItemGiveValue_->text(), cmbItemGet_->currentIndex(),
            txtItemGetValue_->text()};
}

void ShopEditor::drawLineItems() {
    drawItem(picItemGive_, items_, cmbItemGive_->currentIndex());
    drawItem(picItemGet_, items_, cmbItemGet_->currentIndex());
}

void ShopEditor::UpdateTradeLineList() {
    lstTradeItem_->clear();
    if (const ShopRecord* shop = state_.ShopTable.at(number_))
        lstTradeItem_->addItems(TradeLineRows(state_, *shop));
    lstTradeItem_->setCurrentRow(0);
}

void ShopEditor::updateLine() {
    // With no entry in the table there is nothing to write, and the click does nothing.
    ShopRecord* shop = state_.ShopTable.at(number_);
    if (!shop)
        return;
    const int line = lstTradeItem_->currentRow() + 1;
    // UpdateTradeLine writes into the table entry itself. On an error the dialog shows it and
    // records nothing.
    if (const auto error = UpdateTradeLine(lineForm(), line, *shop))
        return refuse(*error);
    if (line >= 1 && line <= TradeLineCount)
        written_[static_cast<std::size_t>(line)] = shop->Trades[static_cast<std::size_t>(line)];
    UpdateTradeLineList();
}

void ShopEditor::SaveShopEditor() {
    ShopRecord* shop = state_.ShopTable.at(number_);
    // If the entry has gone, the dialog closes as rejected, and done() then finds no entry to
    // restore.
    if (!shop)
        return reject();
    // FormToShop writes the header fields into the live entry. On an error the dialog stays open,
    // and the lines Update wrote are still undone if it is later cancelled.
    if (const auto error = FormToShop(form(), *shop))
        return refuse(*error);
    // Set before accept(), because accept() reaches done(), which must keep Update's lines once
    // the shop is saved.
    saved_ = true;
    emit save(req::SaveShop(number_, *shop));
    accept();
}

// Enter in a value box applies the line, as Update does, instead of Ok saving the shop.
bool ShopEditor::eventFilter(QObject* watched, QEvent* e) {
    // Return and keypad Enter are consumed by returning true, so the key goes no further. Every
    // other event passes to the base filter.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            updateLine();
            return true;
        }
    }
    return EditorDialog::eventFilter(watched, e);
}

// Cancel, Esc and the window's close all end here without a save: the trade lines Update wrote
// go back to what they were, unless the server has sent the shop anew meanwhile.
void ShopEditor::done(int result) {
    // Index 0 of written_ is never written, so the loop starts at 1. A missing entry or saved_
    // skips the loop entirely.
    ShopRecord* shop = state_.ShopTable.at(number_);
    for (std::size_t i = 1; shop && !saved_ && i < written_.size(); ++i)
        if (written_[i] && shop->Trades[i] == *written_[i])
            shop->Trades[i] = opened_.Trades[i];
    // Cleared on every close, so the record only ever holds writes made since the last close.
    written_ = {};
    EditorDialog::done(result);
}

} // namespace halvora
