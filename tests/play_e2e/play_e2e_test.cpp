// The real client, logged in through an in-process peer, walks with the arrow keys, runs,
// attacks, talks, picks up and uses a staff command. The peer checks every byte it receives.
#include "data/records.h"
#include "net/map_wire.h"
#include "net/message_builder.h"
#include "support/loopback_peer.h"
#include "support/stop_process.h"
#include "x_session.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace halvora::testing {
namespace {

// The server's side, scripted by the test.
class ScriptedPeer : public LoopbackPeer {
public:
    void send(const QByteArray& framed) { ASSERT_TRUE(write(framed)); }

    // The complete messages so far, as "name|field|field": every element on the wire is
    // followed by code 0 and every message by code 237.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        const QList<QByteArray> parts = received().split('\xED');
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            QByteArray m = parts[i];
            std::string text =
                m.endsWith('\0') ? m.chopped(1).toStdString() : "<unclosed>" + m.toStdString();
            for (char& c : text)
                if (c == '\0')
                    c = '|';
            out.push_back(text);
        }
        return out;
    }
    // Without the requests the client repeats on its own timers.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (auto& m : messages())
            if (!IsPeriodic(m))
                out.push_back(m);
        return out;
    }
    static bool IsPeriodic(const std::string& m) { return m == "getstats" || m == "playershpmp"; }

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

// Map 1: open floor with two walls that end each test walk after exactly one step.
QByteArray MapOne() {
    MapRecord map;
    map.Name.assign(std::string_view("Meadow"));
    map.Revision = 3;
    map.Moral = MoralSafeZone;
    map.tile(5, 3).Attribute = TileBlocked;
    map.tile(7, 4).Attribute = TileBlocked;
    MessageBuilder b("mapdata");
    b.num(1);
    EncodeMapFields(b, map);
    return b.take();
}

class PlayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XSession::Available())
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps)";
        const QString bin = qEnvironmentVariable("HALVORA_BIN");
        if (bin.isEmpty() || !QFile::exists(bin + "/halvora"))
            GTEST_SKIP() << "the client is not built";
        ASSERT_TRUE(folder_.isValid());
        // A program folder of its own: the program, its pictures, its configuration.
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
        ini.write(QStringLiteral("[IPCONFIG]\nIP=127.0.0.1\nPORT=%1\nGAME_NAME=E2E Play\n")
                      .arg(peer_.port())
                      .toLatin1());
        ini.close();

        // A client that cannot open the display ends at once; seldom, under load, a fresh
        // display is not yet reachable for it, so that case gets a new display.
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

TEST_F(PlayEndToEnd, WalksTalksAndUsesAStaffCommand) {
    // The menus, by keyboard.
    ASSERT_TRUE(x_->focus("MMORPG"));
    ASSERT_TRUE(x_->key("alt+l"));
    ASSERT_TRUE(x_->focus("Login"));
    ASSERT_TRUE(x_->type("bob"));
    ASSERT_TRUE(x_->key("Tab"));
    ASSERT_TRUE(x_->type("secret"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("login|bob|secret|4|1|5"))
        << ::testing::PrintToString(peer_.messages());
    peer_.send(Message("allchars", {"Bob", "Warrior", "5", "", "", "0", "", "", "0"}));
    ASSERT_TRUE(x_->focus("Characters"));
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(peer_.waitFor("usechar|1"));

    // Into the world: a staff member of level 2 on map 1 at (5, 5).
    peer_.send(Message("loginok", {"1"}));
    peer_.send(Message("playerdata", {"1", "Bob", "1", "1", "5", "5", "1", "2", "0"}));
    peer_.send(Message("playerhp", {"30", "30"}));
    peer_.send(Message("playermp", {"10", "10"}));
    peer_.send(Message("playersp", {"40", "40"}));
    peer_.send(Message("checkformap", {"1", "3"}));
    ASSERT_TRUE(peer_.waitFor("needmap|yes"));
    peer_.send(MapOne());
    peer_.send(Zeros("mapitemdata", 100));
    peer_.send(Zeros("mapnpcdata", 20));
    peer_.send(Message("mapdone", {}));
    ASSERT_TRUE(peer_.waitFor("GmTime|0"));
    peer_.send(Message("ingame", {}));
    ASSERT_TRUE(x_->focus("E2E Play"));

    // Walk up one tile: the wall above the next tile ends the walk however long Up is held.
    ASSERT_TRUE(x_->keyDown("Up"));
    EXPECT_TRUE(peer_.waitFor("playermove|0|1"));
    ASSERT_TRUE(x_->keyUp("Up"));
    // Run right one tile.
    ASSERT_TRUE(x_->keyDown("shift"));
    ASSERT_TRUE(x_->keyDown("Right"));
    EXPECT_TRUE(peer_.waitFor("playermove|3|2"));
    ASSERT_TRUE(x_->keyUp("Right"));
    ASSERT_TRUE(x_->keyUp("shift"));
    // Attack.
    ASSERT_TRUE(x_->keyDown("ctrl"));
    EXPECT_TRUE(peer_.waitFor("attack"));
    ASSERT_TRUE(x_->keyUp("ctrl"));
    // Talk, then warp as staff, then pick up with an empty line.
    ASSERT_TRUE(x_->type("hello world"));
    ASSERT_TRUE(x_->key("Return"));
    EXPECT_TRUE(peer_.waitFor("saymsg|hello world"));
    ASSERT_TRUE(x_->type("/warpto 12"));
    ASSERT_TRUE(x_->key("Return"));
    EXPECT_TRUE(peer_.waitFor("WARPTO|12"));
    peer_.send(Message("saymsg", {"Bob: hello world", "15"}));
    ASSERT_TRUE(x_->type("/warpto 1001")); // refused in the chat box, nothing sent
    ASSERT_TRUE(x_->key("Return"));
    ASSERT_TRUE(x_->type("half typed"));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(x_->key("BackSpace"));
    ASSERT_TRUE(x_->key("Return"));
    EXPECT_TRUE(peer_.waitFor("mapgetitem"));
    QTest::qWait(500); // anything sent late would show up here
    // HALVORA_E2E_SCREENSHOT=file.png keeps a picture of the screen to look at.
    if (const QString shot = qEnvironmentVariable("HALVORA_E2E_SCREENSHOT"); !shot.isEmpty())
        QProcess::execute("import", {"-display", x_->display(), "-window", "root", shot});

    // Every byte: the stream is whole messages only, the periodic requests carry no fields,
    // and the rest is exactly the conversation above.
    EXPECT_TRUE(peer_.received().endsWith("\0\xED")) << "a partial message at the end";
    const std::vector<std::string> expected = {
        "login|bob|secret|4|1|5", "usechar|1", "needmap|yes",        "GmTime|0",  "playermove|0|1",
        "playermove|3|2",         "attack",    "saymsg|hello world", "WARPTO|12", "mapgetitem",
    };
    EXPECT_EQ(peer_.requests(), expected);
    QByteArray rebuilt;
    for (const std::string& m : peer_.messages()) {
        QByteArray bytes = QByteArray::fromStdString(m);
        bytes.replace('|', '\0');
        rebuilt += bytes + QByteArray("\0\xED", 2);
    }
    EXPECT_EQ(rebuilt, peer_.received());
    EXPECT_EQ(peer_.connections(), 1);
}

} // namespace
} // namespace halvora::testing
