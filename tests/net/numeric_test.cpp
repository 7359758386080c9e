/*
 * Checks the number readers and the narrowing functions. ReadNumber reads a received field
 * leniently: it skips blanks, tabs and line feeds anywhere, stops at the first character that
 * cannot continue the number, and gives 0 when no number starts it. It also accepts &H and &O
 * prefixes, and gives infinity or 0 for magnitudes a double cannot hold. ReadTypedNumber, for
 * typed text, skips only leading blanks and reads a plain decimal with no exponent or prefix. The
 * narrowing functions round to nearest with halves to even, and return nothing when the result
 * does not fit or the value is not finite.
 */
#include "net/numeric.h"
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace halvora;

namespace {

double Read(const std::string& s) {
    return ReadNumber(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

struct ReadCase {
    std::string field;
    double value;
};

TEST(ReadNumber, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    // Cases of note: "1\r2" gives 1, because a carriage return is not skipped. "--5" and "-&H1"
    // give 0, because a sign may appear only once and not before a prefix. "&O8" gives 0, because
    // 8 is not an octal digit. "&HFFFFFFFF" reads as unsigned, and a 20-digit exponent saturates
    // instead of wrapping.
    const ReadCase cases[] = {
        {"12", 12},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-7", -7},
        {"+7", 7},
        {"1 2", 12},
        {" \t\n12", 12},
        {"- 1 2 . 5", -12.5},
        {"1\r2", 1}, // only blanks, tabs and line feeds are ignored
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1e-2", 0.01},
        {"1e+2", 100},
        {"1 e 2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"1e00002", 100},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {"-.", 0},
        {"--5", 0},
        {"1-2", 1},
        {"&H1F", 31},
        {"&h1f", 31},
        {"& H 1 F", 31},
        {"&HFFFF", 65535},
        {"&HFFFFFFFF", 4294967295.0},
        {"&H", 0},
        {"&HG", 0},
        {"&O17", 15},
        {"&O8", 0},
        {"&o7x", 7},
        {"&", 0},
        {"&X1", 0},
        {"-&H1", 0},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
        {"1e99999999999999999999", inf},
        {"0.0001e-99999999999999999999", 0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"2147483647", 2147483647.0},
        {"-2147483648", -2147483648.0},
    };
    // Exact double comparison, so the expected values must be exactly representable, or parse to
    // the same double.
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.field), c.value) << '"' << c.field << '"';
}

TEST(ReadNumber, ZerosBeforeAHugeExponentStillUnderflow) {
    // 1e-501 is below the smallest double, giving 0. Adding e505 must still give exactly 1e4, so
    // the digits' position and the exponent are combined before the value becomes a double.
    const std::string s = "0." + std::string(500, '0') + "1";
    EXPECT_EQ(Read(s), 0.0);
    EXPECT_EQ(Read(s + "e505"), 1e4);
    // One followed by 400 zeros is 1e400, beyond the largest double.
    EXPECT_EQ(Read("1" + std::string(400, '0')), std::numeric_limits<double>::infinity());
}

struct NarrowCase {
    double value;
    std::optional<long long> i32, i16, u8;
};

TEST(Narrowing, NearestWithHalvesToEvenAndMustFit) {
    using std::nullopt;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Cases of note: -0.5 rounds to 0 and 255.5 rounds to the even 256, so u8 refuses it. -32768.5
    // rounds to the even -32768, which still fits i16, while 32767.5 becomes 32768, which does
    // not. A negative value never fits u8.
    const NarrowCase cases[] = {
        {2.5, 2, 2, 2},
        {3.5, 4, 4, 4},
        {-2.5, -2, -2, nullopt},
        {0.4, 0, 0, 0},
        {-0.4, 0, 0, 0},
        {-0.5, 0, 0, 0},
        {-0.6, -1, -1, nullopt},
        {255, 255, 255, 255},
        {255.5, 256, 256, nullopt},
        {256, 256, 256, nullopt},
        {-1, -1, -1, nullopt},
        {32767, 32767, 32767, nullopt},
        {32767.5, 32768, nullopt, nullopt},
        {-32768, -32768, -32768, nullopt},
        {-32768.5, -32768, -32768, nullopt},
        {-32769, -32769, nullopt, nullopt},
        {2147483647, 2147483647, nullopt, nullopt},
        {2147483647.5, nullopt, nullopt, nullopt},
        {-2147483648.0, -2147483648LL, nullopt, nullopt},
        {-2147483648.5, -2147483648LL, nullopt, nullopt},
        {-2147483649.0, nullopt, nullopt, nullopt},
        {4294967295.0, nullopt, nullopt, nullopt},
        {inf, nullopt, nullopt, nullopt},
        {-inf, nullopt, nullopt, nullopt},
        {nan, nullopt, nullopt, nullopt},
    };
    // Turns whatever optional type each narrower returns into optional<long long>, so that one
    // table column compares against all three.
    auto opt = [](auto v) { return v ? std::optional<long long>(*v) : std::nullopt; };
    for (const auto& c : cases) {
        EXPECT_EQ(opt(NarrowI32(c.value)), c.i32) << c.value;
        EXPECT_EQ(opt(NarrowI16(c.value)), c.i16) << c.value;
        EXPECT_EQ(opt(NarrowU8Field(c.value)), c.u8) << c.value;
    }
}

TEST(ReadTypedNumber, LeadingBlanksThenTheNumberUpToTheFirstCharacterThatCannotContinueIt) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},
        {"   12", 12},
        {"\t12", 12},
        {" 12 and abc", 12},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"1 2", 1},
        {"- 5", 0},
        {"-5", -5},
        {"+5", 5},
        {"12.5", 12.5},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1e3", 1},
        {"&H3E8", 0},
        {"&O17", 0},
        {"0012", 12},
        {"4294967296", 4294967296.0},
        {"Map", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTypedNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // 400 nines exceed the largest double, while a 1 after 400 zeros past the point underflows to
    // 0.
    EXPECT_EQ(ReadTypedNumber(QString(400, u'9')), inf);
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("0.") + QString(400, u'0') + u'1'), 0);
    // Narrowed like every number: nearest, halves to even, too large refused.
    EXPECT_EQ(NarrowI32(ReadTypedNumber(u"2.5")), 2);
    EXPECT_EQ(NarrowI32(ReadTypedNumber(u"3.5")), 4);
    EXPECT_EQ(NarrowI32(ReadTypedNumber(u"2147483648")), std::nullopt);
    // The number before the words, 255, still fits u8.
    EXPECT_EQ(NarrowU8Field(ReadTypedNumber(u" 255 levels")), 255);
}

} // namespace
