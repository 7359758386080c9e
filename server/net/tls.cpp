// The server's certificate: loaded, or made self-signed on first start.
#include "tls.h"
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <memory>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace halvora::server {

namespace {

// Lets unique_ptr call the matching OpenSSL free function, so every early return below releases
// the key, certificate, BIOs and numbers.
template <auto Free> struct Deleter {
    template <typename T> void operator()(T* p) const { Free(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using BnPtr = std::unique_ptr<BIGNUM, Deleter<BN_free>>;

QByteArray BioBytes(BIO* bio) {
    char* data = nullptr;
    // The pointer refers to the BIO's own buffer; the QByteArray copies it before the caller's BIO
    // is freed.
    const long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? QByteArray(data, static_cast<qsizetype>(n)) : QByteArray();
}

// Writes through a temporary file and a rename, so a crash never leaves half a file.
bool WriteFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions perms,
               QString* error) {
    const QString tmp = path + QStringLiteral(".new");
    // A .new left behind by an earlier failed run would make the NewOnly open fail, so it is
    // removed first.
    QFile::remove(tmp);
    QFile f(tmp);
    // Created with these permissions, so the key is never readable by others, not even briefly.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, perms) ||
        f.write(bytes) != bytes.size() || !f.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(tmp, f.errorString());
        f.close();
        QFile::remove(tmp);
        return false;
    }
    f.close();
    // QFile::rename does not replace an existing file, so the old one is removed before the new
    // one takes its name.
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        *error = QStringLiteral("cannot rename %1 to %2").arg(tmp, path);
        return false;
    }
    return true;
}

std::optional<QByteArray> ReadFile(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    // An empty file reads as an empty array; the caller then reports that it holds no certificate.
    return f.readAll();
}

// Qt wants to be told the key's algorithm; a key a host already has may be any of these.
QSslKey ReadKey(const QByteArray& pem) {
    // The algorithms are tried in this order and the first one Qt accepts wins; if none does, the
    // null key is returned and the caller reports it.
    for (const auto algorithm : {QSsl::Ec, QSsl::Rsa, QSsl::Dsa, QSsl::Dh}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            return key;
    }
    return {};
}

// The key belongs to the certificate (checked by OpenSSL, before any client finds out).
bool KeyMatches(const QByteArray& certificatePem, const QByteArray& keyPem) {
    // BIO_new_mem_buf only views the bytes of the two arrays, which the caller keeps alive until
    // this function returns.
    BioPtr certBio(BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size())));
    BioPtr keyBio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    if (!certBio || !keyBio)
        return false;
    X509Ptr cert(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    PKeyPtr key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    // Any parse failure counts as a mismatch, so one message covers an unreadable key and a wrong
    // one.
    return cert && key && X509_check_private_key(cert.get(), key.get()) == 1;
}

} // namespace

bool MakeSelfSignedCertificate(const QString& certificatePath, const QString& keyPath,
                               const QString& commonName, QString* error) {
    auto fail = [&](const char* what) {
        *error = QStringLiteral("cannot make a certificate: %1").arg(QLatin1String(what));
        return false;
    };
    PKeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        return fail("no key");
    X509Ptr cert(X509_new());
    // Version values count from zero, so 2 makes an X.509 v3 certificate.
    if (!cert || X509_set_version(cert.get(), 2) != 1)
        return fail("no certificate");
    BnPtr serial(BN_new());
    // 127 random bits give a non-negative serial that is unlikely to repeat between certificates
    // made by different hosts.
    if (!serial || BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
        !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())))
        return fail("no serial number");
    // 10 × 366 days = 3660 days = 316,224,000 seconds, enough for ten years with their leap days.
    constexpr long TenYears = 10L * 366 * 24 * 3600;
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600); // clocks a little behind
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), TenYears);
    X509_NAME* name = X509_get_subject_name(cert.get());
    // The name is cut to 64 bytes, the bound X.509 sets for a common name.
    const QByteArray cn = commonName.toUtf8().left(64);
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(cn.constData()),
                                   int(cn.size()), -1, 0) != 1 ||
        X509_set_issuer_name(cert.get(), name) != 1 || X509_set_pubkey(cert.get(), key.get()) != 1)
        return fail("no name");
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        return fail("signing failed");

    // Both are encoded in memory before any file is written, so a failure here leaves neither file
    // on disk.
    BioPtr keyBio(BIO_new(BIO_s_mem())), certBio(BIO_new(BIO_s_mem()));
    if (!keyBio || !certBio ||
        PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
            1 ||
        PEM_write_bio_X509(certBio.get(), cert.get()) != 1)
        return fail("cannot encode");
    // The key first: a certificate without its key is worthless, a lone key is made again.
    return WriteFile(keyPath, BioBytes(keyBio.get()),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner, error) &&
           WriteFile(certificatePath, BioBytes(certBio.get()),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther,
                     error);
}

std::optional<QSslConfiguration> ServerTlsConfiguration(const QString& dataDir,
                                                        const QString& certificatePath,
                                                        const QString& keyPath, QString* error) {
    QString certPath = certificatePath, kPath = keyPath;
    // Naming only one of the two is an error rather than mixing a given file with a generated one.
    if (certPath.isEmpty() != kPath.isEmpty()) {
        *error = QStringLiteral("tls_certificate and tls_key go together: name both or neither");
        return std::nullopt;
    }
    if (certPath.isEmpty()) {
        const QDir data(dataDir);
        certPath = data.filePath(QLatin1String(SelfSignedCertificateFile));
        kPath = data.filePath(QLatin1String(SelfSignedKeyFile));
        // If either file is missing, both are made again, since a certificate without its own key
        // cannot be used.
        if ((!QFile::exists(certPath) || !QFile::exists(kPath)) &&
            !MakeSelfSignedCertificate(certPath, kPath, QStringLiteral("halvora-server"), error))
            return std::nullopt;
    }
    const auto certPem = ReadFile(certPath, error);
    if (!certPem)
        return std::nullopt;
    const auto keyPem = ReadFile(kPath, error);
    if (!keyPem)
        return std::nullopt;
    const QList<QSslCertificate> chain = QSslCertificate::fromData(*certPem, QSsl::Pem);
    const QSslKey key = ReadKey(*keyPem);
    if (chain.isEmpty() || chain.first().isNull()) {
        *error = QStringLiteral("%1 holds no PEM certificate").arg(certPath);
        return std::nullopt;
    }
    // ReadKey only shows that the file holds some key; KeyMatches ties that key to this
    // certificate.
    if (key.isNull() || !KeyMatches(*certPem, *keyPem)) {
        *error = QStringLiteral("%1 is not the private key of %2").arg(kPath, certPath);
        return std::nullopt;
    }
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(chain.first());
    // The first certificate is the server's own; the rest of the file is passed on as its chain.
    if (chain.size() > 1) // intermediates a host's certificate file may carry
        c.setLocalCertificateChain(chain);
    c.setPrivateKey(key);
    c.setProtocol(QSsl::TlsV1_2OrLater);
    c.setPeerVerifyMode(QSslSocket::VerifyNone); // clients prove themselves with passwords
    return c;
}

} // namespace halvora::server
