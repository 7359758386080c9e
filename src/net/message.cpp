/*
 * Implements the out-of-line parts of MessageReader: construction from an owned copy, Latin-1
 * text, and the slow numeric path. The slow path reads a field by the general ReadNumber rule,
 * narrows it, and throws BadMessage when the value does not fit.
 */
#include "message.h"
#include "framing.h"
#include "numeric.h"
#include <cmath>

namespace halvora {

namespace {

// This turns a refused narrowing into the same BadMessage as a missing field.
template <typename T> T OrThrow(const std::optional<T>& v) {
    if (!v)
        throw BadMessage{};
    return *v;
}

} // namespace

// The views in own_ point into bytes_, and fields_ can only be taken after SplitFields has filled
// own_.
MessageReader::MessageReader(QByteArrayView message) : bytes_(message.toByteArray()) {
    SplitFields(bytes_, own_);
    fields_ = WithoutTail(own_);
}

QString MessageReader::text(int i) const {
    return QString::fromLatin1(raw(i));
}

template <> std::int32_t MessageReader::slow<std::int32_t>(QByteArrayView f) {
    return OrThrow(NarrowI32(ReadNumber(f)));
}
template <> std::int16_t MessageReader::slow<std::int16_t>(QByteArrayView f) {
    return OrThrow(NarrowI16(ReadNumber(f)));
}
template <> std::uint8_t MessageReader::slow<std::uint8_t>(QByteArrayView f) {
    return OrThrow(NarrowU8Field(ReadNumber(f)));
}

double MessageReader::dbl(int i) const {
    const double v = ReadNumber(raw(i));
    if (!std::isfinite(v))
        throw BadMessage{};
    return v;
}

// For example, index(3, 1, 10) throws on "0" and returns 10 on "10".
int MessageReader::index(int i, int lo, int hi) const {
    const auto v = i32(i);
    if (v < lo || v > hi)
        throw BadMessage{};
    return v;
}

} // namespace halvora
