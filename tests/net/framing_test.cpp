/*
 * Checks FrameBuffer, which keeps bytes across feed calls and hands each complete message, the
 * bytes before a 0xED terminator, to a callback while skipping empty ones. It also checks
 * SplitFields, which cuts a message at zero bytes. Collector pairs a buffer with the messages it
 * delivered. The Framing cases list pieces fed in order, the expected messages and the byte count
 * left pending. Other tests show that cut points do not change the result, and that a message
 * longer than MaxMessageLength is dropped up to its terminator without the buffer growing past
 * that bound. They also cover clear() from outside or inside a callback, and that bytes fed from a
 * callback come after the messages already buffered.
 */
#include "net/framing.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace halvora;

namespace {

const char T = '\xED'; // terminator
const char S = '\0';   // separator

// Joins pieces so that a zero byte can be written as {S}, a one-byte string. A literal such as
// "a\0b" turned into std::string would stop at the zero.
std::string Str(std::initializer_list<std::string> parts) {
    std::string s;
    for (const auto& p : parts)
        s += p;
    return s;
}

struct Collector {
    FrameBuffer buffer;
    std::vector<std::string> messages;
    void feed(const std::string& bytes) {
        buffer.feed(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                    [this](QByteArrayView m) { messages.emplace_back(m.data(), m.size()); });
    }
};

struct FramingCase {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> messages;
    // Bytes still held after the last piece, counting a message that has not yet seen its
    // terminator.
    qsizetype pending;
};

class Framing : public testing::TestWithParam<FramingCase> {};

TEST_P(Framing, CutsMessages) {
    const auto& c = GetParam();
    Collector col;
    for (const auto& p : c.pieces)
        col.feed(p);
    EXPECT_EQ(col.messages, c.messages);
    EXPECT_EQ(col.buffer.pending(), c.pending);
}

// Four bytes, "a", zero, "b", zero. The trailing separator stays part of the message, since only
// the terminator ends one.
const std::string ab = Str({"a", {S}, "b", {S}});

INSTANTIATE_TEST_SUITE_P(
    Cases, Framing,
    testing::Values(
        FramingCase{"one piece", {ab + T}, {ab}, 0},
        FramingCase{"three pieces", {Str({"a", {S}}), Str({"b", {S}}), {T}}, {ab}, 0},
        FramingCase{"two in one piece, half a third",
                    {"x" + std::string{T} + "y" + T + "zz"},
                    {"x", "y"},
                    2},
        FramingCase{"two terminators in a row", {std::string{T} + T + "m" + T + T}, {"m"}, 0},
        FramingCase{"terminator at the very start", {std::string{T} + "m" + T}, {"m"}, 0},
        FramingCase{"nothing complete", {"abc"}, {}, 3},
        FramingCase{"empty pieces", {"", "ab", "", std::string{T}, ""}, {"ab"}, 0},
        FramingCase{"partial then many",
                    {"he", "llo" + std::string{T} + "a" + T + "b" + T},
                    {"hello", "a", "b"},
                    0},
        FramingCase{"byte 237 only ends messages", {"\xEC\xEE" + std::string{T}}, {"\xEC\xEE"}, 0}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "one piece" becomes
        // "one_piece".
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// Any stream cut at every point, or fed one byte at a time, gives the same messages.
TEST(FramingPieces, OneByteAtATimeEqualsWhole) {
    std::string stream;
    std::vector<std::string> expected;
    // Fifty messages, each ending with a separator. At i = 0, 7, …, 49 an extra terminator adds an
    // empty message that must not be delivered.
    for (int i = 0; i < 50; ++i) {
        std::string m = "playermove" + std::string{S} + std::to_string(i) + S + "1" + S;
        expected.push_back(m);
        stream += m + T;
        if (i % 7 == 0)
            stream += T; // empty messages between
    }
    Collector bytes;
    for (char ch : stream)
        bytes.feed(std::string{ch});
    EXPECT_EQ(bytes.messages, expected);
    EXPECT_EQ(bytes.buffer.pending(), 0);

    // Cuts at 0, 13, 26 and so on. A cut at 0 feeds an empty piece and then the whole stream.
    for (std::size_t cut = 0; cut <= stream.size(); cut += 13) {
        Collector two;
        two.feed(stream.substr(0, cut));
        two.feed(stream.substr(cut));
        EXPECT_EQ(two.messages, expected) << "cut at " << cut;
    }
}

// Two piece sizes, so the bound is met both across many feeds of 1000 bytes and in fewer, larger
// ones.
TEST(FramingBound, LongestMessageIsKeptOneLongerIsDropped) {
    const std::string longest(static_cast<std::size_t>(MaxMessageLength), 'x');
    const std::string overlong(static_cast<std::size_t>(MaxMessageLength) + 1, 'y');
    for (std::size_t piece : {std::size_t{1000}, std::size_t{1} << 20}) {
        const std::string stream = longest + T + overlong + T + "after" + T;
        Collector col;
        for (std::size_t i = 0; i < stream.size(); i += piece)
            col.feed(stream.substr(i, piece));
        // Asserted first, so that the indexing below cannot run past the vector.
        ASSERT_EQ(col.messages.size(), 2u) << "piece " << piece;
        EXPECT_EQ(col.messages[0], longest);
        EXPECT_EQ(col.messages[1], "after");
    }
}

// 100 chunks of 4096 bytes, 409600 in all, with no terminator. Pending must stay at or under the
// bound after every feed and be 0 after the last one.
TEST(FramingBound, EndlessMessageNeverGrowsTheBuffer) {
    Collector col;
    const std::string chunk(4096, 'z');
    for (int i = 0; i < 100; ++i) { // 400 KiB without a terminator
        col.feed(chunk);
        EXPECT_LE(col.buffer.pending(), MaxMessageLength);
    }
    EXPECT_EQ(col.buffer.pending(), 0); // dropped, skipping to the next terminator
    // The leading z's end the dropped message at the first terminator, so only "ok" is delivered.
    col.feed(chunk + T + "ok" + T);
    EXPECT_EQ(col.messages, std::vector<std::string>{"ok"});
}

TEST(FramingClear, DropsTheUnfinishedMessage) {
    Collector col;
    col.feed("stale half");
    col.buffer.clear();
    EXPECT_EQ(col.buffer.pending(), 0);
    col.feed("fresh" + std::string{T});
    EXPECT_EQ(col.messages, std::vector<std::string>{"fresh"});
}

// The handler clears the buffer after "a". The test expects "b" never to be delivered and the
// unfinished "c" not to be kept.
TEST(FramingClear, ClearFromAHandlerStopsThePiece) {
    FrameBuffer buffer;
    std::vector<std::string> seen;
    const std::string stream = "a" + std::string{T} + "b" + T + "c";
    buffer.feed(QByteArrayView(stream.data(), static_cast<qsizetype>(stream.size())),
                [&](QByteArrayView m) {
                    seen.emplace_back(m.data(), m.size());
                    buffer.clear();
                });
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    EXPECT_EQ(buffer.pending(), 0);
}

TEST(FramingNested, BytesFedFromAHandlerComeAfterTheCurrentMessages) {
    FrameBuffer buffer;
    std::vector<std::string> seen;
    // Held in a std::function so that the handler can pass itself to the nested feed.
    std::function<void(QByteArrayView)> on = [&](QByteArrayView m) {
        seen.emplace_back(m.data(), m.size());
        if (m == "first") {
            const std::string more = "nested" + std::string{T};
            buffer.feed(QByteArrayView(more.data(), static_cast<qsizetype>(more.size())), on);
        }
    };
    const std::string stream = "first" + std::string{T} + "second" + T;
    buffer.feed(QByteArrayView(stream.data(), static_cast<qsizetype>(stream.size())), on);
    // "nested" arrives after "second", which was already buffered when it was fed.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "nested"}));
}

struct SplitCase {
    std::string message;
    std::vector<std::string> fields;
};

// Unlike MessageReader::count, SplitFields keeps the empty piece after a final separator: "a\0b\0"
// gives three fields, and a lone zero gives two empty ones. The same out vector is reused, so each
// case expects only its own fields.
TEST(SplitFields, KeepsEmptyFields) {
    const std::vector<SplitCase> cases = {
        {Str({"a", {S}, "b", {S}}), {"a", "b", ""}},
        {"name", {"name"}},
        {Str({"n", {S}, {S}, "x"}), {"n", "", "x"}},
        {Str({{S}}), {"", ""}},
    };
    std::vector<QByteArrayView> out;
    for (const auto& c : cases) {
        SplitFields(QByteArrayView(c.message.data(), static_cast<qsizetype>(c.message.size())),
                    out);
        std::vector<std::string> got;
        for (auto f : out)
            got.emplace_back(f.data(), f.size());
        EXPECT_EQ(got, c.fields);
    }
}

} // namespace
