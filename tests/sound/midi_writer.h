#pragma once
// Tiny standard MIDI files for the music tests: one track, 480 ticks a quarter note at the
// default 120 beats a minute, so a tick is a little over a millisecond.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace halvora::testing {

struct MidiNote {
    std::uint32_t start; // ticks
    std::uint32_t length;
    int key;
};

inline QByteArray VarLength(std::uint32_t n) {
    QByteArray out(1, static_cast<char>(n & 0x7F));
    while (n >>= 7)
        out.prepend(static_cast<char>((n & 0x7F) | 0x80));
    return out;
}

inline QByteArray BigEndian(std::uint32_t v, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// Notes on channel 0 with the given General MIDI program; the track ends at `end`.
inline QByteArray MidiFile(int program, const std::vector<MidiNote>& notes, std::uint32_t end) {
    struct Event {
        std::uint32_t tick;
        QByteArray bytes;
    };
    std::vector<Event> events{{0, QByteArray("\xC0", 1) + static_cast<char>(program)}};
    for (const MidiNote& n : notes) {
        events.push_back({n.start, QByteArray("\x90", 1) + char(n.key) + char(100)});
        events.push_back({n.start + n.length, QByteArray("\x80", 1) + char(n.key) + char(0)});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    events.push_back({end, QByteArray("\xFF\x2F\x00", 3)});
    QByteArray track;
    std::uint32_t at = 0;
    for (const Event& e : events) {
        track += VarLength(e.tick - at) + e.bytes;
        at = e.tick;
    }
    return "MThd" + BigEndian(6, 4) + BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(480, 2) +
           "MTrk" + BigEndian(static_cast<std::uint32_t>(track.size()), 4) + track;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace halvora::testing
