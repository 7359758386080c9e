// Five original tunes. Each is a 16-bar form (A A' B A') over its own chord progression, played
// twice with a fuller second pass, so it loops on the bar back to its first chord.
#include "music.h"

#include "canvas.h"
#include "midi.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace art {

namespace {

using midi::Track;

// A chord named by its root's distance from the tonic and its triad quality.
struct Chord {
    int root; // semitones above the tonic
    bool minor;
};

enum class Accomp { Arpeggio, Pad, Ostinato };

// Every parameter of one tune; the four programs are sent as MIDI program changes on the melody,
// accompaniment, pad and bass channels.
struct Song {
    int bpm;
    int tonic; // MIDI key of the tonic in the melody's octave
    bool minorKey;
    std::array<Chord, 4> a, b; // progressions of the A and B phrases
    int melodyProgram, accompProgram, padProgram, bassProgram;
    Accomp accomp;
    bool drums;
    bool slow; // long melody notes
    std::uint32_t seed;
};

// With 480 ticks a quarter, a bar is 1920 ticks and an eighth 240.
constexpr std::uint32_t Bar = midi::Division * 4;
constexpr std::uint32_t Eighth = midi::Division / 2;

// Major keys use the major scale whatever the chord; minor keys use natural minor, with the
// seventh raised to 11 only over a major chord on degree 7.
std::array<int, 7> Scale(bool minor, Chord c) {
    if (!minor) {
        return {0, 2, 4, 5, 7, 9, 11};
    }
    // Over a major V in a minor key the leading tone is raised.
    const bool dominant = c.root == 7 && !c.minor;
    return {0, 2, 3, 5, 7, 8, dominant ? 11 : 10};
}

// Members can exceed 11 (vi gives 9, 12, 16); callers that need pitch classes reduce them.
std::array<int, 3> Triad(Chord c) {
    return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
}

bool IsChordTone(int pitchClass, Chord c) {
    for (int t : Triad(c)) {
        // Both sides are reduced with the ((x % 12) + 12) % 12 form, so keys below the tonic match
        // too: tonic - 3 gives -3, class 9, the root of vi.
        if ((t % 12 + 12) % 12 == (pitchClass % 12 + 12) % 12) {
            return true;
        }
    }
    return false;
}

// One bar of melody as (start eighth, length in eighths, key) notes.
struct Note {
    int start, length, key;
};
using BarNotes = std::vector<Note>;

// Builds one bar as a random walk over scale keys starting from last, which it updates so the next
// bar continues from the last key chosen. Every rhythm pattern sums to 8 eighths, so notes fill
// the bar exactly.
BarNotes MelodyBar(const Song& s, Chord c, Rng& rng, int& last, bool cadence) {
    static const std::vector<std::vector<int>> quick = {
        {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4},      {1, 1, 2, 2, 2},
        {2, 2, 4},    {3, 1, 4},    {1, 1, 1, 1, 2, 2}};
    static const std::vector<std::vector<int>> slow = {{8}, {4, 4}, {6, 2}, {4, 2, 2}};
    std::vector<int> rhythm =
        cadence ? std::vector<int>{4, 4} : (s.slow ? slow : quick)[rng.below(s.slow ? 4 : 7)];
    const auto scale = Scale(s.minorKey, c);
    // Candidate keys: two octaves of the scale from the tonic.
    std::vector<int> keys;
    for (int o = -1; o < 2; ++o) {
        for (int d : scale) {
            const int k = s.tonic + o * 12 + d;
            // Only keys from tonic - 3 to tonic + 16 are kept; for a major key on tonic 72 that is
            // 69, 71, 72, 74 ... 86, 88, twelve keys.
            if (k >= s.tonic - 3 && k <= s.tonic + 16) {
                keys.push_back(k);
            }
        }
    }
    // Ties keep the first, lower key.
    auto nearestIndex = [&](int key) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (std::abs(keys[i] - key) < std::abs(keys[best] - key)) {
                best = i;
            }
        }
        return static_cast<int>(best);
    };
    BarNotes out;
    int pos = 0;
    for (std::size_t n = 0; n < rhythm.size(); ++n) {
        const bool strong = pos == 0 || pos == 4;
        int idx = nearestIndex(last);
        // Seven times in ten the line steps one scale degree, and a quarter of those steps twice;
        // otherwise it leaps by -3..3 degrees.
        if (rng.below(10) < 7) {
            idx += rng.below(2) ? 1 : -1;
            if (rng.below(4) == 0) {
                idx += rng.below(2) ? 1 : -1;
            }
        } else {
            idx += rng.below(7) - 3;
        }
        idx = std::clamp(idx, 0, static_cast<int>(keys.size()) - 1);
        // Strong beats are eighths 0 and 4. The search widens from the current key by up to 3
        // degrees, trying the lower neighbour first; a cadence's last note must also share the
        // chord root's pitch class. If nothing fits, idx stays as it was.
        if (strong || (cadence && n + 1 == rhythm.size())) {
            // Settle on the nearest chord tone; a cadence ends on the chord's root.
            int best = idx;
            for (int d = 0; d < 4; ++d) {
                for (int cand : {idx - d, idx + d}) {
                    if (cand >= 0 && cand < static_cast<int>(keys.size()) &&
                        IsChordTone(keys[static_cast<std::size_t>(cand)] - s.tonic, c) &&
                        (!(cadence && n + 1 == rhythm.size()) ||
                         ((keys[static_cast<std::size_t>(cand)] - s.tonic - c.root) % 12 + 12) %
                                 12 ==
                             0)) {
                        best = cand;
                        d = 4;
                        break;
                    }
                }
            }
            idx = best;
        }
        last = keys[static_cast<std::size_t>(idx)];
        // A few rests keep the line breathing.
        if (!(n > 0 && !strong && rng.below(8) == 0)) {
            out.push_back({pos, rhythm[n], last});
        }
        pos += rhythm[n];
    }
    return out;
}

// Writes five tracks on channels 0, 1, 2, 3 and 9; the drum track enters the file only for songs
// with drums.
std::vector<std::uint8_t> Compose(const Song& s) {
    Track melody("melody", 0, s.melodyProgram, 100, 64);
    Track accomp("accompaniment", 1, s.accompProgram, 80, 40);
    Track pad("pad", 2, s.padProgram, 62, 88);
    Track bass("bass", 3, s.bassProgram, 96, 64);
    Track drums("drums", 9, 0, 90, 64);
    Rng rng(s.seed);

    // Melody of the form: A, A' (new last bar, cadence), B, A'.
    std::vector<BarNotes> a(4), a2, b(4);
    // Each phrase restarts from its own anchor (tonic + 4, + 7, + 9), so the phrases do not depend
    // on where the previous one ended.
    int last = s.tonic + 4;
    for (int i = 0; i < 4; ++i) {
        a[static_cast<std::size_t>(i)] =
            MelodyBar(s, s.a[static_cast<std::size_t>(i)], rng, last, false);
    }
    // A' is A with its fourth bar replaced by a cadence; B also closes on a cadence.
    a2 = a;
    last = s.tonic + 7;
    a2[3] = MelodyBar(s, s.a[3], rng, last, true);
    last = s.tonic + 9;
    for (int i = 0; i < 4; ++i) {
        b[static_cast<std::size_t>(i)] =
            MelodyBar(s, s.b[static_cast<std::size_t>(i)], rng, last, i == 3);
    }
    struct Phrase {
        const std::vector<BarNotes>* tune;
        const std::array<Chord, 4>* chords;
    };
    const Phrase form[] = {{&a, &s.a}, {&a2, &s.a}, {&b, &s.b}, {&a2, &s.a}};

    // bar runs over 2 passes of 4 phrases of 4 bars, 32 bars, so the piece ends at 32 * 1920 =
    // 61440 ticks.
    std::uint32_t bar = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& ph : form) {
            for (std::size_t i = 0; i < 4; ++i, ++bar) {
                const std::uint32_t t0 = bar * Bar;
                const Chord c = (*ph.chords)[i];
                for (const Note& n : (*ph.tune)[i]) {
                    // Velocity is 84, plus 12 on a downbeat, 0..7 at random and 6 on the second
                    // pass, so at most 109.
                    const int vel = 84 + (n.start == 0 ? 12 : 0) + rng.below(8) + (pass ? 6 : 0);
                    // Each note is shortened by 20 ticks to separate repeated keys; a one-eighth
                    // note lasts 220 ticks.
                    melody.note(t0 + static_cast<std::uint32_t>(n.start) * Eighth,
                                static_cast<std::uint32_t>(n.length) * Eighth - 20, n.key, vel);
                }
                const auto triad = Triad(c);
                // Accompaniment, pad and bass sit at least an octave below the melody's tonic.
                const int low = s.tonic - 12;
                // Accompaniment.
                if (s.accomp == Accomp::Arpeggio) {
                    // Index 3 stands for the root an octave up. Each note lasts two eighths, so
                    // neighbouring notes overlap.
                    const int order[] = {0, 1, 2, 3, 2, 1, 2, 1};
                    for (int e = 0; e < 8; ++e) {
                        const int k = order[e] == 3
                                          ? low + triad[0] + 12
                                          : low + triad[static_cast<std::size_t>(order[e])];
                        accomp.note(t0 + static_cast<std::uint32_t>(e) * Eighth, Eighth * 2, k,
                                    e % 2 ? 62 : 74);
                    }
                } else if (s.accomp == Accomp::Ostinato) {
                    for (int e = 0; e < 8; ++e) {
                        // Plays the root on every eighth except the fourth of each half bar, which
                        // plays the fifth.
                        const int k = low + (e % 4 == 3 ? triad[2] : triad[0]);
                        accomp.note(t0 + static_cast<std::uint32_t>(e) * Eighth, Eighth - 30, k,
                                    e % 2 ? 70 : 90);
                    }
                } else {
                    // The pad style plays the third on the first half of the bar and the fifth on
                    // the second.
                    accomp.note(t0, Bar / 2, low + triad[1], 56);
                    accomp.note(t0 + Bar / 2, Bar / 2, low + triad[2], 50);
                }
                // Sustained chord under everything; the second pass adds the octave.
                for (int t : triad) {
                    pad.note(t0, Bar - 10, low + t, 54);
                }
                if (pass) {
                    pad.note(t0, Bar - 10, low + triad[0] + 12, 48);
                }
                // Bass: root and fifth, driving eighths for the battle.
                const int root = s.tonic - 24 + (c.root > 6 ? c.root - 12 : c.root);
                if (s.drums) {
                    for (int e = 0; e < 8; ++e) {
                        bass.note(t0 + static_cast<std::uint32_t>(e) * Eighth, Eighth - 40,
                                  e == 7 ? root + 7 : root, e % 2 ? 82 : 100);
                    }
                } else if (s.slow) {
                    bass.note(t0, Bar - 20, root, 80);
                } else {
                    bass.note(t0, Eighth * 3, root, 92);
                    bass.note(t0 + Eighth * 4, Eighth * 2, root + 7, 80);
                    // The second pass ends the bar on the octave instead of the fifth.
                    bass.note(t0 + Eighth * 6, Eighth * 2, root + (pass ? 12 : 7), 76);
                }
                if (s.drums) {
                    for (int e = 0; e < 8; ++e) {
                        const std::uint32_t t = t0 + static_cast<std::uint32_t>(e) * Eighth;
                        drums.note(t, Eighth / 2, 42, e % 2 ? 60 : 80); // closed hi-hat
                        // Kicks fall on eighths 0, 3 and 4, snares on 2 and 6.
                        if (e == 0 || e == 3 || e == 4) {
                            drums.note(t, Eighth / 2, 36, 110); // kick
                        }
                        if (e == 2 || e == 6) {
                            drums.note(t, Eighth / 2, 38, 100); // snare
                        }
                    }
                    if (i == 0) {
                        drums.note(t0, Bar / 2, 49, 96); // crash at each phrase
                    }
                    if (i == 3) {
                        // The last bar of each phrase ends with two snare sixteenths as a fill.
                        drums.note(t0 + Eighth * 7, Eighth / 2, 38, 80);
                        drums.note(t0 + Eighth * 7 + Eighth / 2, Eighth / 2, 38, 90);
                    }
                }
            }
        }
    }
    std::vector<Track> tracks{melody, accomp, pad, bass};
    if (s.drums) {
        tracks.push_back(drums);
    }
    // The end is the full length, so Encode cuts any note still sounding at the loop point.
    return midi::WriteFile(s.bpm, 4, bar * Bar, tracks);
}

} // namespace

std::vector<std::vector<std::uint8_t>> ComposeMusic() {
    // Chords are named by scale degree; lower-case ones are minor.
    constexpr Chord I{0, false}, ii{2, true}, IV{5, false}, V{7, false}, vi{9, true};
    constexpr Chord i{0, true}, iv{5, true}, bIII{3, false}, bVI{8, false}, bVII{10, false};
    // Fields follow Song's declaration order; the order of the songs fixes music1 to music5.
    const Song songs[] = {
        // 1 town: C major, guitar and flute, easy walking pace
        {104,
         72,
         false,
         {I, V, vi, IV},
         {ii, V, I, V},
         73,
         24,
         48,
         32,
         Accomp::Arpeggio,
         false,
         false,
         11},
        // 2 field: G major, horn over strings
        {116,
         67,
         false,
         {I, IV, vi, V},
         {IV, I, ii, V},
         60,
         46,
         49,
         33,
         Accomp::Arpeggio,
         false,
         false,
         22},
        // 3 forest: A minor, pan flute over harp
        {88,
         69,
         true,
         {i, bVII, bVI, bVII},
         {iv, i, bVI, V},
         75,
         46,
         89,
         32,
         Accomp::Arpeggio,
         false,
         false,
         33},
        // 4 dungeon: D minor, slow bells over a dark pad
        {90,
         62,
         true,
         {i, bVI, iv, V},
         {i, bIII, bVI, V},
         11,
         48,
         52,
         43,
         Accomp::Pad,
         false,
         true,
         44},
        // 5 battle: E minor, brass over driving strings and drums
        {152,
         64,
         true,
         {i, bVI, bVII, i},
         {iv, bVI, bVII, V},
         61,
         48,
         50,
         33,
         Accomp::Ostinato,
         true,
         false,
         55},
    };
    std::vector<std::vector<std::uint8_t>> out;
    for (const Song& s : songs) {
        out.push_back(Compose(s));
    }
    return out;
}

} // namespace art
