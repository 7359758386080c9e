// The real client with DRIVER=file enters a map with music and then one without: the samples
// it writes are sound while the piece plays and silence after.
#include "data/records.h"
#include "net/map_wire.h"
#include "net/message_builder.h"
#include "play_e2e/x_session.h"
#include "sound/music_settings.h"
#include "support/loopback_peer.h"
#include "support/stop_process.h"
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace halvora::testing {
namespace {

constexpr int SilentPeak = 64;
constexpr int AudiblePeak = 300;
constexpr qint64 FrameBytes = 4; // 16-bit stereo
constexpr qint64 SecondBytes = 44100 * FrameBytes;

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

class Peer : public LoopbackPeer {
public:
    void send(const QByteArray& framed) { ASSERT_TRUE(write(framed)); }
    // Waits until the client has sent `framed` `times` times in all.
    bool waitFor(const QByteArray& framed, int times = 1) {
        return QTest::qWaitFor([&] { return received().count(framed) >= times; }, 20000);
    }
    // The server's side of entering map `number`, which names piece `music`.
    void enterMap(int number, int music, int times) {
        send(Message("checkformap", {QByteArray::number(number), "1"}));
        ASSERT_TRUE(waitFor(Message("needmap", {"yes"}), times));
        MapRecord map;
        map.Name.assign(std::string_view("Glade"));
        map.Revision = 1;
        map.Music = static_cast<std::uint8_t>(music);
        MessageBuilder b("mapdata");
        b.num(number);
        EncodeMapFields(b, map);
        send(b.take());
        send(Zeros("mapitemdata", 100));
        send(Zeros("mapnpcdata", 20));
        send(Message("mapdone", {}));
        ASSERT_TRUE(waitFor(Message("GmTime", {"0"}), times));
    }
};

class MusicEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XSession::Available())
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps)";
        const QString bin = qEnvironmentVariable("HALVORA_BIN");
        if (bin.isEmpty() || !QFile::exists(bin + "/halvora") ||
            !QFile::exists(bin + "/Music/music1.mid"))
            GTEST_SKIP() << "the client and its music are not built";
        const QStringList fonts = UsualSoundFonts();
        if (std::none_of(fonts.begin(), fonts.end(),
                         [](const QString& f) { return QFileInfo(f).isFile(); }))
            GTEST_SKIP() << "no General MIDI SoundFont installed (scripts/install-deps)";
        ASSERT_TRUE(folder_.isValid());
        const QDir dir(folder_.path());
        ASSERT_TRUE(QFile::copy(bin + "/halvora", dir.filePath("halvora")));
        QFile::setPermissions(dir.filePath("halvora"), QFile::ExeOwner | QFile::ReadOwner);
        ASSERT_TRUE(dir.mkpath("gfx"));
        ASSERT_TRUE(dir.mkpath("Music"));
        for (const char* sheet : {"tiles.bmp", "sprites.bmp", "items.bmp"})
            ASSERT_TRUE(QFile::copy(bin + "/gfx/" + sheet, dir.filePath(QString("gfx/") + sheet)));
        ASSERT_TRUE(QFile::copy(bin + "/Music/music1.mid", dir.filePath("Music/music1.mid")));
    }
    void TearDown() override { StopProcess(client_); }

    // Starts the client with these lines in its [SOUND] section.
    void start(const QString& sound) {
        StopProcess(client_);
        peer_ = std::make_unique<Peer>();
        QDir dir(folder_.path());
        QDir(dir.filePath("maps")).removeRecursively(); // every run fetches its maps
        QFile ini(dir.filePath("config.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[IPCONFIG]\nIP=127.0.0.1\nPORT=%1\nGAME_NAME=E2E Music\n"
                                 "[SOUND]\n%2\n")
                      .arg(peer_->port())
                      .arg(sound)
                      .toLatin1());
        ini.close();
        // A client that cannot open the display ends at once: then a new display.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!x_) {
                x_ = std::make_unique<XSession>();
                ASSERT_TRUE(x_->start());
            }
            client_.setProcessEnvironment(x_->environment());
            client_.setWorkingDirectory(folder_.path());
            client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            client_.start(dir.filePath("halvora"), {});
            ASSERT_TRUE(client_.waitForStarted(10000));
            if (!QTest::qWaitFor([&] { return client_.state() == QProcess::NotRunning; }, 2000))
                return;
            x_.reset();
        }
        FAIL() << "the client could not open a display";
    }

    // Logs in through the menus and enters map 1, whose piece is music1.mid.
    void enterGame() {
        ASSERT_TRUE(x_->focus("MMORPG"));
        ASSERT_TRUE(x_->key("alt+l"));
        ASSERT_TRUE(x_->focus("Login"));
        ASSERT_TRUE(x_->type("bob"));
        ASSERT_TRUE(x_->key("Tab"));
        ASSERT_TRUE(x_->type("secret"));
        ASSERT_TRUE(x_->key("Return"));
        ASSERT_TRUE(peer_->waitFor(Message("login", {"bob", "secret", "4", "1", "5"})));
        peer_->send(Message("allchars", {"Bob", "Warrior", "5", "", "", "0", "", "", "0"}));
        ASSERT_TRUE(x_->focus("Characters"));
        ASSERT_TRUE(x_->key("Return"));
        ASSERT_TRUE(peer_->waitFor(Message("usechar", {"1"})));
        peer_->send(Message("loginok", {"1"}));
        peer_->send(Message("playerdata", {"1", "Bob", "1", "1", "5", "5", "1", "0", "0"}));
        peer_->enterMap(1, 1, 1);
        peer_->send(Message("ingame", {}));
        ASSERT_TRUE(x_->focus("E2E Music"));
    }

    // The client's processor time so far (user and system), in seconds.
    double cpuSeconds() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(client_.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        // After the name in parentheses: the state is field 3, utime 14 and stime 15.
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (f.size() < 13)
            return 0;
        return (f[11].toDouble() + f[12].toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    QString output() const { return QDir(folder_.path()).filePath("music.raw"); }
    qint64 written() const { return QFileInfo(output()).size() / FrameBytes * FrameBytes; }
    // Reads at most 20 times a second, so waiting on it leaves the processor to the client.
    int peakSince(qint64 from) const {
        QTest::qWait(50);
        QFile f(output());
        if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
            return 0;
        const QByteArray bytes = f.readAll();
        int peak = 0;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t s = 0;
            std::memcpy(&s, bytes.constData() + i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }

    QTemporaryDir folder_;
    std::unique_ptr<Peer> peer_;
    std::unique_ptr<XSession> x_;
    QProcess client_;
};

TEST_F(MusicEndToEnd, AMapWithMusicPlaysItAndAMapWithoutIsSilent) {
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("DRIVER=file\nFILE=music.raw")));
    ASSERT_NO_FATAL_FAILURE(enterGame());
    // The town's tune: sound arrives in the file once the SoundFont is loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peakSince(0) >= AudiblePeak; }, 60000));
    const qint64 playing = written();
    ASSERT_TRUE(QTest::qWaitFor([&] { return written() - playing >= SecondBytes; }, 20000));
    EXPECT_GE(peakSince(playing), AudiblePeak) << "the piece goes on";
    // HALVORA_E2E_SCREENSHOT=file.png keeps a picture of the screen to look at.
    if (const QString shot = qEnvironmentVariable("HALVORA_E2E_SCREENSHOT"); !shot.isEmpty())
        QProcess::execute("import", {"-display", x_->display(), "-window", "root", shot});

    // A map without music: after the fade, a whole second of silence, and it stays so.
    peer_->enterMap(2, 0, 2);
    qint64 quiet = written();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (peakSince(quiet) > SilentPeak)
                quiet = written();
            return written() - quiet >= SecondBytes;
        },
        20000));
    const qint64 after = written();
    ASSERT_TRUE(QTest::qWaitFor([&] { return written() - after >= SecondBytes; }, 20000));
    EXPECT_LE(peakSince(after), SilentPeak);
    EXPECT_EQ(client_.state(), QProcess::Running);
}

// Not a test: the processor time of the idle game on a map with music, with the music off
// (VOLUME=0), with the file driver and with FluidSynth's default driver. Run with
//   build/tests/tests_sound_e2e --gtest_also_run_disabled_tests --gtest_filter='*Cost*'
TEST_F(MusicEndToEnd, DISABLED_CostOfMusicInTheIdleGame) {
    const std::pair<const char*, const char*> runs[] = {
        {"music off (VOLUME=0)", "VOLUME=0"},
        {"file driver", "DRIVER=file\nFILE=music.raw"},
        {"default driver", ""},
    };
    for (const auto& [what, sound] : runs) {
        ASSERT_NO_FATAL_FAILURE(start(QString::fromLatin1(sound)));
        ASSERT_NO_FATAL_FAILURE(enterGame());
        QTest::qWait(5000); // the SoundFont is loaded, the piece under way
        const double before = cpuSeconds();
        QTest::qWait(10000);
        const double used = cpuSeconds() - before;
        std::printf("%-22s %5.2f s of CPU in 10 s = %4.1f %% of one core\n", what, used,
                    used * 10.0);
        std::fflush(stdout);
    }
}

} // namespace
} // namespace halvora::testing
