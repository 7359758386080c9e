/*
 * Lets the player edit the server address, the port and the secure-connection flag kept in the
 * configuration file. The fields are filled from the file once, when the screen is constructed.
 * Confirm, or Return in either text field, checks the address and the port, writes all three
 * values, then emits saved. A failed check shows an error and writes nothing. Cancel emits
 * cancelled without writing anything.
 */
#include "ip_config_screen.h"
#include "data/fixed_text.h"
#include "ini_file.h"
#include "menu_texts.h"
#include "net/numeric.h"
#include "style.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvora {

IpConfigScreen::IpConfigScreen(const QString& configPath, QWidget* parent)
    : Screen("frmIpConfig", text::IpConfigCaption, parent), configPath_(configPath) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(12);
    layout->addWidget(MakeLabel(text::IpConfigHeading, "heading", this), 0, Qt::AlignHCenter);
    layout->addWidget(MakeLabel(text::IpConfigHelp, "help", this), 0, Qt::AlignHCenter);

    auto* form = new QFormLayout;
    txtIP_ = new QLineEdit(ReadIniValue(text::IpSection, text::IpKey, configPath_), this);
    txtIP_->setObjectName(QStringLiteral("txtIP"));
    txtIP_->setMinimumWidth(200);
    txtPort_ = new QLineEdit(ReadIniValue(text::IpSection, text::PortKey, configPath_), this);
    txtPort_->setObjectName(QStringLiteral("txtPort"));
    form->addRow(MakeLabel(QStringLiteral("IP"), "field", this), txtIP_);
    form->addRow(MakeLabel(QStringLiteral("Port"), "field", this), txtPort_);
    layout->addLayout(form);
    chkTLS_ = new QCheckBox(QString::fromLatin1(text::SecureConnection), this);
    chkTLS_->setObjectName(QStringLiteral("chkTLS"));
    // The box is ticked only when the stored value, trimmed, is exactly "1"; a missing key or any
    // other text leaves it clear.
    chkTLS_->setChecked(ReadIniValue(text::ClientSection, text::TlsKey, configPath_).trimmed() ==
                        QLatin1String("1"));
    layout->addWidget(chkTLS_);

    auto* buttons = new QHBoxLayout;
    auto* confirmButton = MakeButton("picConfirm", text::Confirm, this);
    auto* cancelButton = MakeButton("picCancel", text::Cancel, this);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(confirmButton, &QPushButton::clicked, this, &IpConfigScreen::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &Screen::cancelled);
    connect(txtIP_, &QLineEdit::returnPressed, this, &IpConfigScreen::confirm);
    connect(txtPort_, &QLineEdit::returnPressed, this, &IpConfigScreen::confirm);
    fixSize();
}

void IpConfigScreen::confirm() {
    // An address made only of blanks is refused before anything is written.
    if (TrimBlanks(txtIP_->text()).isEmpty()) {
        ShowMessage(this, text::BadIp, QMessageBox::Critical);
        return;
    }
    // The port counts by its leading number: "8080abc" is 8080, "0.5" is more than 0.
    if (!(ReadNumber(txtPort_->text().toLatin1()) > 0)) {
        ShowMessage(this, text::BadPort, QMessageBox::Critical);
        return;
    }
    // Both texts are stored as typed, untrimmed. A port such as "8080abc" is saved as it stands
    // and read back by its leading number when the settings load.
    WriteIniValue(text::IpSection, text::IpKey, txtIP_->text(), configPath_);
    WriteIniValue(text::IpSection, text::PortKey, txtPort_->text(), configPath_);
    // Stored as "1" or "0", the only form the checkbox reads back as ticked is "1".
    WriteIniValue(text::ClientSection, text::TlsKey,
                  chkTLS_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), configPath_);
    emit saved();
}

void IpConfigScreen::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    // The address field takes the focus every time the screen is shown.
    txtIP_->setFocus();
}

} // namespace halvora
