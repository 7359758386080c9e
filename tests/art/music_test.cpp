// The background tunes parse as type-1 standard MIDI files and loop cleanly.
#include "art_files.h"

#include <gtest/gtest.h>

using namespace arttest;

namespace {

// The big-endian counterpart of Le, as MIDI stores its numbers: bytes 00 06 with n 2 give 6.
std::uint32_t Be(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    }
    return v;
}

// What ParseTrack learns from one track; endTick sums every delta time, so it ends on the tick of
// the last event.
struct TrackInfo {
    std::uint32_t endTick = 0;
    bool endsWithEndOfTrack = false;
    int openNotes = 0;
    int notes = 0;
    std::uint32_t tempo = 0; // microseconds per quarter, 0 when absent
};

// Walks one track's events; returns false on anything malformed.
bool ParseTrack(const std::vector<std::uint8_t>& b, std::size_t pos, std::size_t end,
                TrackInfo& info) {
    std::uint8_t status = 0;
    std::map<int, int> sounding;
    // Reads a variable-length quantity of up to four bytes, seven bits each, with the high bit
    // meaning more follows: 81 00 gives 128. It fails when it runs past end or when a fourth byte
    // still has its high bit set.
    auto vlq = [&](std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos >= end) {
                return false;
            }
            const std::uint8_t c = b[pos++];
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) {
                return true;
            }
        }
        return false;
    };
    while (pos < end) {
        std::uint32_t delta;
        if (!vlq(delta) || pos >= end) {
            return false;
        }
        info.endTick += delta;
        if (info.endsWithEndOfTrack) {
            return false; // nothing may follow the end of track
        }
        // A byte below 0x80 is running status: it reuses the last status byte, and fails when
        // there is none.
        std::uint8_t c = b[pos];
        if (c & 0x80) {
            status = c;
            ++pos;
        } else if (status == 0) {
            return false;
        }
        if (status == 0xFF) {
            if (pos >= end) {
                return false;
            }
            const std::uint8_t type = b[pos++];
            std::uint32_t len;
            if (!vlq(len) || pos + len > end) {
                return false;
            }
            if (type == 0x2F) {
                info.endsWithEndOfTrack = len == 0;
            } else if (type == 0x51 && len == 3) {
                info.tempo = Be(b, pos, 3);
            }
            pos += len;
            // A meta event clears running status, so a data byte right after one is treated as
            // malformed.
            status = 0;
            continue;
        }
        // System exclusive data is skipped by its length prefix.
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t len;
            if (!vlq(len) || pos + len > end) {
                return false;
            }
            pos += len;
            continue;
        }
        const int kind = status & 0xF0;
        // Program change and channel pressure carry one data byte; the other channel messages
        // carry two.
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (pos + static_cast<std::size_t>(dataBytes) > end) {
            return false;
        }
        // A note-on with velocity 0 counts as a note-off. Each channel and key pair has its own
        // counter, channel times 128 plus key: channel 1, key 60 is 188.
        if (kind == 0x90 && b[pos + 1] > 0) {
            ++sounding[(status & 0x0F) * 128 + b[pos]];
            ++info.notes;
        } else if (kind == 0x80 || kind == 0x90) {
            --sounding[(status & 0x0F) * 128 + b[pos]];
        }
        pos += static_cast<std::size_t>(dataBytes);
    }
    // openNotes counts the keys whose ons and offs do not balance by the end of the track.
    for (const auto& [key, n] : sounding) {
        info.openNotes += n != 0 ? 1 : 0;
    }
    return true;
}

} // namespace

TEST(ArtMusic, FiveTunesParseAndLoopOnTheirLastTick) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("music" + std::to_string(n));
        const auto b = ReadBytes(BinDir() + "/Music/music" + std::to_string(n) + ".mid");
        ASSERT_GE(b.size(), 14u);
        ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
        // The header chunk of a standard MIDI file is always 6 bytes long.
        ASSERT_EQ(Be(b, 4, 4), 6u);
        EXPECT_EQ(Be(b, 8, 2), 1u) << "type 1";
        const std::uint32_t tracks = Be(b, 10, 2);
        const std::uint32_t division = Be(b, 12, 2);
        ASSERT_GT(division, 0u);
        // A division with its top bit set would be SMPTE timing, which the length in seconds below
        // cannot use.
        ASSERT_LT(division, 0x8000u) << "ticks per quarter, not SMPTE";
        std::size_t pos = 14;
        std::vector<TrackInfo> infos;
        // Chunks are walked by their declared lengths until the file ends exactly.
        while (pos < b.size()) {
            ASSERT_LE(pos + 8, b.size());
            ASSERT_EQ(std::string(b.begin() + static_cast<long>(pos),
                                  b.begin() + static_cast<long>(pos) + 4),
                      "MTrk");
            const std::size_t len = Be(b, pos + 4, 4);
            ASSERT_LE(pos + 8 + len, b.size()) << "track length runs past the file";
            TrackInfo info;
            ASSERT_TRUE(ParseTrack(b, pos + 8, pos + 8 + len, info));
            EXPECT_TRUE(info.endsWithEndOfTrack);
            EXPECT_EQ(info.openNotes, 0) << "a note is left sounding";
            infos.push_back(info);
            pos += 8 + len;
        }
        ASSERT_EQ(infos.size(), tracks);
        ASSERT_GE(tracks, 3u);
        int notes = 0;
        for (const auto& t : infos) {
            // Equal end ticks let every track wrap together when the piece starts again.
            EXPECT_EQ(t.endTick, infos[0].endTick) << "every track ends on the same tick";
            notes += t.notes;
        }
        EXPECT_GT(notes, 100);
        ASSERT_GT(infos[0].tempo, 0u);
        // The length uses the first track's tempo only: 7680 ticks at division 480 and tempo
        // 500000 are 16 quarters of 0.5 s, which is 8 seconds.
        const double seconds =
            infos[0].endTick / static_cast<double>(division) * infos[0].tempo / 1e6;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
    }
}
