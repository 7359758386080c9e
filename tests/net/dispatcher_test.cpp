/*
 * Checks how the dispatcher turns bytes into handler calls. It is expected to match a message's
 * first field against registered names with case folded for ASCII letters only, and to report
 * every non-empty message name to the trace hook, even when no handler exists. Recorder owns one
 * Dispatcher and keeps what its hooks saw: traced names, handled alerts and a hit-point sum. Each
 * test feeds bytes or calls handleMessage, then compares those records. Further expectations: a
 * message whose fields its handler cannot read changes nothing, later messages still run, and
 * resetBuffer discards an unfinished message.
 */
#include "net/dispatcher.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace halvora;

namespace {

// Builds a std::string from a literal that holds zero bytes. N counts the literal's own closing
// zero, so N - 1 drops only that one: "a\0b" gives three bytes.
template <std::size_t N> std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

// Owns the dispatcher together with the hooks and handlers registered on it, so each test starts
// with the same two names, "alertmsg" and "playerhp".
struct Recorder {
    Dispatcher d;
    std::vector<std::string> traced;
    std::vector<std::string> handled;
    int hp = 0;
    Recorder() {
        // Copies the name, since a QByteArrayView owns no bytes and cannot be kept after the call.
        d.setTraceHook([this](QByteArrayView n) { traced.emplace_back(n.data(), n.size()); });
        d.registerHandler("alertmsg", [this](const MessageReader& r) {
            // Field 0 is the message name, so the alert text is field 1.
            handled.push_back("alert:" + r.text(1).toStdString());
        });
        // Reads every field first, then writes: a short message changes nothing.
        d.registerHandler("playerhp", [this](const MessageReader& r) {
            const int a = r.i32(1);
            const int b = r.i32(2);
            hp = a + b;
        });
    }
    void feed(const std::string& s) {
        d.feed(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    }
};

// The stream holds five framed pieces. Only the two spellings of "alertmsg" run the handler;
// "alert msg" differs by a space. "xyz" has no handler but is still traced, and the two empty
// messages at the end reach neither list.
TEST(Dispatcher, MatchesNamesInAnyCaseAndTracesEveryMessage) {
    Recorder r;
    r.feed(Bytes("ALERTMSG\0hi\0\xED"
                 "AlertMsg\0yo\0\xED"
                 "alert msg\0x\0\xED"
                 "xyz\0\xED"
                 "\xED\xED"));
    EXPECT_EQ(r.handled, (std::vector<std::string>{"alert:hi", "alert:yo"}));
    EXPECT_EQ(r.traced, (std::vector<std::string>{"ALERTMSG", "AlertMsg", "alert msg", "xyz"}));
}

// '@' and '[' sit just outside A–Z, and '`' and '{' are each 32 above them. Folding them as
// letters would wrongly let "a{z`" match "a[z@". 0xC1 and 0xE1 also differ by 32 but must stay
// distinct, while the 'X' after 0xC1 does fold. A name one byte shorter than a registered name
// must not match it.
TEST(Dispatcher, OnlyLettersAToZChangeCase) {
    Dispatcher d;
    std::vector<std::string> seen;
    for (const char* name : {"a[z@", "\xC1x", "averyveryverylongname-with.digits42"})
        d.registerHandler(name, [&seen, name](const MessageReader&) { seen.push_back(name); });
    for (const char* m : {"A[Z@", "a{z`", "\xE1x", "\xC1X", "AVERYVERYVERYLONGNAME-WITH.DIGITS42",
                          "averyveryverylongname-with.digits4"})
        d.handleMessage(QByteArrayView(m));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"a[z@", "\xC1x", "averyveryverylongname-with.digits42"}));
}

// Registers the prefixes "a" to the full alphabet and sends each one in upper case, plus a copy
// with its last byte changed. Only the exact name of the same length may fire.
TEST(Dispatcher, NamesOfEveryLengthMatchOnlyThemselves) {
    Dispatcher d;
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    std::vector<std::size_t> seen;
    for (std::size_t n = 1; n <= letters.size(); ++n)
        d.registerHandler(letters.substr(0, n),
                          [&seen, n](const MessageReader&) { seen.push_back(n); });
    std::vector<std::size_t> expected;
    for (std::size_t n = 1; n <= letters.size(); ++n) {
        std::string upper = letters.substr(0, n);
        for (char& c : upper)
            c = static_cast<char>(c - 32);
        d.handleMessage(QByteArrayView(upper.data(), static_cast<qsizetype>(n)));
        std::string other = letters.substr(0, n);
        // "ab" becomes "a!": it starts like the registered "a" and has the length of "ab", but
        // equals neither name.
        other.back() = '!';
        d.handleMessage(QByteArrayView(other.data(), static_cast<qsizetype>(n)));
        expected.push_back(n);
    }
    EXPECT_EQ(seen, expected);
}

// The first message lacks field 2, and "9e99" does not fit a 32-bit integer. Since the handler
// writes hp only after both reads, hp stays 0. Both bad messages are still traced, which gives
// three traced names with the good one.
TEST(Dispatcher, BadMessageIsDroppedWholeAndLaterOnesStillRun) {
    Recorder r;
    r.feed(Bytes("playerhp\0"
                 "5\0\xED")); // one field short
    r.feed(Bytes("playerhp\0"
                 "5\0"
                 "9e99\0\xED")); // out of range
    EXPECT_EQ(r.hp, 0);
    r.feed(Bytes("playerhp\0"
                 "5\0"
                 "6\0\xED"));
    // 5 + 6 from the one complete message.
    EXPECT_EQ(r.hp, 11);
    EXPECT_EQ(r.traced.size(), 3u);
}

// Without the reset, the stale "alertmsg" prefix would join the next bytes into the name
// "alertmsgalertmsg", which has no handler.
TEST(Dispatcher, ResetBufferForgetsTheStalePrefix) {
    Recorder r;
    r.feed("alertmsg");
    EXPECT_GT(r.d.pending(), 0);
    r.d.resetBuffer();
    r.feed(Bytes("alertmsg\0fresh\0\xED"));
    EXPECT_EQ(r.handled, (std::vector<std::string>{"alert:fresh"}));
}

// The trace receives all 200 bytes of the name.
TEST(Dispatcher, LongNamesAreTracedButMatchNothing) {
    Recorder r;
    const std::string name(200, 'a');
    r.d.handleMessage(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    EXPECT_EQ(r.traced, std::vector<std::string>{name});
    EXPECT_TRUE(r.handled.empty());
}

} // namespace
