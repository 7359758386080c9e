/*
 * Turns a failed certificate check into a TlsFailure decision. JudgeCertificate fingerprints the
 * offered certificate and uses OnlyUntrusted to separate errors that trusting the fingerprint can
 * answer from all others. It then compares the fingerprint with the one kept for the server. A
 * match leaves the kind as None, meaning the errors may be ignored.
 */
#include "tls_trust.h"
#include <QCryptographicHash>
#include <QSslCertificate>

namespace halvora {

QString CertificateFingerprint(const QSslCertificate& certificate) {
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

bool OnlyUntrusted(const QList<QSslError>& errors) {
    for (const QSslError& e : errors) {
        switch (e.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::HostNameMismatch:
            break;
        default:
            return false;
        }
    }
    return true;
}

TlsFailure JudgeCertificate(const QString& server, const QSslCertificate& offered,
                            const QList<QSslError>& errors, const QString& knownFingerprint) {
    TlsFailure f;
    f.server = server;
    // A null certificate has no fingerprint and always ends as Other below.
    f.fingerprint = offered.isNull() ? QString() : CertificateFingerprint(offered);
    if (offered.isNull() || !OnlyUntrusted(errors)) {
        f.kind = TlsFailure::Kind::Other;
        QStringList words;
        for (const QSslError& e : errors)
            words << e.errorString();
        // All error texts are joined with "; " so the user sees every reason at once.
        f.detail = words.join(QStringLiteral("; "));
        return f;
    }
    // With no kept fingerprint the certificate is unknown and offered for first trust.
    if (knownFingerprint.isEmpty()) {
        f.kind = TlsFailure::Kind::UnknownCertificate;
    } else if (knownFingerprint.compare(f.fingerprint, Qt::CaseInsensitive) != 0) {
        f.kind = TlsFailure::Kind::ChangedCertificate;
        f.known = knownFingerprint;
    }
    return f;
}

} // namespace halvora
