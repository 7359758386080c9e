// The music player against the real synthesizer: FluidSynth's file driver writes what would be
// heard, and the tests read the samples back.
#include "midi_writer.h"
#include "samples.h"
#include "sound/fluid_music.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace halvora {
namespace {

using testing::MidiFile;
using testing::MidiNote;

using testing::AudiblePeak;
using testing::SecondBytes;
using testing::SilentPeak;

QString InstalledSoundFont() {
    for (const QString& f : UsualSoundFonts())
        if (QFileInfo(f).isFile())
            return f;
    return {};
}

class FluidMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundFont_ = InstalledSoundFont();
        if (soundFont_.isEmpty())
            GTEST_SKIP() << "no General MIDI SoundFont installed (scripts/install-deps)";
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("Music")));
        // An organ holds its notes: sound all through the minute the long piece lasts.
        std::vector<MidiNote> chords;
        for (std::uint32_t t = 0; t < 60 * 960; t += 960)
            chords.push_back({t, 960, 60 + static_cast<int>(t / 960 % 5)});
        ASSERT_TRUE(music("long.mid", MidiFile(19, chords, 60 * 960)));
        // A fifth of a second of sound, then the piece ends at 0.4 s.
        ASSERT_TRUE(music("short.mid", MidiFile(19, {{0, 192, 67}}, 384)));
        // Pieces whose first note comes after half a minute: nothing to fade when they change.
        ASSERT_TRUE(music("late1.mid", MidiFile(0, {{30 * 960, 960, 60}}, 31 * 960)));
        ASSERT_TRUE(music("late2.mid", MidiFile(0, {{30 * 960, 960, 64}}, 31 * 960)));
        // A track that claims more bytes than the file holds.
        ASSERT_TRUE(music("broken.mid",
                          MidiFile(0, {}, 0).left(18) + QByteArray("\0\0\xFF\xFF garbage", 12)));
    }

    bool music(const char* name, const QByteArray& bytes) {
        return testing::WriteFile(dir_.filePath(QStringLiteral("Music/") + name), bytes);
    }

    std::unique_ptr<FluidMusic> make(int volume = DefaultMusicVolume,
                                     QStringList fonts = QStringList(), QString out = QString()) {
        MusicSettings s;
        s.volume = volume;
        s.soundFonts = fonts.isEmpty() ? QStringList{soundFont_} : fonts;
        s.driver = QStringLiteral("file");
        s.outputFile = out.isEmpty() ? output() : out;
        return std::make_unique<FluidMusic>(s, AppPaths(dir_.path()));
    }

    QString output() const { return dir_.filePath(QStringLiteral("out.raw")); }
    qint64 written() const { return testing::WrittenBytes(output()); }
    int peakSince(qint64 from) const { return testing::PeakSince(output(), from); }

    // Waits as the game loop does, calling KeepMusicPlaying every 50 ms.
    static bool waitFor(FluidMusic& m, const std::function<bool()>& done, int ms = 30000) {
        return QTest::qWaitFor(
            [&] {
                m.KeepMusicPlaying();
                QTest::qWait(50);
                return done();
            },
            ms);
    }
    static bool settle(FluidMusic& m) {
        return waitFor(m, [&] { return m.report().settled; });
    }
    // Sound arrives in the file from `from` on.
    bool heard(FluidMusic& m, qint64 from) {
        return waitFor(m, [&] { return peakSince(from) >= AudiblePeak; });
    }
    // A whole second of silence is written after `from`.
    bool silentSecond(FluidMusic& m, qint64 from) {
        qint64 start = std::max(from, written());
        return waitFor(m, [&] {
            if (peakSince(start) > SilentPeak)
                start = written();
            return written() - start >= SecondBytes;
        });
    }

    QTemporaryDir dir_;
    QString soundFont_;
};

TEST_F(FluidMusicTest, TheSameNameTwiceDoesNotRestart) {
    auto m = make();
    m->PlayMusic(QStringLiteral("long.mid"));
    ASSERT_TRUE(heard(*m, 0));
    m->PlayMusic(QStringLiteral("long.mid"));
    ASSERT_TRUE(settle(*m));
    const MusicReport r = m->report();
    EXPECT_EQ(r.starts, 1);
    EXPECT_EQ(r.piece, QStringLiteral("long.mid"));
    EXPECT_EQ(m->CurrentMusic(), QStringLiteral("long.mid"));
}

TEST_F(FluidMusicTest, StopFadesOutAndTheSamePieceStartsAgainFromTheBeginning) {
    auto m = make();
    m->PlayMusic(QStringLiteral("long.mid"));
    ASSERT_TRUE(heard(*m, 0));
    m->StopMusic(); // 3 -> 0
    EXPECT_TRUE(m->CurrentMusic().isEmpty());
    ASSERT_TRUE(settle(*m));
    EXPECT_TRUE(m->report().piece.isEmpty());
    ASSERT_TRUE(silentSecond(*m, written()));
    m->PlayMusic(QStringLiteral("long.mid")); // -> 3
    ASSERT_TRUE(heard(*m, written()));
    m->PlayMusic(QStringLiteral("short.mid")); // another piece, the same synthesizer
    ASSERT_TRUE(settle(*m));
    const MusicReport r = m->report();
    EXPECT_EQ(r.starts, 3);
    EXPECT_EQ(r.loops, 0);
    EXPECT_EQ(r.soundFontLoads, 1);
    EXPECT_EQ(r.piece, QStringLiteral("short.mid"));
}

TEST_F(FluidMusicTest, APieceStartsAgainAfterItsEnd) {
    auto m = make();
    m->PlayMusic(QStringLiteral("short.mid"));
    ASSERT_TRUE(waitFor(*m, [&] { return m->report().loops >= 2; }));
    // Sound again after the second start from the beginning.
    ASSERT_TRUE(heard(*m, written()));
    EXPECT_EQ(m->report().starts, 1);
    EXPECT_EQ(m->report().piece, QStringLiteral("short.mid"));
}

TEST_F(FluidMusicTest, MissingOrBrokenThingsStaySilentWithoutAMessage) {
    struct Case {
        const char* what;
        const char* piece;
        bool soundFont;
    };
    const Case cases[] = {
        {"a missing file", "music9.mid", true},
        {"a broken file", "broken.mid", true},
        {"no SoundFont", "long.mid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(output());
        ::testing::internal::CaptureStderr();
        {
            auto m = make(DefaultMusicVolume,
                          c.soundFont ? QStringList() : QStringList{dir_.filePath("none.sf2")});
            m->PlayMusic(QString::fromLatin1(c.piece));
            // Long enough for the player to have read and given up on a broken file.
            QTest::qWait(300);
            ASSERT_TRUE(settle(*m));
            ASSERT_TRUE(waitFor(*m, [&] { return m->report().piece.isEmpty(); }));
            const MusicReport r = m->report();
            EXPECT_EQ(r.synthesizer, c.soundFont);
            EXPECT_EQ(r.soundFontLoads, c.soundFont ? 1 : 0);
            EXPECT_EQ(m->CurrentMusic(), QString::fromLatin1(c.piece)); // a repeat does nothing
            EXPECT_LE(peakSince(0), SilentPeak);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(FluidMusicTest, VolumeZeroIsNoSynthesizerAndSilence) {
    auto m = make(0);
    m->PlayMusic(QStringLiteral("long.mid"));
    ASSERT_TRUE(settle(*m));
    EXPECT_FALSE(m->report().synthesizer);
    EXPECT_EQ(m->report().soundFontLoads, 0);
    EXPECT_FALSE(QFileInfo::exists(output()));

    m->setVolume(40); // the wanted piece starts
    ASSERT_TRUE(heard(*m, 0));
    m->setVolume(0);
    ASSERT_TRUE(settle(*m));
    EXPECT_FALSE(m->report().synthesizer);
    m->setVolume(100); // afresh, with the SoundFont kept
    ASSERT_TRUE(heard(*m, written()));
    EXPECT_EQ(m->report().starts, 2);
    EXPECT_EQ(m->report().soundFontLoads, 1);
}

// Every change frees a player while the audio driver renders: the sanitizer build watches that
// nothing freed is touched.
TEST_F(FluidMusicTest, ManyChangesAndStopsInARow) {
    auto m = make();
    const char* const order[] = {"late1.mid", "late2.mid", ""};
    int plays = 0;
    for (int i = 0; i < 300; ++i) {
        const QString piece = QString::fromLatin1(order[i % 3]);
        if (piece.isEmpty()) {
            m->StopMusic();
        } else {
            m->PlayMusic(piece);
            ++plays;
        }
        ASSERT_TRUE(settle(*m)) << i;
        ASSERT_EQ(m->report().piece, piece) << i;
    }
    const MusicReport r = m->report();
    EXPECT_EQ(r.starts, plays);
    EXPECT_EQ(r.soundFontLoads, 1);
    EXPECT_TRUE(r.synthesizer);
}

// An audio device that never answers: the file driver writing into a pipe nobody reads.
TEST_F(FluidMusicTest, ClosingDoesNotWaitOnAHangingAudioDevice) {
    const QString pipe = dir_.filePath(QStringLiteral("device.raw"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto m = make(DefaultMusicVolume, QStringList(), pipe);
    m->PlayMusic(QStringLiteral("long.mid"));
    // The SoundFont is in; the driver is opened next and hangs there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->report().soundFontLoads == 1; }, 30000));

    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    std::thread([closed, music = m.release()] {
        delete music;
        closed->set_value();
    }).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);

    // The device answers at last: the thread left behind closes everything and goes.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    char buffer[4096];
    bool ended = false;
    for (int i = 0; i < 30 && !ended; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ended = n == 0 || (n < 0 && errno != EAGAIN);
    }
    ::close(fd);
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace halvora
