/*
 * Builds the credits screen as one centred column: a caption, then a heading and a line of names
 * for each credits entry, a website line, a wrapped note, and a Cancel button. The button only
 * emits the screen's cancelled signal. Each time the screen is shown, that button takes the
 * keyboard focus.
 */
#include "credits_screen.h"
#include "menu_texts.h"
#include "style.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

CreditsScreen::CreditsScreen(QWidget* parent) : Screen("frmCredits", text::CreditsCaption, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(4);
    layout->addWidget(MakeLabel(text::CreditsCaption, "heading", this), 0, Qt::AlignHCenter);
    // CreditsHeadings and CreditsNames are read at the same index, so CreditsNames must have at
    // least as many entries as CreditsHeadings.
    for (std::size_t i = 0; i < std::size(text::CreditsHeadings); ++i) {
        layout->addWidget(MakeLabel(text::CreditsHeadings[i], "subheading", this), 0,
                          Qt::AlignHCenter);
        layout->addWidget(MakeLabel(text::CreditsNames[i], "names", this), 0, Qt::AlignHCenter);
    }
    layout->addSpacing(10);
    layout->addWidget(MakeLabel(text::CreditsWebsite, "subheading", this), 0, Qt::AlignHCenter);
    auto* free = MakeLabel(text::CreditsFree, "help", this);
    free->setWordWrap(true);
    free->setAlignment(Qt::AlignCenter);
    // The fixed width gives the word wrap a set line length, so the note breaks into a narrow
    // centred block instead of widening the column.
    free->setFixedWidth(320);
    layout->addWidget(free, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    auto* cancelButton = MakeButton("picCancel", text::Cancel, this);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    connect(cancelButton, &QPushButton::clicked, this, &Screen::cancelled);
    fixSize();
}

void CreditsScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    // The Cancel button is found by the object name it was created with. If no child has that
    // name, no widget gets the focus.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("picCancel")))
        b->setFocus();
}

} // namespace halvora
