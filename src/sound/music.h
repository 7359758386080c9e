#pragma once
// Background music as the game sees it. The map names a piece ("music<n>.mid" in the Music
// folder); the loop keeps it going. Without a player everything stays silent.
#include <QString>

namespace halvora {

inline constexpr int DefaultMusicVolume = 70;
inline constexpr int MaxMusicVolume = 100;

class Music {
public:
    virtual ~Music() = default;
    // Starts the named piece unless it is the one last started (then nothing changes, even
    // when it could not be played). A missing or unplayable file is silence.
    virtual void PlayMusic(const QString& fileName) = 0;
    // Stops the music and forgets the piece, so the next PlayMusic starts from the beginning.
    virtual void StopMusic() = 0;
    // Once per pass of the game loop: a piece that has played to its end starts again.
    virtual void KeepMusicPlaying() = 0;
    // 0..100; 0 is no synthesizer at all. Takes effect at once.
    virtual void setVolume(int volume) = 0;
    virtual int volume() const = 0;
    // The file name of the piece last started; empty when none or after StopMusic.
    virtual const QString& CurrentMusic() const = 0;
};

// The file name of a map's piece of music: "music", n in decimal, ".mid".
QString MusicFileName(int number);

// Plays nothing; remembers what it was asked, which is all tests need.
class SilentMusic final : public Music {
public:
    void PlayMusic(const QString& fileName) override;
    void StopMusic() override;
    void KeepMusicPlaying() override { ++keepCalls_; }
    void setVolume(int volume) override;
    int volume() const override { return volume_; }
    const QString& CurrentMusic() const override { return current_; }
    int keepCalls() const { return keepCalls_; }

private:
    QString current_;
    int volume_ = DefaultMusicVolume;
    int keepCalls_ = 0;
};

} // namespace halvora
