#pragma once
// A small writer of standard MIDI files, type 1: track 0 holds tempo and metre, every other
// track one instrument on its own channel.
#include <cstdint>
#include <string>
#include <vector>

namespace art::midi {

inline constexpr int Division = 480; // ticks per quarter note

struct Event {
    std::uint32_t tick;
    int order; // at the same tick: controls, then note offs, then note ons
    std::vector<std::uint8_t> bytes;
};

class Track {
public:
    Track(std::string name, int channel, int program, int volume, int pan);
    void note(std::uint32_t tick, std::uint32_t length, int key, int velocity);
    int channel() const { return channel_; }
    std::vector<std::uint8_t> encode(std::uint32_t end) const;

private:
    std::string name_;
    int channel_;
    std::vector<Event> events_;
};

// Joins a conductor track (tempo in beats per minute, `beats` quarter notes a bar) and the
// instrument tracks; every track ends at `end`, so the piece loops on the bar.
std::vector<std::uint8_t> WriteFile(int bpm, int beats, std::uint32_t end,
                                    const std::vector<Track>& tracks);

} // namespace art::midi
