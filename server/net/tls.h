#pragma once
// The server's certificate: one named in the settings, or a self-signed one made once in the
// data folder and kept. OpenSSL makes the key and certificate; Qt's TLS classes use them.
#include <QSslConfiguration>
#include <QString>
#include <optional>

namespace halvora::server {

inline constexpr const char* SelfSignedCertificateFile = "tls-certificate.pem";
inline constexpr const char* SelfSignedKeyFile = "tls-key.pem"; // owner-only

// Writes a new self-signed certificate (EC P-256, SHA-256, ten years) and its key; the key file
// is created readable by its owner only. False with a reason.
bool MakeSelfSignedCertificate(const QString& certificatePath, const QString& keyPath,
                               const QString& commonName, QString* error);

// The server side of TLS 1.2 and later with this certificate and key. With both paths empty,
// the data folder's own self-signed pair is used, made on first need. Nullopt with a reason
// when a file cannot be read or the key does not belong to the certificate.
std::optional<QSslConfiguration> ServerTlsConfiguration(const QString& dataDir,
                                                        const QString& certificatePath,
                                                        const QString& keyPath, QString* error);

} // namespace halvora::server
