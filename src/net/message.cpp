#include "message.h"
#include "framing.h"
#include "numeric.h"
#include <cmath>

namespace halvora {

namespace {

template <typename T> T OrThrow(const std::optional<T>& v) {
    if (!v)
        throw BadMessage{};
    return *v;
}

} // namespace

MessageReader::MessageReader(QByteArrayView message) : bytes_(message.toByteArray()) {
    SplitFields(bytes_, own_);
    fields_ = WithoutTail(own_);
}

QString MessageReader::text(int i) const {
    return QString::fromLatin1(raw(i));
}

std::int32_t MessageReader::i32(int i) const {
    return OrThrow(NarrowI32(ReadNumber(raw(i))));
}
std::int16_t MessageReader::i16(int i) const {
    return OrThrow(NarrowI16(ReadNumber(raw(i))));
}
std::uint8_t MessageReader::u8(int i) const {
    return OrThrow(NarrowU8Field(ReadNumber(raw(i))));
}

double MessageReader::dbl(int i) const {
    const double v = ReadNumber(raw(i));
    if (!std::isfinite(v))
        throw BadMessage{};
    return v;
}

int MessageReader::index(int i, int lo, int hi) const {
    const auto v = i32(i);
    if (v < lo || v > hi)
        throw BadMessage{};
    return v;
}

} // namespace halvora
