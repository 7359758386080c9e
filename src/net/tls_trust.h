#pragma once
// What the client makes of a server's certificate. One that a system authority vouches for
// never gets here; one that none does is trusted on first use: its fingerprint is kept per
// server and must match from then on.
#include <QList>
#include <QSslError>
#include <QString>

class QSslCertificate;

namespace halvora {

// "AB:CD:..." upper-case SHA-256 of the certificate's DER form.
QString CertificateFingerprint(const QSslCertificate& certificate);

// Why a secure connection attempt did not get as far as sending anything.
struct TlsFailure {
    enum class Kind {
        None,
        NotTls,             // the server does not finish a TLS handshake (a plain server)
        UnknownCertificate, // no authority vouches for it and it was never trusted here
        ChangedCertificate, // another certificate than the one trusted before
        Other,              // expired, broken, refused handshake ...
    };
    Kind kind = Kind::None;
    QString server;      // "host:port"
    QString fingerprint; // of the certificate offered
    QString known;       // of the certificate trusted before
    QString detail;      // the TLS library's own words
};

// The errors that only say no authority vouches for the certificate (or for its name), which
// trusting its fingerprint answers; anything else (expired, revoked ...) is never overlooked.
bool OnlyUntrusted(const QList<QSslError>& errors);

// The decision for a certificate with these errors, given the fingerprint trusted for the
// server (empty when none). Kind::None: go on, the errors may be ignored.
TlsFailure JudgeCertificate(const QString& server, const QSslCertificate& offered,
                            const QList<QSslError>& errors, const QString& knownFingerprint);

} // namespace halvora
