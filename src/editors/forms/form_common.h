#pragma once
// What every editor form shares: the refusal of a value the record cannot hold, the reading of
// typed numbers, and the fixed ranges of the scroll bars.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace halvora {

// A value Ok or Update cannot store: the message for the user and the control to go back to.
struct FormError {
    QString text;
    QString control; // objectName
    bool operator==(const FormError&) const = default;
};
using FormResult = std::optional<FormError>; // nothing: the record was written

struct ScrollRange {
    int lo;
    int hi;
    int clamp(long long v) const { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }
};

// A scroll bar's value as a record field. A bar left alone hands back the record's own value,
// even one outside its range (so an item 300 stays item 300); a moved bar is within its range.
// The field's type bounds it either way.
template <typename T> T FieldValue(int v) {
    return static_cast<T>(
        std::clamp<long long>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// A text of at most `capacity` characters that can travel; the field caption names it in the
// refusal.
FormResult CheckText(const QString& text, int capacity, const char* caption, const char* control);

// The leading number of a typed text, rounded to the nearest integer, halves to even (0 for a
// blank text); nothing when a text that is not blank does not start with a number, or when the
// number does not fit the field.
std::optional<std::int16_t> TypedI16(const QString& text);
std::optional<std::int32_t> TypedI32(const QString& text);

// "<caption> must be a number from <lo> to <hi>."
FormError NumberRefused(const QString& caption, long long lo, long long hi, const char* control);

} // namespace halvora
