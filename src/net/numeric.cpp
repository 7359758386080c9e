/*
 * Implements the number rule used for every server field. ReadNumber first tries a plain-integer
 * fast path, then the "&H"/"&O" radix forms, then ReadDecimal, which drops ignored characters and
 * lets std::from_chars do the rounding. ReadTypedNumber is a stricter reader for user input that
 * stops at the first blank. Narrow turns a double into a fixed-width integer or nullopt.
 */
#include "numeric.h"
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace halvora {

namespace {

inline bool Ignored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
inline bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads digits of the given radix after "&H"/"&O", skipping ignored characters.
double ReadRadix(const char* p, const char* end, int radix) {
    double v = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (Ignored(c))
            continue;
        int d;
        if (Digit(c))
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (d >= radix)
            break;
        v = v * radix + d;
    }
    return v;
}

// The general case: collect the number without the ignored characters and let the standard
// library round it correctly (locale-independent).
double ReadDecimal(const char* p, const char* end) {
    // s collects only digits, the point and the exponent. The sign is kept apart, so from_chars
    // never sees a sign.
    std::string s;
    bool negative = false;
    auto skip = [&] {
        while (p < end && Ignored(*p))
            ++p;
    };
    skip();
    // Blanks may follow the sign, because digits() skips them first, so "- 5" reads -5.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    bool anyDigit = false;
    auto digits = [&] {
        for (;;) {
            skip();
            if (p < end && Digit(*p)) {
                s.push_back(*p++);
                anyDigit = true;
            } else {
                return;
            }
        }
    };
    digits();
    skip();
    // Both "5." and ".5" reach from_chars in a form it accepts. A lone "." has no digit and
    // returns 0 below.
    if (p < end && *p == '.') {
        ++p;
        s.push_back('.');
        digits();
    }
    if (!anyDigit)
        return 0;
    skip();
    if (p < end && (*p == 'e' || *p == 'E')) {
        // Taken only when digits follow; "1e" and "1e+" read 1.
        const char* q = p + 1;
        // exp is appended to s only when a digit follows, so "1e" and "1e+" leave s as "1".
        std::string exp = "e";
        while (q < end && Ignored(*q))
            ++q;
        if (q < end && (*q == '+' || *q == '-'))
            exp.push_back(*q++);
        bool expDigit = false; // a nonzero digit seen
        bool sawExpDigit = false;
        for (; q < end; ++q) {
            if (Ignored(*q))
                continue;
            if (!Digit(*q))
                break;
            // Leading zeros say nothing; beyond ten digits the exponent only says "huge" or
            // "tiny" (a field is too short for its mantissa to make up for that).
            if ((expDigit || *q != '0') && exp.size() < 12)
                exp.push_back(*q);
            expDigit = expDigit || *q != '0';
            sawExpDigit = true;
        }
        if (sawExpDigit)
            s += expDigit ? exp : std::string("e0");
    }
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars leaves v unchanged on out-of-range input, so the sign of the magnitude decides
    // the result. With "1e400", magnitude is 1 + 400, giving infinity. With "0.001e-400", pos is 4
    // and point is 1, so magnitude is -2 - 400, giving 0. A mantissa of only zeros gives 0.
    if (r.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the decimal magnitude of the number.
        const auto pos = s.find_first_not_of("0.");
        if (pos == std::string::npos || s[pos] == 'e') {
            v = 0;
        } else {
            const auto point = std::min(s.find('.'), s.size());
            const auto mantEnd = std::min(s.find('e'), s.size());
            const auto intEnd = std::min(point, mantEnd);
            long long magnitude = pos < intEnd ? static_cast<long long>(intEnd - pos)
                                               : -static_cast<long long>(pos - point - 1);
            if (mantEnd < s.size())
                magnitude += std::stoll(s.substr(mantEnd + 1));
            v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
    }
    return negative ? -v : v;
}

// Exact integers in range return directly. Otherwise halves go to even: 2.5 gives 2 and 3.5 gives
// 4. For u8, 255.6 rounds to 256 and is refused, while -0.4 rounds to -0 and gives 0. NaN fails
// every comparison and reaches the isfinite check.
template <typename T> std::optional<T> Narrow(double v) {
    constexpr double lo = std::numeric_limits<T>::min();
    constexpr double hi = std::numeric_limits<T>::max();
    if (v >= lo && v <= hi) {
        const auto i = static_cast<long long>(v);
        if (static_cast<double>(i) == v)
            return static_cast<T>(i);
    }
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v); // default rounding mode: halves to even
    if (r < lo || r > hi)
        return std::nullopt;
    return static_cast<T>(static_cast<long long>(r));
}

} // namespace

double ReadNumber(QByteArrayView field) {
    const char* p = field.data();
    const char* const end = p + field.size();

    // Fast path: an optional "-" and up to 15 digits, alone (what a sane server sends).
    {
        const char* q = p;
        bool negative = false;
        if (q < end && *q == '-') {
            negative = true;
            ++q;
        }
        const char* digitsStart = q;
        long long v = 0;
        while (q < end && Digit(*q) && q - digitsStart < 15)
            v = v * 10 + (*q++ - '0');
        if (q == end && q > digitsStart)
            return negative ? -static_cast<double>(v) : static_cast<double>(v);
    }

    const char* q = p;
    while (q < end && Ignored(*q))
        ++q;
    // An "&" followed by anything other than H or O, such as "&X1", reads 0.
    if (q < end && *q == '&') {
        const char* r = q + 1;
        while (r < end && Ignored(*r))
            ++r;
        if (r < end && (*r == 'H' || *r == 'h'))
            return ReadRadix(r + 1, end, 16);
        if (r < end && (*r == 'O' || *r == 'o'))
            return ReadRadix(r + 1, end, 8);
        return 0;
    }
    return ReadDecimal(q, end);
}

double ReadTypedNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only blanks and tabs, not line feeds, are skipped, and only before the number. After a
    // digit, a blank ends it.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string s;
    bool anyDigit = false;
    auto digits = [&] {
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            s.push_back(static_cast<char>(text[i].unicode()));
            anyDigit = true;
            ++i;
        }
    };
    digits();
    // With no exponent, a value overflows only when its whole part has a nonzero digit, so this
    // flag chooses infinity or 0 below.
    const bool nonZeroWhole = s.find_first_not_of('0') != std::string::npos;
    if (i < n && text[i] == u'.') {
        s.push_back('.');
        ++i;
        digits();
    }
    if (!anyDigit)
        return 0;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) // only hundreds of digits get here
        v = nonZeroWhole ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
}

std::optional<std::int32_t> NarrowI32(double v) {
    return Narrow<std::int32_t>(v);
}
std::optional<std::int16_t> NarrowI16(double v) {
    return Narrow<std::int16_t>(v);
}
std::optional<std::uint8_t> NarrowU8Field(double v) {
    return Narrow<std::uint8_t>(v);
}

} // namespace halvora
