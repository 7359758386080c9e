/*
 * One screen class serves the new-account, delete-account and login forms, and its Kind picks the
 * form name, caption and help text from kKindTexts. Connect, or Enter in either field, runs
 * confirm(): both fields are trimmed, a blank one stops it silently, a new account's name must be
 * printable ASCII, and both strings must pass CanTravel before confirmed() is emitted. showEvent
 * makes the password field read its mask once and sets the focus; hideEvent clears the password.
 */
#include "account_screen.h"
#include "data/constants.h"
#include "data/fixed_text.h"
#include "menu_texts.h"
#include "net/text_check.h"
#include "style.h"
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

namespace {
struct KindTexts {
    const char* form;
    const char* caption;
    const char* help;
};
// TextsOf indexes this table by the enum's value, so its rows must stay in the order NewAccount,
// DeleteAccount, Login.
constexpr KindTexts kKindTexts[] = {
    {"frmNewAccount", text::NewAccount, text::NewAccountHelp},
    {"frmDeleteAccount", text::DeleteAccount, text::DeleteAccountHelp},
    {"frmLogin", text::Login, text::LoginHelp},
};
// Kind::Login has the value 2 and therefore reads the third row.
const KindTexts& TextsOf(AccountScreen::Kind k) {
    return kKindTexts[static_cast<int>(k)];
}
} // namespace

// Space (32) and `~` (126) pass, while tab (9) or `é` (233) fail. An empty name returns true, but
// confirm() has already stopped blank names.
bool IsPlainAsciiName(const QString& name) {
    for (QChar c : name)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

AccountScreen::AccountScreen(Kind kind, QWidget* parent)
    : Screen(TextsOf(kind).form, QString::fromLatin1(TextsOf(kind).caption), parent), kind_(kind) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(12);
    layout->addWidget(MakeLabel(QString::fromLatin1(TextsOf(kind).caption), "heading", this), 0,
                      Qt::AlignHCenter);
    auto* help = MakeLabel(QString::fromLatin1(TextsOf(kind).help), "help", this);
    help->setWordWrap(true);
    help->setFixedWidth(360);
    layout->addWidget(help);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(12);
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setMaxLength(NameLength);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    // The password is capped at the same NameLength as the name.
    txtPassword_->setMaxLength(NameLength);
    txtPassword_->setEchoMode(QLineEdit::Password);
    form->addRow(MakeLabel(text::NameLabel, "field", this), txtName_);
    form->addRow(MakeLabel(text::PasswordLabel, "field", this), txtPassword_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    auto* connectButton = MakeButton("picConnect", text::Connect, this);
    auto* cancelButton = MakeButton("picCancel", text::Cancel, this);
    buttons->addWidget(connectButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(connectButton, &QPushButton::clicked, this, &AccountScreen::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &Screen::cancelled);
    connect(txtName_, &QLineEdit::returnPressed, this, &AccountScreen::confirm);
    connect(txtPassword_, &QLineEdit::returnPressed, this, &AccountScreen::confirm);
    setTabOrder(txtName_, txtPassword_);
    setTabOrder(txtPassword_, connectButton);
    setTabOrder(connectButton, cancelButton);
    fixSize();
}

QString AccountScreen::name() const {
    return txtName_->text();
}
QString AccountScreen::password() const {
    return txtPassword_->text();
}
void AccountScreen::setName(const QString& name) {
    txtName_->setText(name);
}

void AccountScreen::confirm() {
    // Only the trimmed copies are checked; name() and password() still return the untrimmed text.
    const QString name = TrimBlanks(txtName_->text());
    const QString password = TrimBlanks(txtPassword_->text());
    // A blank name or password gets no message and emits nothing.
    if (name.isEmpty() || password.isEmpty())
        return;
    if (kind_ == Kind::NewAccount && !IsPlainAsciiName(name)) {
        ShowMessage(this, text::HighAscii);
        // Only the name is cleared for retyping; the password is kept.
        txtName_->clear();
        return;
    }
    // Nothing goes out that the wire would split or cut.
    if (!CanTravel(name) || !CanTravel(password)) {
        ShowMessage(this, CannotTravelMessage(), QMessageBox::Warning);
        return;
    }
    emit confirmed();
}

void AccountScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    // The field reads its mask character (a star, from the stylesheet) only when its style
    // changes; polishing does not count as a change, so it is told once it is polished.
    if (!maskRead_) {
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(txtPassword_, &styleChange);
        maskRead_ = true;
    }
    // A remembered account name leaves only the password to type.
    if (kind_ == Kind::Login && !txtName_->text().isEmpty())
        txtPassword_->setFocus();
    else
        txtName_->setFocus();
}

void AccountScreen::hideEvent(QHideEvent* e) {
    Screen::hideEvent(e);
    // Only a hide the program itself makes clears the password.
    if (!e->spontaneous()) // minimising is not leaving the screen
        txtPassword_->clear();
}

} // namespace halvora
