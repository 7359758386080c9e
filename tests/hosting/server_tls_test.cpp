// The server's certificate: made once and kept, owner-only key, one a host names, a key that
// does not fit, and the fingerprint printed at start.
#include "game_server.h"
#include "net/tls_trust.h"
#include "server/test_client.h"
#include "settings.h"
#include "tls.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace halvora::testing {
namespace {

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteIni(const QString& dir, const QByteArray& text) {
    QFile f(QDir(dir).filePath(QStringLiteral("server.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("spawn_npcs = 0\n" + text);
}

// Starts a server on the folder; its fingerprint, or the error as the failure.
std::pair<bool, QString> StartOnce(const QString& dir) {
    server::ServerOptions o;
    o.port = 0;
    o.dataDir = dir;
    server::GameServer s(o);
    QString error;
    if (!s.start(&error))
        return {false, error};
    return {true, s.tlsFingerprint()};
}

TEST(ServerTls, TheSelfSignedCertificateIsMadeOnceAndKept) {
    QTemporaryDir data;
    WriteIni(data.path(), "tls = on\n");
    const auto [started, fingerprint] = StartOnce(data.path());
    ASSERT_TRUE(started) << fingerprint.toStdString();
    ASSERT_EQ(fingerprint.size(), 95);
    const QDir d(data.path());
    const QString cert = d.filePath(QLatin1String(server::SelfSignedCertificateFile));
    const QString key = d.filePath(QLatin1String(server::SelfSignedKeyFile));
    const QByteArray certBytes = Contents(cert), keyBytes = Contents(key);
    ASSERT_TRUE(certBytes.startsWith("-----BEGIN CERTIFICATE-----"));
    ASSERT_TRUE(keyBytes.startsWith("-----BEGIN PRIVATE KEY-----"));
    EXPECT_EQ(CertificateFingerprint(QSslCertificate(certBytes)), fingerprint);

    // Readable and writable by its owner, nothing for anyone else.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions p = QFileInfo(key).permissions();
    EXPECT_TRUE(p & QFileDevice::ReadOwner);
    EXPECT_FALSE(p & others) << std::hex << int(p);

    // A restart keeps the pair, so clients that trusted it keep trusting it.
    const auto [again, second] = StartOnce(data.path());
    ASSERT_TRUE(again) << second.toStdString();
    EXPECT_EQ(second, fingerprint);
    EXPECT_EQ(Contents(cert), certBytes);
    EXPECT_EQ(Contents(key), keyBytes);
    EXPECT_FALSE(QFile::exists(cert + QStringLiteral(".new")));
}

TEST(ServerTls, ACertificateTheHostNamesIsUsedAndNoneIsMade) {
    QTemporaryDir data, host;
    const QString cert = QDir(host.path()).filePath(QStringLiteral("host.pem"));
    const QString key = QDir(host.path()).filePath(QStringLiteral("host.key"));
    QString error;
    ASSERT_TRUE(server::MakeSelfSignedCertificate(cert, key, QStringLiteral("example.org"), &error))
        << error.toStdString();
    WriteIni(data.path(),
             "tls = on\ntls_certificate = " + cert.toUtf8() + "\ntls_key = " + key.toUtf8() + "\n");
    const auto [started, fingerprint] = StartOnce(data.path());
    ASSERT_TRUE(started) << fingerprint.toStdString();
    EXPECT_EQ(fingerprint, CertificateFingerprint(QSslCertificate(Contents(cert))));
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath(server::SelfSignedCertificateFile)));
}

TEST(ServerTls, MistakesInTheSettingsStopTheStartWithAReason) {
    QTemporaryDir one, two, three;
    const QString certA = QDir(one.path()).filePath(QStringLiteral("a.pem"));
    const QString keyA = QDir(one.path()).filePath(QStringLiteral("a.key"));
    const QString certB = QDir(one.path()).filePath(QStringLiteral("b.pem"));
    const QString keyB = QDir(one.path()).filePath(QStringLiteral("b.key"));
    QString error;
    ASSERT_TRUE(server::MakeSelfSignedCertificate(certA, keyA, QStringLiteral("a"), &error));
    ASSERT_TRUE(server::MakeSelfSignedCertificate(certB, keyB, QStringLiteral("b"), &error));
    struct Case {
        QByteArray ini;
        const char* reason;
    };
    const Case cases[] = {
        {"tls = on\ntls_certificate = a.pem\ntls_key = b.key\n", "is not the private key"},
        {"tls = on\ntls_certificate = a.pem\n", "go together"},
        {"tls = on\ntls_certificate = missing.pem\ntls_key = a.key\n", "cannot read"},
        {"tls = perhaps\n", "tls = on or off"},
    };
    for (const Case& c : cases) {
        QTemporaryDir data;
        QFile::copy(certA, QDir(data.path()).filePath(QStringLiteral("a.pem")));
        QFile::copy(keyA, QDir(data.path()).filePath(QStringLiteral("a.key")));
        QFile::copy(keyB, QDir(data.path()).filePath(QStringLiteral("b.key")));
        WriteIni(data.path(), c.ini);
        const auto [started, why] = StartOnce(data.path());
        EXPECT_FALSE(started) << c.ini.constData();
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
    }
}

TEST(ServerTls, TheProgramPrintsTheFingerprintBeforeListening) {
    QTemporaryDir data;
    QProcess p;
    p.start(test::ServerBinary(), {"--port", "0", "--data", data.path(), "--tls"});
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray printed;
    bool listening = false;
    QElapsedTimer t;
    t.start();
    while (!listening && t.elapsed() < 30000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            if (line.startsWith("TLS certificate SHA-256 fingerprint "))
                printed = line.mid(line.lastIndexOf(' ') + 1);
            listening = listening || line.startsWith("listening on ");
        }
    }
    p.terminate();
    p.waitForFinished(10000);
    ASSERT_TRUE(listening) << p.readAllStandardError().constData();
    const QByteArray cert = Contents(QDir(data.path()).filePath(server::SelfSignedCertificateFile));
    EXPECT_EQ(QString::fromLatin1(printed), CertificateFingerprint(QSslCertificate(cert)));
}

TEST(ServerTls, PlainIsTheDefault) {
    QTemporaryDir data;
    WriteIni(data.path(), "");
    const auto [started, fingerprint] = StartOnce(data.path());
    ASSERT_TRUE(started) << fingerprint.toStdString();
    EXPECT_TRUE(fingerprint.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath(server::SelfSignedKeyFile)));
}

} // namespace
} // namespace halvora::testing
