#pragma once
// Background music as the game sees it: start tune n (the file music<n>.mid), or stop.
// The player behind it may loop the tune itself; without a player everything stays silent.
namespace halvora {

class Music {
public:
    virtual ~Music() = default;
    // Plays music<number>.mid from the beginning, looping; a missing file is silence.
    virtual void start(int number) = 0;
    virtual void stop() = 0;
};

// Plays nothing; remembers what it was asked, which is all tests need.
class SilentMusic final : public Music {
public:
    void start(int number) override;
    void stop() override;
    int playing() const { return playing_; } // 0 when stopped

private:
    int playing_ = 0;
};

} // namespace halvora
