#include "fluid_music.h"
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fluidsynth.h>
#include <mutex>
#include <thread>
#ifdef HALVORA_QUIET_ALSA
#include <alsa/asoundlib.h>
#endif

namespace halvora {

namespace {

// Volume 100 is this gain; the curve is squared, so the slider's middle sounds like a middle.
constexpr double MaxGain = 0.8;
// Half a second of fade-out when a piece changes or stops.
constexpr int FadeSteps = 25;
constexpr std::chrono::milliseconds FadeStep{20};
// A standard MIDI file of the game is a few kilobytes; anything this big is not one.
constexpr qint64 MaxMidiBytes = 16 * 1024 * 1024;
// Music needs no low latency: bigger periods wake the audio thread less often.
constexpr int PeriodFrames = 512;
constexpr int Periods = 4;
// Tried after FluidSynth's own default when config.ini names no driver.
constexpr const char* FallbackDrivers[] = {"pulseaudio", "pipewire", "alsa"};
// Closing the game waits no longer than this on a SoundFont load or a hanging audio device.
constexpr std::chrono::milliseconds CloseWait{1000};

float GainFor(int volume, int step = 0) {
    const double v = volume / static_cast<double>(MaxMusicVolume);
    return static_cast<float>(MaxGain * v * v * (FadeSteps - step) / FadeSteps);
}

#ifdef HALVORA_QUIET_ALSA
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Silence is the answer to a missing SoundFont or sound card, never a complaint on stderr.
void QuietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
#ifdef HALVORA_QUIET_ALSA
        snd_lib_error_set_handler(QuietAlsa);
#endif
    });
}

} // namespace

// The player thread. Requests from the game thread only change the wanted state under the
// lock; every FluidSynth object is made, used and freed on this thread alone. The thread owns
// the engine with the game, so a thread still stuck in a SoundFont load or an audio device when
// the game closes can be left behind without freeing what it uses.
class FluidMusic::Engine : public std::enable_shared_from_this<FluidMusic::Engine> {
public:
    Engine(MusicSettings settings, AppPaths paths, int volume)
        : settings_(std::move(settings)), paths_(std::move(paths)), volume_(volume) {}

    void start() {
        thread_ = std::thread([self = shared_from_this()] { self->run(); });
    }

    // Asks the thread to close everything and waits for it at most `limit`.
    void stop(std::chrono::milliseconds limit) {
        bool done = false;
        {
            std::unique_lock lock(mutex_);
            quit_ = true;
            wake_.notify_all();
            done = wake_.wait_for(lock, limit, [&] { return finished_; });
        }
        if (done)
            thread_.join();
        else
            thread_.detach();
    }

    void play(const QString& name) {
        post([&] {
            wanted_ = name;
            ++wantedSerial_;
        });
    }
    void keepPlaying() {
        post([&] { keep_ = true; });
    }
    void setVolume(int volume) {
        post([&] { volume_ = volume; });
    }

    MusicReport report() const {
        std::lock_guard lock(mutex_);
        MusicReport r = report_;
        r.settled = handled_ == posted_ && !again_;
        return r;
    }

private:
    struct Wanted {
        QString name;
        quint64 serial = 0;
        int volume = 0;
        bool keep = false;
        quint64 posted = 0;
    };

    template <class Change> void post(Change&& change) {
        {
            std::lock_guard lock(mutex_);
            change();
            ++posted_;
        }
        wake_.notify_all();
    }

    // Waits for a request and takes the wanted state; false when quitting.
    bool next(Wanted& w) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || posted_ != handled_ || again_; });
        if (quit_)
            return false;
        again_ = false;
        w = {wanted_, wantedSerial_, volume_, std::exchange(keep_, false), posted_};
        return true;
    }

    void run() {
        Wanted w;
        while (next(w)) {
            handle(w);
            std::lock_guard lock(mutex_);
            handled_ = w.posted;
            report_.synthesizer = driver_ != nullptr;
        }
        closeAll();
        std::lock_guard lock(mutex_);
        finished_ = true;
        wake_.notify_all();
    }

    void handle(const Wanted& w) {
        if (w.volume == 0) {
            closeAudio();
            startedSerial_ = 0; // back above 0, the wanted piece starts afresh
            return;
        }
        // The SoundFont is loaded when the first piece is asked for.
        if ((!driver_ && w.serial == startedSerial_) || !openAudio())
            return;
        fluid_synth_set_gain(synth_, GainFor(w.volume));
        if (w.serial == startedSerial_) {
            if (w.keep)
                keepAlive();
            return;
        }
        if (player_ && fluid_synth_get_active_voice_count(synth_) > 0) {
            // Fade what sounds; then start over with what is wanted by then.
            if (!fadeOut())
                return;
            closePiece();
            startedSerial_ = 0;
            std::lock_guard lock(mutex_);
            again_ = true;
            return;
        }
        closePiece();
        startedSerial_ = w.serial;
        if (openAudio())
            startPiece(w.name);
    }

    // False when the program is quitting meanwhile.
    bool fadeOut() {
        for (int step = 1; step <= FadeSteps; ++step) {
            int volume = 0;
            {
                std::unique_lock lock(mutex_);
                if (wake_.wait_for(lock, FadeStep, [&] { return quit_; }))
                    return false;
                volume = volume_;
            }
            fluid_synth_set_gain(synth_, GainFor(volume, step));
        }
        return true;
    }

    bool openAudio() {
        if (driver_)
            return true;
        if (failed_)
            return false;
        if (synth_ || openSynth())
            driver_ = openDriver();
        if (!driver_) {
            failed_ = true; // for good: no retry that could make the game wait
            closeAll();
        }
        return driver_ != nullptr;
    }

    bool openSynth() {
        fs_ = new_fluid_settings();
        if (!fs_)
            return false;
        fluid_settings_setint(fs_, "synth.lock-memory", 0);
        fluid_settings_setint(fs_, "player.reset-synth", 0); // a loop keeps its release tails
        fluid_settings_setint(fs_, "audio.period-size", PeriodFrames);
        fluid_settings_setint(fs_, "audio.periods", Periods);
        fluid_settings_setstr(fs_, "audio.file.name",
                              settings_.outputFile.toLocal8Bit().constData());
        synth_ = new_fluid_synth(fs_);
        if (!synth_)
            return false;
        for (const QString& font : settings_.soundFonts) {
            if (!QFileInfo(font).isFile())
                continue;
            if (fluid_synth_sfload(synth_, font.toLocal8Bit().constData(), 1) != FLUID_FAILED) {
                std::lock_guard lock(mutex_);
                ++report_.soundFontLoads;
                return true;
            }
        }
        return false;
    }

    fluid_audio_driver_t* openDriver() {
        QStringList names;
        if (!settings_.driver.isEmpty()) {
            names << settings_.driver;
        } else {
            char* builtIn = nullptr;
            if (fluid_settings_dupstr(fs_, "audio.driver", &builtIn) == FLUID_OK && builtIn)
                names << QString::fromLatin1(builtIn);
            fluid_free(builtIn);
            for (const char* name : FallbackDrivers)
                names << QString::fromLatin1(name);
            names.removeDuplicates();
        }
        for (const QString& name : names) {
            if (fluid_settings_setstr(fs_, "audio.driver", name.toLatin1().constData()) != FLUID_OK)
                continue;
            if (fluid_audio_driver_t* d = new_fluid_audio_driver(fs_, synth_))
                return d;
        }
        return nullptr;
    }

    void startPiece(const QString& name) {
        if (name.isEmpty())
            return;
        // A missing, oversized or foreign file is silence.
        QFile file(paths_.resolve(QStringLiteral("Music/") + name));
        if (file.fileName().isEmpty() || file.size() > MaxMidiBytes ||
            !file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        if (!bytes.startsWith("MThd"))
            return;
        player_ = new_fluid_player(synth_);
        if (!player_)
            return;
        if (fluid_player_add_mem(player_, bytes.constData(), static_cast<size_t>(bytes.size())) !=
                FLUID_OK ||
            fluid_player_play(player_) != FLUID_OK) {
            closePiece();
            return;
        }
        seeking_ = false;
        std::lock_guard lock(mutex_);
        report_.piece = name;
        ++report_.starts;
    }

    // The piece has played to its end: from the beginning again. A file the player could not
    // read ends without a single tick; it is closed and stays silent.
    void keepAlive() {
        if (!player_)
            return;
        const int status = fluid_player_get_status(player_);
        const int total = fluid_player_get_total_ticks(player_);
        if (status == FLUID_PLAYER_DONE && total <= 0) {
            closePiece();
            openAudio();
            return;
        }
        const int tick = fluid_player_get_current_tick(player_);
        if (seeking_ && tick < total)
            seeking_ = false;
        const bool ended = status == FLUID_PLAYER_DONE || (!seeking_ && total > 0 && tick >= total);
        if (!ended)
            return;
        fluid_player_seek(player_, 0);
        if (status == FLUID_PLAYER_DONE)
            fluid_player_play(player_);
        seeking_ = status != FLUID_PLAYER_DONE; // the tick moves back at the next audio block
        std::lock_guard lock(mutex_);
        ++report_.loops;
    }

    // The audio thread runs the player's timer inside the synthesizer, so the driver goes
    // before the player does; the next piece opens it again.
    void closePiece() {
        if (player_) {
            closeDriver();
            fluid_player_stop(player_);
            delete_fluid_player(player_);
            player_ = nullptr;
        }
        if (synth_)
            fluid_synth_system_reset(synth_); // no note, controller or echo of the old piece
        std::lock_guard lock(mutex_);
        report_.piece.clear();
    }

    void closeDriver() {
        if (driver_)
            delete_fluid_audio_driver(driver_);
        driver_ = nullptr;
    }

    void closeAudio() {
        closePiece();
        closeDriver();
    }

    void closeAll() {
        closeAudio();
        if (synth_)
            delete_fluid_synth(synth_);
        synth_ = nullptr;
        if (fs_)
            delete_fluid_settings(fs_);
        fs_ = nullptr;
    }

    // The player thread's own.
    const MusicSettings settings_;
    const AppPaths paths_;
    fluid_settings_t* fs_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    fluid_player_t* player_ = nullptr;
    bool failed_ = false;
    bool seeking_ = false;
    quint64 startedSerial_ = 0;

    // Shared, under the lock.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    QString wanted_;
    quint64 wantedSerial_ = 0;
    int volume_;
    bool keep_ = false;
    bool again_ = false;
    bool quit_ = false;
    bool finished_ = false;
    quint64 posted_ = 0;
    quint64 handled_ = 0;
    MusicReport report_;

    std::thread thread_;
};

FluidMusic::FluidMusic(MusicSettings settings, AppPaths paths)
    : volume_(std::clamp(settings.volume, 0, MaxMusicVolume)) {
    QuietLibraries();
    engine_ = std::make_shared<Engine>(std::move(settings), std::move(paths), volume_);
    engine_->start();
}

FluidMusic::~FluidMusic() {
    engine_->stop(CloseWait);
}

void FluidMusic::PlayMusic(const QString& fileName) {
    if (fileName == current_)
        return;
    current_ = fileName;
    engine_->play(fileName);
}

void FluidMusic::StopMusic() {
    current_.clear();
    engine_->play(QString());
}

void FluidMusic::KeepMusicPlaying() {
    if (!current_.isEmpty() && volume_ > 0)
        engine_->keepPlaying();
}

void FluidMusic::setVolume(int volume) {
    volume = std::clamp(volume, 0, MaxMusicVolume);
    if (volume == volume_)
        return;
    volume_ = volume;
    engine_->setVolume(volume);
}

MusicReport FluidMusic::report() const {
    return engine_->report();
}

} // namespace halvora
