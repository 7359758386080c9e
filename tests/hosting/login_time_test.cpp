// A measurement, not a test (run by name): how much longer a login takes with TLS, the whole
// way from connecting to the character list, over loopback, median of 20 each.
//   build/tests/tests_hosting --gtest_also_run_disabled_tests --gtest_filter='*LoginTime*'
#include "game_server.h"
#include "net/connection.h"
#include "net/dispatcher.h"
#include "net/message.h"
#include "net/requests.h"
#include "tls_peers.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace halvora::testing {
namespace {

struct Timed : InProcessServer {
    Dispatcher dispatcher;
    std::unique_ptr<Connection> connection;
    QStringList answers;

    explicit Timed(bool tls) : InProcessServer(tls) {
        dispatcher.registerHandler("alertmsg", [this](const MessageReader& m) {
            answers << QStringLiteral("alert ") + m.text(1);
        });
        dispatcher.registerHandler("allchars",
                                   [this](const MessageReader&) { answers << "allchars"; });
        connection = std::make_unique<Connection>(dispatcher);
        connection->setServer(QStringLiteral("127.0.0.1"), server ? server->port() : 0);
        connection->setSecure(tls);
        connection->setConnectTimeout(20000);
        const QString fp = server ? server->tlsFingerprint() : QString();
        connection->setKnownFingerprint([fp](const QString&) { return fp; });
    }

    // One request on a fresh connection; the answer, or empty.
    QString ask(const QByteArray& request) {
        connection->close();
        // The account is held until the server has seen the last connection go.
        (void)QTest::qWaitFor([&] { return server->connectionCount() == 0; }, 30000);
        answers.clear();
        bool done = false;
        connection->ConnectToServer([&](bool ok) {
            done = true;
            if (ok)
                connection->SendToServer(request);
        });
        (void)QTest::qWaitFor([&] { return done && !answers.isEmpty(); }, 30000);
        return answers.value(0);
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v[v.size() / 2] + v[(v.size() - 1) / 2]) / 2;
}

TEST(LoginTime, DISABLED_WithAndWithoutTls) {
    Timed plain(false), tls(true);
    ASSERT_TRUE(plain.server && tls.server);
    for (Timed* t : {&plain, &tls})
        ASSERT_TRUE(t->ask(req::NewAccount(QStringLiteral("timer"), QStringLiteral("secret1")))
                        .contains(QStringLiteral("created")));
    std::vector<double> plainMs, tlsMs;
    for (int i = 0; i < 20; ++i) { // taken in turns, so both see the same machine
        for (Timed* t : {&plain, &tls}) {
            QElapsedTimer clock;
            clock.start();
            const QString answer =
                t->ask(req::Login(QStringLiteral("timer"), QStringLiteral("secret1")));
            const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            ASSERT_EQ(answer, QStringLiteral("allchars")) << answer.toStdString();
            (t == &plain ? plainMs : tlsMs).push_back(ms);
        }
    }
    const double p = Median(plainMs), s = Median(tlsMs);
    std::printf("login, connect to character list, median of 20: plain %.2f ms, TLS %.2f ms, "
                "added %.2f ms\n",
                p, s, s - p);
}

} // namespace
} // namespace halvora::testing
