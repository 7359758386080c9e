#pragma once
// Background music with FluidSynth. A player thread of its own loads the SoundFont once, keeps
// the synthesizer between pieces and fades a piece out before the next; the calls from the
// game only leave a request for it, so the game loop never waits on the synthesizer.
#include "data/app_paths.h"
#include "music.h"
#include "music_settings.h"
#include <memory>

namespace halvora {

// What the player thread has done so far.
struct MusicReport {
    bool synthesizer = false; // a SoundFont is loaded and an audio driver runs
    int soundFontLoads = 0;
    QString piece;       // the file being played; empty when none
    int starts = 0;      // pieces started from their beginning
    int loops = 0;       // restarts after a piece's end
    bool settled = true; // every request handled, no fade under way
};

class FluidMusic final : public Music {
public:
    // Starts the player thread; the SoundFont is loaded there with the first piece.
    FluidMusic(MusicSettings settings, AppPaths paths);
    // Closes everything without a fade; waits at most a second for the player thread.
    ~FluidMusic() override;
    FluidMusic(const FluidMusic&) = delete;
    FluidMusic& operator=(const FluidMusic&) = delete;

    void PlayMusic(const QString& fileName) override;
    void StopMusic() override;
    void KeepMusicPlaying() override;
    void setVolume(int volume) override;
    int volume() const override { return volume_; }
    const QString& CurrentMusic() const override { return current_; }

    MusicReport report() const;

    class Engine;

private:
    QString current_;
    int volume_;
    std::shared_ptr<Engine> engine_;
};

} // namespace halvora
