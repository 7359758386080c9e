// The program's Application in-process against the real server with TLS: the Ip Config box,
// the first-use question answered No and then Yes, into the world and a step; a changed
// certificate refused with both fingerprints named.
#include "frontend/frontend.h"
#include "frontend/ini_file.h"
#include "frontend/ip_config_screen.h"
#include "frontend/main_menu.h"
#include "game/game_window.h"
#include "net/tls_trust.h"
#include "server/test_client.h"
#include "support/app_client.h"
#include "support/open_box.h"
#include "tls.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace halvora::testing {
namespace {

// The small proving ground of the end-to-end tests: the start (1,5) has a free tile above it.
bool CopyWorld(const QString& to) {
    const QDir from(QStringLiteral(QT_TESTCASE_SOURCEDIR "/e2e/world"));
    const QDir target(to);
    if (!target.mkpath(QStringLiteral("maps")))
        return false;
    for (const QString& f : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(f), target.filePath(f)))
            return false;
    const QDir maps(from.filePath(QStringLiteral("maps")));
    for (const QString& f : maps.entryList(QDir::Files))
        if (!QFile::copy(maps.filePath(f), target.filePath(QStringLiteral("maps/") + f)))
            return false;
    return true;
}

class TrustOnFirstUse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CopyWorld(QDir(data.path()).filePath(QStringLiteral("world"))));
        ASSERT_TRUE(server.start({QStringLiteral("--tls")}));
        QFile cert(QDir(data.path()).filePath(QLatin1String(server::SelfSignedCertificateFile)));
        ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
        fingerprint = CertificateFingerprint(QSslCertificate(cert.readAll()));
        client = std::make_unique<AppClient>(server.port());
        serverKey = QStringLiteral("127.0.0.1:%1").arg(server.port());
    }
    void TearDown() override {
        while (QMessageBox* box = OpenBox())
            box->done(0);
        client.reset();
    }

    Frontend& frontend() { return client->app().frontend(); }
    QString config() const { return client->paths().resolve(QStringLiteral("config.ini")); }
    QString known() const { return ReadIniValue("KNOWN_SERVERS", serverKey, config()); }

    // Turns the box on under Ip Config, as a player would.
    void turnOnTls() {
        frontend().mainMenu()->findChild<QAbstractButton*>("picIpConfig")->click();
        IpConfigScreen* ip = frontend().ipConfig();
        ASSERT_TRUE(WaitUntil([&] { return ip->isVisible(); }));
        auto* box = ip->findChild<QCheckBox*>("chkTLS");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Secure connection (TLS)"));
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
        ip->findChild<QAbstractButton*>("picConfirm")->click();
        ASSERT_TRUE(WaitUntil([&] { return frontend().mainMenu()->isVisible(); }));
        EXPECT_EQ(ReadIniValue("HALVORA", "TLS", config()), QStringLiteral("1"));
        EXPECT_EQ(ReadIniValue("IPCONFIG", "PORT", config()), QString::number(server.port()));
    }

    QTemporaryDir data;
    test::ServerProcess server{data.path()};
    std::unique_ptr<AppClient> client;
    QString fingerprint, serverKey;
};

TEST_F(TrustOnFirstUse, NoThenYesThenIntoTheWorldAndAStep) {
    ASSERT_NO_FATAL_FAILURE(turnOnTls());

    // First use: the question with the fingerprint. No: back to the menu, nothing kept.
    ASSERT_NO_FATAL_FAILURE(client->logIn(QStringLiteral("nobody"), QStringLiteral("secret1")));
    QMessageBox* ask = WaitForBox();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->objectName(), QStringLiteral("msgTrustServer"));
    EXPECT_EQ(ask->windowTitle(), QStringLiteral("Trust this server?"));
    EXPECT_TRUE(ask->text().contains(fingerprint)) << ask->text().toStdString();
    EXPECT_TRUE(ask->text().contains(serverKey));
    EXPECT_TRUE(ask->text().endsWith(QStringLiteral("Trust this server?")));
    ask->button(QMessageBox::No)->click();
    ASSERT_TRUE(
        WaitUntil([&] { return OpenBox() == nullptr && frontend().mainMenu()->isVisible(); }));
    EXPECT_TRUE(known().isEmpty());

    // Again, Yes: the fingerprint is kept and the login goes through with the password typed.
    ASSERT_NO_FATAL_FAILURE(client->logIn(QStringLiteral("nobody"), QStringLiteral("secret1")));
    ask = WaitForBox();
    ASSERT_NE(ask, nullptr);
    ASSERT_EQ(ask->objectName(), QStringLiteral("msgTrustServer"));
    ask->button(QMessageBox::Yes)->click();
    EXPECT_EQ(known(), fingerprint);
    QMessageBox* answer = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        answer = OpenBox();
        return answer && answer->objectName() != QStringLiteral("msgTrustServer");
    }));
    EXPECT_TRUE(answer->text().contains(QStringLiteral("Wrong account name or password")))
        << answer->text().toStdString();
    answer->accept();
    ASSERT_TRUE(WaitUntil([] { return OpenBox() == nullptr; }));

    // From now on no question: a new account, a character, the world, and a step up.
    ASSERT_NO_FATAL_FAILURE(client->playThrough(QStringLiteral("erin"), QStringLiteral("Erin")));
    ASSERT_EQ(client->me().Y, 5);
    QWindow* keys = client->window().windowHandle();
    ASSERT_NE(keys, nullptr);
    QTest::keyPress(keys, Qt::Key_Up);
    const bool stepped = WaitUntil([&] { return client->me().Y == 4; });
    QTest::keyRelease(keys, Qt::Key_Up);
    EXPECT_TRUE(stepped);
}

TEST_F(TrustOnFirstUse, AChangedCertificateIsRefusedNamingBothFingerprints) {
    const QString before = QStringLiteral(
        "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:"
        "CC:DD:EE:FF");
    WriteIniValue("KNOWN_SERVERS", serverKey, before, config());
    ASSERT_NO_FATAL_FAILURE(turnOnTls());
    ASSERT_NO_FATAL_FAILURE(client->logIn(QStringLiteral("nobody"), QStringLiteral("secret1")));
    QMessageBox* refused = WaitForBox();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->objectName(), QStringLiteral("msgTlsFailure"));
    const QString text = refused->text();
    EXPECT_TRUE(text.contains(before)) << text.toStdString();
    EXPECT_TRUE(text.contains(fingerprint)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[KNOWN_SERVERS]")));
    EXPECT_TRUE(text.contains(config())) << text.toStdString();
    EXPECT_EQ(known(), before); // never replaced behind the player's back
    refused->accept();
    EXPECT_TRUE(WaitUntil([&] { return frontend().mainMenu()->isVisible(); }));
}

} // namespace
} // namespace halvora::testing
