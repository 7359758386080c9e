// The front end's side of secure connections: the setting, the trust question and the
// messages of a failed handshake.
#include "frontend.h"
#include "ini_file.h"
#include "main_menu.h"
#include "menu_texts.h"
#include "net/connection.h"
#include "status_window.h"
#include "style.h"
#include <QMessageBox>

namespace halvora {

void Frontend::LoadTlsSettings() {
    const QString config = configPath();
    connection_.setSecure(ReadIniValue(text::ClientSection, text::TlsKey, config).trimmed() ==
                          QLatin1String("1"));
    connection_.setKnownFingerprint([config](const QString& server) {
        return ReadIniValue(text::KnownServersSection, server, config).trimmed();
    });
}

void Frontend::onTlsFailure(MenuRequestKind kind) {
    const TlsFailure f = connection_.tlsFailure();
    if (f.kind == TlsFailure::Kind::UnknownCertificate) {
        // Asked over the status window; Yes keeps the fingerprint and runs the request again
        // (the password is still at hand), No goes back to the main menu.
        QMessageBox* box = AskYesNo(
            status(), QString::fromLatin1(text::TrustUnknown).arg(f.server, f.fingerprint),
            [this, kind, f] {
                WriteIniValue(text::KnownServersSection, f.server, f.fingerprint, configPath());
                retrying_ = true;
                RunMenuRequest(kind);
            });
        box->setObjectName(QStringLiteral("msgTrustServer"));
        box->setWindowTitle(QString::fromLatin1(text::TrustQuestion));
        connect(box, &QMessageBox::finished, this, [this, box](int) {
            if (box->clickedButton() == box->button(QMessageBox::Yes))
                return;
            password_.clear();
            swap(status(), mainMenu());
        });
        return;
    }
    password_.clear();
    QString message;
    switch (f.kind) {
    case TlsFailure::Kind::ChangedCertificate:
        message = QString::fromLatin1(text::TrustChanged)
                      .arg(f.server, f.known, f.fingerprint, configPath());
        break;
    case TlsFailure::Kind::NotTls:
        message = QString::fromLatin1(text::TlsNotSpoken).arg(f.server, f.detail);
        break;
    default:
        message = QString::fromLatin1(text::TlsFailed).arg(f.server, f.detail);
        break;
    }
    swap(status(), mainMenu());
    ShowMessage(mainMenu(), message, QMessageBox::Critical)
        ->setObjectName(QStringLiteral("msgTlsFailure"));
}

} // namespace halvora
