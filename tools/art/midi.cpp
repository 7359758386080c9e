/*
 * Builds standard MIDI file bytes. Track stores Events as raw message bytes with an absolute tick
 * and an order key; Encode clamps them at the end tick, sorts, turns absolute ticks into
 * variable-length deltas, appends end-of-track and wraps the result in an MTrk chunk. WriteFile
 * emits the MThd header, then a conductor track holding name, tempo and time signature, then each
 * instrument track. Every track is encoded with the same end tick, so all of them end together.
 */
#include "midi.h"

#include <algorithm>

namespace art::midi {

namespace {

// Seven bits per byte, most significant group first, with the top bit set on all but the last.
// Example: 200 (0xC8) becomes 0x81 0x48. Five bytes cover any 32-bit value.
void Vlq(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) {
        buf[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
    }
    while (n) {
        out.push_back(buf[--n]);
    }
}

// Writes v big-endian, as chunk lengths require.
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> s));
    }
}

// A chunk is its four-letter id, its body length and the body.
std::vector<std::uint8_t> Chunk(const char* id, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out(id, id + 4);
    Be32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Events come by value, so clamping and sorting leave the track's own list untouched and encode
// can be called again.
std::vector<std::uint8_t> Encode(std::vector<Event> events, std::uint32_t end) {
    // A note held over the last bar line is cut there, so the loop restarts in silence.
    for (auto& e : events) {
        e.tick = std::min(e.tick, end);
    }
    // The stable sort keeps insertion order among equal tick and order, so the constructor's
    // events stay in sequence; order 0 for meta and control, 1 for note off and 2 for note on
    // ensures a note ending at tick t is released before the same key starts again at t.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const auto& e : events) {
        // Events are sorted and clamped to end, so the delta never goes negative.
        Vlq(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // A final delta up to end makes every track last to end even when its last event is earlier.
    Vlq(body, end - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    return Chunk("MTrk", body);
}

Event Meta(std::uint32_t tick, std::uint8_t type, std::vector<std::uint8_t> data) {
    std::vector<std::uint8_t> bytes{0xFF, type};
    Vlq(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Meta events take order 0, so they sort ahead of notes at the same tick.
    return {tick, 0, bytes};
}

} // namespace

Track::Track(std::string name, int channel, int program, int volume, int pan)
    : name_(std::move(name)), channel_(channel) {
    const auto ch = static_cast<std::uint8_t>(channel & 0x0F);
    events_.push_back(Meta(0, 0x03, std::vector<std::uint8_t>(name_.begin(), name_.end())));
    // Channel 9 is the percussion channel, which gets no program change.
    if (channel != 9) {
        events_.push_back(
            {0,
             0,
             {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(program & 0x7F)}});
    }
    // Controller 7 sets volume, 10 pan, and 91 below the reverb send.
    events_.push_back(
        {0,
         0,
         {static_cast<std::uint8_t>(0xB0 | ch), 7, static_cast<std::uint8_t>(volume & 0x7F)}});
    events_.push_back(
        {0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 10, static_cast<std::uint8_t>(pan & 0x7F)}});
    events_.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 91, 40}});
}

void Track::note(std::uint32_t tick, std::uint32_t length, int key, int velocity) {
    const auto ch = static_cast<std::uint8_t>(channel_ & 0x0F);
    const auto k = static_cast<std::uint8_t>(std::clamp(key, 0, 127));
    // Velocity is at least 1, because a note-on with velocity 0 counts as a note-off.
    const auto v = static_cast<std::uint8_t>(std::clamp(velocity, 1, 127));
    events_.push_back({tick, 2, {static_cast<std::uint8_t>(0x90 | ch), k, v}});
    // A length of 0 becomes 1 tick so the note-off always follows its note-on.
    events_.push_back({tick + std::max<std::uint32_t>(length, 1),
                       1,
                       {static_cast<std::uint8_t>(0x80 | ch), k, 0}});
}

std::vector<std::uint8_t> Track::encode(std::uint32_t end) const {
    return Encode(events_, end);
}

std::vector<std::uint8_t> WriteFile(int bpm, int beats, std::uint32_t end,
                                    const std::vector<Track>& tracks) {
    std::vector<std::uint8_t> header;
    header.insert(header.end(), {0, 1}); // format 1
    // The count includes the conductor track.
    const auto n = static_cast<std::uint16_t>(tracks.size() + 1);
    header.push_back(static_cast<std::uint8_t>(n >> 8));
    header.push_back(static_cast<std::uint8_t>(n));
    header.push_back(Division >> 8);
    header.push_back(Division & 0xFF);
    std::vector<std::uint8_t> out = Chunk("MThd", header);

    // Tempo is microseconds per quarter note: 120 bpm gives 500000.
    const std::uint32_t usPerBeat = 60000000u / static_cast<std::uint32_t>(bpm);
    std::vector<Event> conductor{
        Meta(0, 0x03, {'H', 'a', 'l', 'v', 'o', 'r', 'a'}),
        Meta(0, 0x51,
             {static_cast<std::uint8_t>(usPerBeat >> 16), static_cast<std::uint8_t>(usPerBeat >> 8),
              static_cast<std::uint8_t>(usPerBeat)}),
        Meta(0, 0x58, {static_cast<std::uint8_t>(beats), 2, 24, 8}),
    };
    const auto t0 = Encode(conductor, end);
    out.insert(out.end(), t0.begin(), t0.end());
    for (const auto& t : tracks) {
        const auto bytes = t.encode(end);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

} // namespace art::midi
