// The real client with DRIVER=file enters a map with music and then one without: the samples
// it writes are sound while the piece plays and silence after.
#include "data/platform.h"
#include "sound/music_settings.h"
#include "sound/samples.h"
#include "support/client_program.h"
#include "support/scripted_peer.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace halvora::testing {
namespace {

// A map that plays piece `music` (0: none).
MapRecord Glade(int music) {
    MapRecord map;
    map.Name.assign(std::string_view("Glade"));
    map.Revision = 1;
    map.Music = static_cast<std::uint8_t>(music);
    return map;
}

class MusicEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = ClientProgram::Missing({"Music/music1.mid"});
            !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        const QStringList fonts = UsualSoundFonts();
        if (std::none_of(fonts.begin(), fonts.end(),
                         [](const QString& f) { return QFileInfo(f).isFile(); }))
            GTEST_SKIP() << "no General MIDI SoundFont installed (scripts/install-deps)";
        ASSERT_TRUE(client_.lay({"Music/music1.mid"}));
    }

    // Starts the client with these lines in its [SOUND] section.
    void start(const QString& sound) {
        client_.stop();
        peer_ = std::make_unique<ScriptedPeer>();
        QDir(client_.path("maps")).removeRecursively(); // every run fetches its maps
        ASSERT_TRUE(client_.configure(peer_->port(), "E2E Music", "[SOUND]\n" + sound + "\n"));
        ASSERT_TRUE(client_.startOnOwnDisplay(x_)) << "the client could not open a display";
    }

    // Logs in through the menus and enters map 1, whose piece is music1.mid.
    void enterGame() {
        ASSERT_NO_FATAL_FAILURE(LogInByKeyboard(*x_, *peer_));
        peer_->send(Message("loginok", {"1"}));
        peer_->send(Message("playerdata", {"1", "Bob", "1", "1", "5", "5", "1", "0", "0"}));
        ASSERT_NO_FATAL_FAILURE(peer_->serveMap(1, Glade(1)));
        peer_->send(Message("ingame", {}));
        ASSERT_TRUE(x_->focus("E2E Music"));
    }

    // The client's processor time so far (user and system), in seconds.
    double cpuSeconds() const {
        return std::max(0.0, platform::ProcessCpuSeconds(client_.process().processId()));
    }

    QString output() const { return client_.path("music.raw"); }
    qint64 written() const { return WrittenBytes(output()); }
    // Reads at most 20 times a second, so waiting on it leaves the processor to the client.
    int peakSince(qint64 from) const {
        QTest::qWait(50);
        return PeakSince(output(), from);
    }

    std::unique_ptr<ScriptedPeer> peer_;
    std::unique_ptr<XSession> x_;
    ClientProgram client_;
};

TEST_F(MusicEndToEnd, AMapWithMusicPlaysItAndAMapWithoutIsSilent) {
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("DRIVER=file\nFILE=music.raw")));
    ASSERT_NO_FATAL_FAILURE(enterGame());
    // The town's tune: sound arrives in the file once the SoundFont is loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peakSince(0) >= AudiblePeak; }, 60000));
    const qint64 playing = written();
    ASSERT_TRUE(QTest::qWaitFor([&] { return written() - playing >= SecondBytes; }, 20000));
    EXPECT_GE(peakSince(playing), AudiblePeak) << "the piece goes on";
    KeepScreenshot(*x_);

    // A map without music: after the fade, a whole second of silence, and it stays so.
    ASSERT_NO_FATAL_FAILURE(peer_->serveMap(2, Glade(0), 2));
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
    EXPECT_EQ(client_.process().state(), QProcess::Running);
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
