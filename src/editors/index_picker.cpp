/*
 * Shows a non-modal list of record rows in which row k carries record number k + 1 under
 * NumberRole. The filter box hides the rows whose number and name both lack its text. The event
 * filter sends printable keys from the list to the filter box and paging keys from the filter box
 * to the list. Edit or a double-click emits edit(number) for the selected visible row, and every
 * close that passes through done emits finishedPicking after the dialog ends.
 */
#include "index_picker.h"
#include "forms/editor_texts.h"
#include "frontend/style.h"
#include "net/editor_handlers.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

namespace {
// The record number is stored on each item, so it stays right while rows are hidden.
constexpr int NumberRole = Qt::UserRole;
// The list's minimum height fits this many lines of its font.
constexpr int VisibleRows = 18;
} // namespace

IndexPicker::IndexPicker(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmIndex"));
    setWindowTitle(QLatin1String(IndexCaption));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("role", QStringLiteral("editor")); // the editors' look in the stylesheet
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    auto* filterRow = new QHBoxLayout;
    txtFilter_ = new QLineEdit(this);
    txtFilter_->setObjectName(QStringLiteral("txtFilter"));
    txtFilter_->setPlaceholderText(QLatin1String(edtext::IndexFilterHint));
    txtFilter_->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QLatin1String(edtext::IndexFilter), this);
    filterLabel->setBuddy(txtFilter_);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(txtFilter_);
    layout->addLayout(filterRow);

    lstIndex_ = new QListWidget(this);
    lstIndex_->setObjectName(QStringLiteral("lstIndex"));
    lstIndex_->setUniformItemSizes(true); // a thousand rows, laid out at once
    lstIndex_->setMinimumWidth(300);
    lstIndex_->setMinimumHeight(lstIndex_->fontMetrics().height() * VisibleRows);
    layout->addWidget(lstIndex_);

    auto* buttons = new QHBoxLayout;
    cmdOk_ = MakeButton("cmdOk", QLatin1String(IndexEditCaption), this);
    cmdCancel_ = MakeButton("cmdCancel", QLatin1String(IndexDoneCaption), this);
    // As the default button, Edit is what Enter triggers.
    cmdOk_->setDefault(true);
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);

    connect(cmdOk_, &QPushButton::clicked, this, &IndexPicker::confirm);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click goes the same way as Edit, including the check that the row is visible and
    // selected.
    connect(lstIndex_, &QListWidget::itemDoubleClicked, this, &IndexPicker::confirm);
    connect(txtFilter_, &QLineEdit::textChanged, this, &IndexPicker::applyFilter);
    lstIndex_->installEventFilter(this);
    txtFilter_->installEventFilter(this);
}

void IndexPicker::setRows(const QString& okCaption, const QStringList& rows) {
    cmdOk_->setText(okCaption);
    {
        // The blocker keeps the clear from running applyFilter over the old rows that are about to
        // be replaced. The new rows all start visible.
        const QSignalBlocker block(txtFilter_);
        txtFilter_->clear();
    }
    lstIndex_->clear();
    lstIndex_->addItems(rows);
    for (int k = 0; k < lstIndex_->count(); ++k)
        lstIndex_->item(k)->setData(NumberRole, k + 1);
    lstIndex_->setCurrentRow(0);
    lstIndex_->setFocus();
}

int IndexPicker::selectedNumber() const {
    const QListWidgetItem* item = lstIndex_->currentItem();
    // A hidden row or an unselected current row gives 0, which confirm treats as no choice.
    return item && !item->isHidden() && item->isSelected() ? item->data(NumberRole).toInt() : 0;
}

void IndexPicker::setFilter(const QString& text) {
    // The textChanged signal runs applyFilter on the new text.
    txtFilter_->setText(text);
}

void IndexPicker::setRowText(int number, const QString& text) {
    // QListWidget::item gives null for a row that does not exist, so an unknown number changes
    // nothing.
    if (QListWidgetItem* item = lstIndex_->item(number - 1))
        item->setText(text);
}

void IndexPicker::confirm() {
    if (const int n = selectedNumber())
        emit edit(n);
}

// A row stays when its number or its name holds the filter text; the selection moves to the
// first row left if its own row went.
void IndexPicker::applyFilter() {
    const QString want = txtFilter_->text().trimmed();
    QListWidgetItem* first = nullptr;
    for (int k = 0; k < lstIndex_->count(); ++k) {
        QListWidgetItem* item = lstIndex_->item(k);
        const QString text = item->text();
        const qsizetype colon = text.indexOf(QLatin1String(": "));
        // The number part is matched with case and the name part without it. The filter "12" keeps
        // "12: Sword", "112: Bow" and any row whose name holds "12". An empty filter keeps every
        // row.
        const bool keep = want.isEmpty() || text.left(colon).contains(want) ||
                          text.mid(colon + 2).contains(want, Qt::CaseInsensitive);
        item->setHidden(!keep);
        if (keep && !first)
            first = item;
    }
    QListWidgetItem* current = lstIndex_->currentItem();
    // The current row stays if it is still visible. Otherwise the first kept row takes its place,
    // and when no row is kept the selection is cleared so that selectedNumber gives 0.
    if (!current || current->isHidden()) {
        lstIndex_->setCurrentItem(first);
        if (!first)
            lstIndex_->clearSelection();
    }
    if (lstIndex_->currentItem())
        lstIndex_->scrollToItem(lstIndex_->currentItem());
}

// Typing in the list goes to the filter; Up and Down in the filter move in the list.
bool IndexPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Only printable text without Ctrl or Alt is sent to the filter box, so navigation keys and
    // shortcuts still reach the list. The insert starts applyFilter through textChanged.
    if (watched == lstIndex_ && !key->text().isEmpty() && key->text().at(0).isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        txtFilter_->setFocus();
        txtFilter_->insert(key->text());
        return true;
    }
    if (watched == txtFilter_) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // A copy is sent to the list so that its own navigation moves the selection. Returning
            // true stops the line edit from also handling the key. The copy passes through this
            // filter again as a list event, and because paging keys carry no printable text it is
            // not sent back to the filter box.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(lstIndex_, &copy);
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void IndexPicker::done(int result) {
    // The dialog has closed before the signal goes out.
    QDialog::done(result);
    emit finishedPicking();
}

} // namespace halvora
