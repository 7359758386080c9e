#pragma once
// The one rule by which every numeric field of a server message is read, and its narrowing.
#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace halvora {

// The number the field starts with. Blanks, tabs and line feeds are ignored wherever they stand
// ("1 2" reads 12). Then: an optional sign, digits, an optional decimal point with digits and an
// optional exponent ("e"/"E", optional sign, digits); or a hexadecimal number after "&H" or an
// octal one after "&O" (either case), read as an unsigned value ("&HFFFF" is 65535). The first
// other character ends the number. No number at all ("", "abc", "-", ".", "&H") reads 0; an
// incomplete exponent is ignored ("1e" reads 1); a value too large for a double reads as
// infinity, which no narrowing accepts.
double ReadNumber(QByteArrayView field);

// The number a user typed at the start of a text box or a chat command: leading blanks (and
// tabs) are skipped, then an optional sign, digits and an optional decimal point with digits
// are read up to the first character that cannot continue them ("1 2" reads 1, "12abc" 12,
// "&H10" and "abc" 0; no exponents). Narrow the result with the functions below, so a value
// too large for the field is refused rather than wrapped.
double ReadTypedNumber(QStringView text);

// Nearest integer, halves to the even neighbour; nullopt when the result does not fit the type
// (or the value is not finite).
std::optional<std::int32_t> NarrowI32(double v);
std::optional<std::int16_t> NarrowI16(double v);
std::optional<std::uint8_t> NarrowU8Field(double v);

} // namespace halvora
