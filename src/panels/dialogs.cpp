/*
 * Builds the small game dialogs that turn a choice into a request sent through PanelSend: training
 * a stat, dealing a trade row, repairing an inventory slot and dropping part of a stack. Each
 * builds its button row with MainAndCancel and its look with the shared panel helpers. TradeDialog
 * is filled afterwards by setTrade, and opens a FixItemDialog as its child. DropDialog clamps
 * amount_ to the slot's current amount after each change, and once more just before it sends.
 */
#include "dialogs.h"
#include "inventory_texts.h"
#include "net/requests.h"
#include "panel_texts.h"
#include "panel_widgets.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace halvora {

namespace {

constexpr int TradeListWidth = 420;
constexpr int TradeListHeight = 200;

struct DropStep {
    const char* name;
    const char* caption;
    int by;
};
// The eight steps run from -1000 to +1000; each button passes its value to step().
constexpr std::array<DropStep, 8> DropSteps = {{{"cmdMinus1000", "-1000", -1000},
                                                {"cmdMinus100", "-100", -100},
                                                {"cmdMinus10", "-10", -10},
                                                {"cmdMinus1", "-1", -1},
                                                {"cmdPlus1", "+1", 1},
                                                {"cmdPlus10", "+10", 10},
                                                {"cmdPlus100", "+100", 100},
                                                {"cmdPlus1000", "+1000", 1000}}};

// The main button answers Enter; Cancel (and Esc, which QDialog turns into reject) closes.
QHBoxLayout* MainAndCancel(QDialog* d, QPushButton* main, const char* cancelName) {
    // setDefault makes this the button that Enter presses.
    main->setDefault(true);
    auto* cancel = DialogButton(d, cancelName, Caption(panel_text::Cancel));
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(main);
    row->addWidget(cancel);
    return row;
}

} // namespace

TrainingDialog::TrainingDialog(PanelSend send, QWidget* parent)
    : QDialog(parent), send_(std::move(send)) {
    MakeGameDialog(this, "frmTraining", Caption(panel_text::TrainingCaption));
    stats_ = new QComboBox(this);
    stats_->setObjectName(QStringLiteral("cmbStat"));
    for (const auto stat : panel_text::TrainingStats)
        stats_->addItem(Caption(stat));
    stats_->setCurrentIndex(0);
    auto* train = DialogButton(this, "picTrain", Caption(panel_text::TrainStat));
    connect(train, &QPushButton::clicked, this, &TrainingDialog::train);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addWidget(PanelLabel(this, "Label4", Caption(panel_text::TrainingCaption), "title"), 0,
                 Qt::AlignHCenter);
    v->addWidget(PanelLabel(this, "Label2", Caption(panel_text::TrainingPrompt)));
    v->addWidget(stats_);
    v->addLayout(MainAndCancel(this, train, "picCancel"));
    stats_->setFocus();
}

void TrainingDialog::train() {
    // The combo index, counted from 0, is sent unchanged, so the number in the request follows the
    // order of panel_text::TrainingStats.
    send_(req::UseStatPoint(stats_->currentIndex()));
}

TradeDialog::TradeDialog(const ClientState& state, PanelSend send, QWidget* parent)
    : QDialog(parent), state_(state), send_(std::move(send)) {
    MakeGameDialog(this, "frmTrade", Caption(panel_text::TradeCaption));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstTrade"));
    list_->setMinimumSize(TradeListWidth, TradeListHeight);
    auto* deal = DialogButton(this, "picDeal", Caption(panel_text::Deal));
    fix_ = DialogButton(this, "picFixItems", Caption(panel_text::FixItem));
    // Stays hidden until setTrade reports that this trade offers repairs.
    fix_->hide();
    connect(deal, &QPushButton::clicked, this, &TradeDialog::deal);
    // A double-click on a row deals, just as the button does.
    connect(list_, &QListWidget::itemDoubleClicked, this, &TradeDialog::deal);
    connect(fix_, &QPushButton::clicked, this, &TradeDialog::openFixItem);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addWidget(PanelLabel(this, "Label4", Caption(panel_text::TradingTitle), "title"), 0,
                 Qt::AlignHCenter);
    v->addWidget(list_);
    auto* buttons = MainAndCancel(this, deal, "picCancel");
    // Inserted at index 1, after the stretch, so the row reads repair, deal, cancel.
    buttons->insertWidget(1, fix_);
    v->addLayout(buttons);
    list_->setFocus();
}

void TradeDialog::setTrade(const TradeView& trade) {
    fix_->setVisible(trade.repairs);
    list_->clear();
    list_->addItems(trade.rows);
    // The first row is selected, so a deal without a click uses it.
    if (list_->count() > 0)
        list_->setCurrentRow(0);
}

void TradeDialog::deal() {
    // Nothing is sent while the list is empty.
    if (list_->count() < 1)
        return;
    // Rows are sent counted from 1, and with no current row (-1) the first row is used. Example:
    // row index 2 sends 3.
    send_(req::TradeRequest(std::max(list_->currentRow(), 0) + 1));
}

void TradeDialog::openFixItem() {
    ShowGameDialog(new FixItemDialog(state_, send_, this));
}

FixItemDialog::FixItemDialog(const ClientState& state, PanelSend send, QWidget* parent)
    : QDialog(parent), send_(std::move(send)) {
    MakeGameDialog(this, "frmFixItem", Caption(panel_text::FixItem));
    items_ = new QComboBox(this);
    items_->setObjectName(QStringLiteral("cmbItem"));
    // One entry per slot, from 1 to InventorySize, so the combo index plus one is the slot sent by
    // fix().
    for (int s = 1; s <= InventorySize; ++s)
        items_->addItem(RepairRowText(state, s));
    items_->setCurrentIndex(0);
    auto* fix = DialogButton(this, "chkFix", Caption(panel_text::FixItem));
    connect(fix, &QPushButton::clicked, this, &FixItemDialog::fix);

    auto* item = new QHBoxLayout;
    item->addWidget(PanelLabel(this, "Label2", Caption(panel_text::Item)));
    item->addWidget(items_, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addWidget(PanelLabel(this, "Label3", Caption(panel_text::FixItem), "title"), 0,
                 Qt::AlignHCenter);
    v->addWidget(PanelLabel(this, "Label1", Caption(panel_text::FixItemPrompt)));
    v->addLayout(item);
    v->addLayout(MainAndCancel(this, fix, "picCancel"));
    items_->setFocus();
}

void FixItemDialog::fix() {
    send_(req::FixItem(items_->currentIndex() + 1));
}

DropDialog::DropDialog(const ClientState& state, int slot, PanelSend send, QWidget* parent)
    : QDialog(parent), state_(state), slot_(slot), send_(std::move(send)) {
    MakeGameDialog(this, "frmDrop", Caption(panel_text::DropCaption));
    // An empty slot shows no name. The name is read once, when the dialog is built, and not
    // refreshed.
    const ItemRecord* item = SlotItem(state_, slot_);
    auto* name = PanelLabel(this, "lblName", item ? item->Name.trimmed() : QString(), "value");
    amountLabel_ = PanelLabel(this, "lblAmmount", QString(), "value");

    auto* facts = new QGridLayout;
    facts->addWidget(PanelLabel(this, "Label1", Caption(panel_text::Item)), 0, 0);
    facts->addWidget(name, 0, 1);
    facts->addWidget(PanelLabel(this, "Label2", Caption(panel_text::Amount)), 1, 0);
    facts->addWidget(amountLabel_, 1, 1);
    facts->setColumnStretch(1, 1);

    auto* steps = new QHBoxLayout;
    steps->setSpacing(3);
    for (const DropStep& s : DropSteps) {
        auto* b = DialogButton(this, s.name, QString::fromLatin1(s.caption));
        connect(b, &QPushButton::clicked, this, [this, by = s.by] { step(by); });
        steps->addWidget(b);
    }
    auto* ok = DialogButton(this, "cmdOk", Caption(panel_text::Ok));
    connect(ok, &QPushButton::clicked, this, &DropDialog::ok);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addLayout(facts);
    v->addLayout(steps);
    v->addLayout(MainAndCancel(this, ok, "cmdCancel"));
    // The arrows change the amount wherever the focus is: a focused button would take them.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->installEventFilter(this);
    // Starts at one; RefreshDropAmount then clamps it to what the slot holds.
    amount_ = 1;
    RefreshDropAmount();
    ok->setFocus();
}

void DropDialog::step(int by) {
    // Widened to long long before the step is added, so +1000 near the int32 limit cannot overflow
    // before ClampDropAmount bounds the result by the held amount.
    amount_ = ClampDropAmount(static_cast<long long>(amount_) + by, SlotAmount(state_, slot_));
    RefreshDropAmount();
}

void DropDialog::RefreshDropAmount() {
    // The held amount is read from the state on each call, so a stack that changed since the
    // dialog opened clamps amount_ again. The label then reads amount/held, for example 5/20.
    const std::int32_t held = SlotAmount(state_, slot_);
    amount_ = ClampDropAmount(amount_, held);
    amountLabel_->setText(QString::number(amount_) + QLatin1Char('/') + QString::number(held));
}

void DropDialog::ok() {
    // Clamps again first, so the amount sent fits what the slot holds at the moment of sending.
    RefreshDropAmount();
    send_(req::MapDropItem(slot_, amount_));
    accept();
}

bool DropDialog::eventFilter(QObject* watched, QEvent* e) {
    // Arrow and page keys pressed while a button has the focus are consumed here; all other events
    // go on as usual.
    if (e->type() == QEvent::KeyPress && stepByKey(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QDialog::eventFilter(watched, e);
}

void DropDialog::keyPressEvent(QKeyEvent* e) {
    // Keys that reach the dialog itself go through the same mapping. The rest, such as Enter and
    // Esc, get QDialog's usual handling.
    if (!stepByKey(e->key()))
        QDialog::keyPressEvent(e);
}

// Up and Down change the amount by one, Page Up and Page Down by a hundred.
bool DropDialog::stepByKey(int key) {
    // Returns true only for the four keys it handles, and only those are consumed by the callers.
    switch (key) {
    case Qt::Key_Up:
        step(1);
        return true;
    case Qt::Key_Down:
        step(-1);
        return true;
    case Qt::Key_PageUp:
        step(100);
        return true;
    case Qt::Key_PageDown:
        step(-100);
        return true;
    default:
        return false;
    }
}

} // namespace halvora
