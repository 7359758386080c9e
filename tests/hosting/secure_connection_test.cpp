// The client's connection with TLS against in-process server sides on 127.0.0.1: trust on
// first use, a changed certificate, mismatched ends, and what crosses the wire.
#include "game_server.h"
#include "net/connection.h"
#include "net/dispatcher.h"
#include "net/message.h"
#include "net/requests.h"
#include "net/tls_trust.h"
#include "tls_peers.h"
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace halvora::testing {
namespace {

constexpr int Generous = 20000; // a loaded machine may take its time; nothing here is timed

bool Until(const std::function<bool()>& condition, int ms = Generous) {
    return QTest::qWaitFor(condition, ms);
}

// A client connection and the outcome of its latest attempt.
struct Client {
    Dispatcher dispatcher;
    Connection connection{dispatcher};
    std::optional<bool> outcome;
    QString known; // the fingerprint this client trusts for any server
    QStringList alerts;

    Client(quint16 port, bool secure) {
        connection.setServer(QStringLiteral("127.0.0.1"), port);
        connection.setSecure(secure);
        // Only the server's own doing may end an attempt here, never the clock.
        connection.setConnectTimeout(Generous * 2);
        connection.setKnownFingerprint([this](const QString&) { return known; });
        dispatcher.registerHandler("alertmsg",
                                   [this](const MessageReader& m) { alerts << m.text(1); });
    }
    bool attempt() {
        outcome.reset();
        connection.ConnectToServer([this](bool ok) { outcome = ok; });
        return Until([&] { return outcome.has_value(); }) && *outcome;
    }
};

TEST(SecureConnection, AnUnknownCertificateIsAskedAboutBeforeAnythingIsSent) {
    TlsPeer peer;
    ASSERT_NE(peer.port(), 0);
    Client c(peer.port(), true);
    EXPECT_FALSE(c.attempt());
    const TlsFailure& f = c.connection.tlsFailure();
    EXPECT_EQ(f.kind, TlsFailure::Kind::UnknownCertificate);
    EXPECT_EQ(f.fingerprint, CertificateFingerprint(peer.certificate()));
    EXPECT_EQ(f.server, QStringLiteral("127.0.0.1:%1").arg(peer.port()));
    EXPECT_EQ(f.fingerprint.size(), 32 * 3 - 1); // 32 bytes as "AB:" pairs
    c.connection.SendToServer(req::Login(QStringLiteral("bob"), QStringLiteral("secret")));
    QTest::qWait(200);
    EXPECT_EQ(peer.handshakes(), 0);
    EXPECT_TRUE(peer.received().isEmpty());
}

TEST(SecureConnection, TheTrustedCertificateCarriesRequests) {
    TlsPeer peer;
    Client c(peer.port(), true);
    c.known = CertificateFingerprint(peer.certificate()).toLower(); // case does not matter
    ASSERT_TRUE(c.attempt());
    EXPECT_TRUE(c.connection.IsConnectedToServer());
    EXPECT_EQ(c.connection.tlsFailure().kind, TlsFailure::Kind::None);
    c.connection.SendToServer(req::Login(QStringLiteral("bob"), QStringLiteral("secret")));
    ASSERT_TRUE(Until([&] { return peer.received().contains("secret"); }));
    EXPECT_TRUE(peer.received().startsWith("login"));
}

TEST(SecureConnection, AChangedCertificateIsRefusedNamingBoth) {
    TlsPeer peer;
    Client c(peer.port(), true);
    TlsPeer other; // the certificate trusted before belongs to another server
    c.known = CertificateFingerprint(other.certificate());
    ASSERT_NE(c.known, CertificateFingerprint(peer.certificate()));
    EXPECT_FALSE(c.attempt());
    const TlsFailure& f = c.connection.tlsFailure();
    EXPECT_EQ(f.kind, TlsFailure::Kind::ChangedCertificate);
    EXPECT_EQ(f.known, c.known);
    EXPECT_EQ(f.fingerprint, CertificateFingerprint(peer.certificate()));
    QTest::qWait(200);
    EXPECT_EQ(peer.handshakes(), 0); // the server side never got to read a request
    EXPECT_TRUE(peer.received().isEmpty());
}

TEST(SecureConnection, ASecureClientOfAPlainServerIsToldAndNothingStaysOpen) {
    InProcessServer plain(false);
    ASSERT_TRUE(plain.server) << plain.error.toStdString();
    Client c(plain.port(), true);
    EXPECT_FALSE(c.attempt());
    // The server closed on the handshake at once: the attempt did not wait for a clock.
    EXPECT_EQ(c.connection.tlsFailure().kind, TlsFailure::Kind::NotTls)
        << c.connection.tlsFailure().detail.toStdString();
    EXPECT_TRUE(Until([&] { return plain.server->connectionCount() == 0; }));
    // The plain server still serves plain clients.
    Client p(plain.port(), false);
    ASSERT_TRUE(p.attempt());
    p.connection.SendToServer(req::NewAccount(QStringLiteral("dora"), QStringLiteral("secret1")));
    EXPECT_TRUE(Until([&] { return !p.alerts.isEmpty(); }));
}

TEST(SecureConnection, APlainClientOfATlsServerIsToldAndLetGo) {
    InProcessServer tls(true);
    ASSERT_TRUE(tls.server) << tls.error.toStdString();
    Client c(tls.port(), false);
    ASSERT_TRUE(c.attempt()); // TCP alone
    c.connection.SendToServer(req::Login(QStringLiteral("bob"), QStringLiteral("secret")));
    ASSERT_TRUE(Until([&] { return !c.alerts.isEmpty(); }));
    EXPECT_TRUE(c.alerts.first().contains(QStringLiteral("Secure connection (TLS)")))
        << c.alerts.first().toStdString();
    EXPECT_TRUE(Until([&] { return !c.connection.IsConnectedToServer(); }));
    EXPECT_TRUE(Until([&] { return tls.server->connectionCount() == 0; }));
}

TEST(SecureConnection, ASilentConnectionIsDroppedAfterTheHandshakeLimit) {
    InProcessServer tls(true);
    ASSERT_TRUE(tls.server);
    QTcpSocket quiet;
    quiet.connectToHost(QHostAddress::LocalHost, tls.port());
    ASSERT_TRUE(Until([&] { return quiet.state() == QAbstractSocket::ConnectedState; }));
    ASSERT_TRUE(Until([&] { return tls.server->connectionCount() == 1; }));
    EXPECT_TRUE(Until([&] { return quiet.state() == QAbstractSocket::UnconnectedState; },
                      server::Listener::HandshakeMs + Generous));
    EXPECT_TRUE(Until([&] { return tls.server->connectionCount() == 0; }));
}

// What a listener on the path sees: with TLS, neither the request's name nor the password.
TEST(SecureConnection, NoPasswordCrossesTheWireInTheClear) {
    const QString name = QStringLiteral("carol"), password = QStringLiteral("hunter22");
    const auto run = [&](bool secure, QByteArray* raw) {
        InProcessServer s(secure);
        ASSERT_TRUE(s.server) << s.error.toStdString();
        RecordingProxy proxy(s.port());
        Client c(proxy.port(), secure);
        c.known = s.server->tlsFingerprint();
        ASSERT_TRUE(c.attempt());
        c.connection.SendToServer(req::NewAccount(name, password));
        ASSERT_TRUE(Until([&] { return !c.alerts.isEmpty(); }));
        EXPECT_TRUE(c.alerts.first().contains(QStringLiteral("created")))
            << c.alerts.first().toStdString();
        *raw = proxy.upstream();
    };
    QByteArray plain, secure;
    ASSERT_NO_FATAL_FAILURE(run(false, &plain));
    ASSERT_NO_FATAL_FAILURE(run(true, &secure));
    // The proxy does see the plain protocol, so its silence under TLS means something.
    EXPECT_TRUE(plain.contains("newaccount"));
    EXPECT_TRUE(plain.contains(password.toLatin1()));
    EXPECT_FALSE(secure.isEmpty());
    for (const QByteArray& word :
         {QByteArray("newaccount"), QByteArray("login"), name.toLatin1(), password.toLatin1()})
        EXPECT_FALSE(secure.contains(word)) << word.constData();
}

} // namespace
} // namespace halvora::testing
