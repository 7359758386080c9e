// The real client, logged in through an in-process peer, opens the inventory with "/inv", uses
// an item with F3, drops gold with F5 and the drop dialog, and trades with "/trade", all from
// the keyboard. The peer checks every byte it receives.
#include "data/records.h"
#include "net/map_wire.h"
#include "net/message_builder.h"
#include "play_e2e/x_session.h"
#include "support/loopback_peer.h"
#include "support/stop_process.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace halvora::testing {
namespace {

class ScriptedPeer : public LoopbackPeer {
public:
    void send(const QByteArray& framed) { ASSERT_TRUE(write(framed)); }
    // Complete messages as "name|field|field", without the ones repeated on timers.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        const QList<QByteArray> parts = received().split('\xED');
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            std::string text = parts[i].endsWith('\0') ? parts[i].chopped(1).toStdString()
                                                       : "<unclosed>" + parts[i].toStdString();
            for (char& c : text)
                if (c == '\0')
                    c = '|';
            if (text != "getstats" && text != "playershpmp")
                out.push_back(text);
        }
        return out;
    }
    bool waitFor(const std::string& request, int ms = 20000) {
        return QTest::qWaitFor(
            [&] {
                const auto r = requests();
                return std::find(r.begin(), r.end(), request) != r.end();
            },
            ms);
    }
};

QByteArray Message(const char* name, std::initializer_list<QByteArray> fields) {
    MessageBuilder b(name);
    for (const auto& f : fields)
        b.text(QByteArrayView(f));
    return b.take();
}

QByteArray Zeros(const char* name, int count) {
    MessageBuilder b(name);
    for (int i = 0; i < count; ++i)
        b.num(0);
    return b.take();
}

class PanelsPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XSession::Available())
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps)";
        const QString bin = qEnvironmentVariable("HALVORA_BIN");
        if (bin.isEmpty() || !QFile::exists(bin + "/halvora"))
            GTEST_SKIP() << "the client is not built";
        ASSERT_TRUE(folder_.isValid());
        const QDir dir(folder_.path());
        ASSERT_TRUE(QFile::copy(bin + "/halvora", dir.filePath("halvora")));
        QFile::setPermissions(dir.filePath("halvora"), QFile::ExeOwner | QFile::ReadOwner);
        ASSERT_TRUE(dir.mkpath("gfx"));
        ASSERT_TRUE(dir.mkpath("maps"));
        for (const char* sheet : {"tiles.bmp", "sprites.bmp", "items.bmp"})
            ASSERT_TRUE(QFile::copy(bin + "/gfx/" + sheet, dir.filePath(QString("gfx/") + sheet)))
                << sheet;
        QFile ini(dir.filePath("config.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[IPCONFIG]\nIP=127.0.0.1\nPORT=%1\nGAME_NAME=E2E Panels\n")
                      .arg(peer_.port())
                      .toLatin1());
        ini.close();
        for (int attempt = 0; attempt < 3; ++attempt) {
            x_ = std::make_unique<XSession>();
            ASSERT_TRUE(x_->start());
            client_.setProcessEnvironment(x_->environment());
            client_.setWorkingDirectory(folder_.path());
            client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            client_.start(dir.filePath("halvora"), {});
            ASSERT_TRUE(client_.waitForStarted(10000));
            if (!QTest::qWaitFor([&] { return client_.state() == QProcess::NotRunning; }, 2000))
                return;
        }
        FAIL() << "the client could not open a display";
    }
    void TearDown() override { StopProcess(client_); }

    QTemporaryDir folder_;
    ScriptedPeer peer_;
    std::unique_ptr<XSession> x_;
    QProcess client_;
};

TEST_F(PanelsPlay, UsesDropsAndTradesFromTheKeyboard) {
    ASSERT_TRUE(x_->focus("MMORPG"));
    ASSERT_TRUE(x_->key("alt+l"));
    ASSERT_TRUE(x_->focus("Login"));
    ASSERT_TRUE(x_->type("bob"));
    ASSERT_TRUE(x_->key("Tab"));
    ASSERT_TRUE(x_->type("secret"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("login|bob|secret|4|1|5"));
    peer_.send(Message("allchars", {"Bob", "Warrior", "5", "", "", "0", "", "", "0"}));
    ASSERT_TRUE(x_->focus("Characters"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("usechar|1"));

    peer_.send(Message("loginok", {"1"}));
    peer_.send(Message("playerdata", {"1", "Bob", "1", "1", "5", "5", "1", "0", "0"}));
    peer_.send(Message("updateitem", {"1", "Gold Coins", "0", "12", "0", "0"}));
    peer_.send(Message("updateitem", {"2", "Red Potion", "1", "5", "0", "0"}));
    peer_.send(Message("updateitem", {"3", "Dagger", "2", "1", "1", "2"}));
    peer_.send(Message("updateshop", {"1", "Mira"}));
    peer_.send(Message("checkformap", {"1", "3"}));
    ASSERT_TRUE(peer_.waitFor("needmap|yes"));
    MapRecord map;
    map.Revision = 3;
    MessageBuilder data("mapdata");
    data.num(1);
    EncodeMapFields(data, map);
    peer_.send(data.take());
    peer_.send(Zeros("mapitemdata", 100));
    peer_.send(Zeros("mapnpcdata", 20));
    peer_.send(Message("mapdone", {}));
    ASSERT_TRUE(peer_.waitFor("GmTime|0"));
    peer_.send(Message("ingame", {}));
    MessageBuilder inv("playerinv");
    for (int s = 1; s <= InventorySize; ++s)
        inv.num(s <= 2 ? s : 0).num(s == 1 ? 250 : s == 2 ? 1 : 0).num(0);
    peer_.send(inv.take());
    ASSERT_TRUE(x_->focus("E2E Panels"));

    // The inventory: slot 1 is selected; F3 uses it, F5 opens the drop dialog for the gold.
    ASSERT_TRUE(x_->type("/inv"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(x_->key("F3"));
    ASSERT_TRUE(peer_.waitFor("USEITEM|1"));
    ASSERT_TRUE(x_->key("F5"));
    ASSERT_TRUE(x_->focus("Drop Item"));
    ASSERT_TRUE(x_->key("Up"));
    ASSERT_TRUE(x_->key("Up"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("MAPDROPITEM|1|3")) << ::testing::PrintToString(peer_.requests());

    // The shop: its second row, chosen with Down and dealt with Enter; Esc closes.
    ASSERT_TRUE(x_->focus("E2E Panels"));
    ASSERT_TRUE(x_->type("/trade"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("trade"));
    MessageBuilder trade("trade");
    trade.num(1).num(1);
    for (int t = 1; t <= TradeLineCount; ++t) {
        const bool offered = t == 2 || t == 3;
        trade.num(offered ? 1 : 0).num(10 * t).num(offered ? t : 0).num(1);
    }
    peer_.send(trade.take());
    ASSERT_TRUE(x_->focus("Trade"));
    ASSERT_TRUE(x_->key("Down"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("traderequest|2"));
    ASSERT_TRUE(x_->key("Escape"));
    ASSERT_TRUE(x_->focus("E2E Panels"));
    ASSERT_TRUE(x_->key("F3"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto r = peer_.requests();
            return std::count(r.begin(), r.end(), "USEITEM|1") == 2;
        },
        20000));
    QTest::qWait(500); // anything sent late would show up here
    if (const QString shot = qEnvironmentVariable("HALVORA_E2E_SCREENSHOT"); !shot.isEmpty())
        QProcess::execute("import", {"-display", x_->display(), "-window", "root", shot});

    EXPECT_TRUE(peer_.received().endsWith(QByteArray("\0\xED", 2))) << "a partial message";
    const std::vector<std::string> expected = {
        "login|bob|secret|4|1|5", "usechar|1", "needmap|yes",    "GmTime|0",  "USEITEM|1",
        "MAPDROPITEM|1|3",        "trade",     "traderequest|2", "USEITEM|1",
    };
    EXPECT_EQ(peer_.requests(), expected);
    QByteArray rebuilt;
    for (const QByteArray& m : peer_.received().split('\xED'))
        if (!m.isEmpty())
            rebuilt += m + '\xED';
    EXPECT_EQ(rebuilt, peer_.received());
    EXPECT_EQ(peer_.connections(), 1);
}

} // namespace
} // namespace halvora::testing
