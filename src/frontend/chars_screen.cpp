/*
 * The character screen shows the account's character lines in a single-selection list with Use,
 * New, Delete and Cancel. Use comes from the button, a double click or Enter, and delete from the
 * button or the Delete key; both act only when a row is selected. Delete first asks Yes or No and
 * emits deleteChosen() only on Yes, while New and Cancel emit their signals directly.
 */
#include "chars_screen.h"
#include "menu_texts.h"
#include "style.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

CharsScreen::CharsScreen(QWidget* parent) : Screen("frmChars", text::CharsCaption, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(12);
    layout->addWidget(MakeLabel(text::CharsCaption, "heading", this), 0, Qt::AlignHCenter);
    lstChars_ = new QListWidget(this);
    lstChars_->setObjectName(QStringLiteral("lstChars"));
    lstChars_->setFixedSize(360, 88);
    lstChars_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(lstChars_);

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    auto* useButton = MakeButton("picUseChar", text::UseCharacter, this);
    auto* newButton = MakeButton("picNewChar", text::NewCharacter, this);
    auto* delButton = MakeButton("picDelChar", text::DeleteCharacter, this);
    auto* cancelButton = MakeButton("picCancel", text::Cancel, this);
    grid->addWidget(useButton, 0, 0);
    grid->addWidget(newButton, 0, 1);
    grid->addWidget(delButton, 1, 0);
    grid->addWidget(cancelButton, 1, 1);
    layout->addLayout(grid);

    connect(useButton, &QPushButton::clicked, this, &CharsScreen::use);
    connect(newButton, &QPushButton::clicked, this, &CharsScreen::newChosen);
    connect(delButton, &QPushButton::clicked, this, &CharsScreen::askDelete);
    connect(cancelButton, &QPushButton::clicked, this, &Screen::cancelled);
    connect(lstChars_, &QListWidget::itemDoubleClicked, this, &CharsScreen::use);
    setTabOrder(lstChars_, useButton);
    setTabOrder(useButton, newButton);
    setTabOrder(newButton, delButton);
    setTabOrder(delButton, cancelButton);
    fixSize();
}

void CharsScreen::setLines(const QStringList& lines) {
    lstChars_->clear();
    lstChars_->addItems(lines);
    // On an empty list this selects nothing, so currentRow stays -1 and selectedSlot() gives 0.
    lstChars_->setCurrentRow(0);
}

QStringList CharsScreen::lines() const {
    QStringList out;
    for (int i = 0; i < lstChars_->count(); ++i)
        out << lstChars_->item(i)->text();
    return out;
}

int CharsScreen::selectedSlot() const {
    // Row 2 gives slot 3, and no selection (-1) gives 0.
    return lstChars_->currentRow() + 1;
}

void CharsScreen::use() {
    // The check means that with no selection, the button, a double click and Enter all do nothing.
    if (selectedSlot() > 0)
        emit useChosen();
}

void CharsScreen::askDelete() {
    if (selectedSlot() > 0)
        AskYesNo(this, text::AskDeleteCharacter, [this] { emit deleteChosen(); });
}

void CharsScreen::keyPressEvent(QKeyEvent* e) {
    // Keys the list leaves alone: Enter uses the selected character, Delete asks to delete it.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            use();
            return;
        case Qt::Key_Delete:
            askDelete();
            return;
        default:
            break;
        }
    }
    Screen::keyPressEvent(e);
}

void CharsScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    // Focus starts on the list, so arrow keys move the selection straight away.
    lstChars_->setFocus();
}

} // namespace halvora
