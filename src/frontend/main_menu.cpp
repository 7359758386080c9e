/*
 * Builds the main menu window: the logo, a title label that setGameName fills, and one centred
 * button per row of a static table. Each button's click emits the signal named in its row, except
 * Delete Account, which first asks Yes or No and emits deleteAccountChosen only after Yes. Closing
 * the window through its frame emits quitChosen and leaves the window open. Esc goes to QWidget
 * rather than the Screen base, so it never emits cancelled().
 */
#include "main_menu.h"
#include "menu_texts.h"
#include "style.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

namespace {
// One row of the menu table; chosen is the signal a click emits, or null for the entry that must
// ask first.
struct MenuButton {
    const char* name;
    const char* caption;
    void (MainMenu::*chosen)();
};
} // namespace

MainMenu::MainMenu(QWidget* parent) : Screen("frmMainMenu", text::MainMenuCaption, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 16, 40, 24);
    layout->setSpacing(8);
    auto* logo = MakeLabel(text::GameTitle, "logo", this);
    logo->setObjectName(QStringLiteral("lblLogo"));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    txtTitle_ = MakeLabel(QString(), "title", this);
    txtTitle_->setObjectName(QStringLiteral("txtTitle"));
    txtTitle_->setAlignment(Qt::AlignCenter);
    txtTitle_->setFixedHeight(22);
    layout->addWidget(txtTitle_);
    layout->addSpacing(8);

    // Static, so the table is built once; its order is the order of the buttons from top to
    // bottom.
    static const MenuButton buttons[] = {
        {"picNewAccount", text::NewAccount, &MainMenu::newAccountChosen},
        {"picDeleteAccount", text::DeleteAccount, nullptr},
        {"picLogin", text::Login, &MainMenu::loginChosen},
        {"picCredits", text::Credits, &MainMenu::creditsChosen},
        {"picIpConfig", text::IpConfig, &MainMenu::ipConfigChosen},
        {"picQuit", text::Quit, &MainMenu::quitChosen},
    };
    for (const auto& b : buttons) {
        // Alt and the first letter chooses each.
        auto* button = MakeButton(b.name, QLatin1Char('&') + QString::fromLatin1(b.caption), this);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        // Only Delete Account has a null chosen, so only it gets the confirming lambda.
        if (b.chosen) {
            connect(button, &QPushButton::clicked, this, b.chosen);
        } else {
            connect(button, &QPushButton::clicked, this, [this] {
                AskYesNo(this, text::AskDeleteAccount, [this] { emit deleteAccountChosen(); });
            });
        }
    }
    // At least 320 pixels wide, even when the layout asks for less.
    fixSize(320);
}

void MainMenu::setGameName(const QString& name) {
    txtTitle_->setText(name);
}

// Skipping Screen::keyPressEvent keeps Esc from becoming cancelled().
void MainMenu::keyPressEvent(QKeyEvent* e) {
    // Esc has no meaning here; only Quit or the frame end the program.
    QWidget::keyPressEvent(e);
}

// Ignoring the event keeps the window open; whoever listens to quitChosen decides what happens.
void MainMenu::closeEvent(QCloseEvent* e) {
    e->ignore();
    emit quitChosen();
}

} // namespace halvora
