#pragma once
// Bounds-checked reading of one incoming message. Every accessor throws BadMessage for a missing
// field or a value outside its range; the dispatcher then drops the message whole.
// Handlers read ALL their fields first (into locals), then write state, so a bad message is
// never half-applied.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace halvora {

struct BadMessage {};

class MessageReader {
public:
    // Keeps its own copy of the message and splits it; field 0 is the name.
    explicit MessageReader(QByteArrayView message);
    // Reads fields split elsewhere (SplitFields); they must outlive the reader.
    explicit MessageReader(std::span<const QByteArrayView> fields) : fields_(WithoutTail(fields)) {}
    MessageReader(const MessageReader&) = delete;
    MessageReader& operator=(const MessageReader&) = delete;

    // Fields including the name. Every element on the wire is followed by a separator, so the
    // empty piece after the last one is not a field: a message one field short is caught even
    // though splitting leaves an empty piece where the missing field would be.
    int count() const { return static_cast<int>(fields_.size()); }
    QByteArrayView raw(int i) const {
        if (i < 0 || i >= count())
            throw BadMessage{};
        return fields_[static_cast<std::size_t>(i)];
    }
    // The bytes as they are, for fixed-width text fields (FixedText::assign).
    std::string_view latin1(int i) const {
        const auto v = raw(i);
        return {v.data(), static_cast<std::size_t>(v.size())};
    }
    QString text(int i) const; // Latin-1, exactly as received
    std::int32_t i32(int i) const { return as<std::int32_t>(i); }
    std::int16_t i16(int i) const { return as<std::int16_t>(i); }
    std::uint8_t u8(int i) const { return as<std::uint8_t>(i); }
    double dbl(int i) const;                // finite values only
    int index(int i, int lo, int hi) const; // i32 that must lie in lo..hi

private:
    // What a sane server sends, an optional "-" and at most nine digits, is read here without
    // going through a double; anything else takes the general rule (slow()).
    template <typename T> T as(int i) const {
        const QByteArrayView f = raw(i);
        if (f.size() == 1) { // most fields of a map are one digit
            const unsigned d = static_cast<unsigned char>(f[0]) - unsigned{'0'};
            if (d <= 9 && d <= static_cast<unsigned>(std::numeric_limits<T>::max()))
                return static_cast<T>(d);
        }
        const char* p = f.data();
        const char* const end = p + f.size();
        const bool negative = p < end && *p == '-';
        p += negative;
        if (p < end && end - p <= 9) {
            long long v = 0;
            for (; p < end; ++p) {
                const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
                if (d > 9)
                    return slow<T>(f);
                v = v * 10 + d;
            }
            if (negative)
                v = -v;
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                throw BadMessage{};
            return static_cast<T>(v);
        }
        return slow<T>(f);
    }
    template <typename T> static T slow(QByteArrayView f);

    static std::span<const QByteArrayView> WithoutTail(std::span<const QByteArrayView> f) {
        return f.size() > 1 && f.back().isEmpty() ? f.first(f.size() - 1) : f;
    }
    QByteArray bytes_;
    std::vector<QByteArrayView> own_;
    std::span<const QByteArrayView> fields_;
};

template <> std::int32_t MessageReader::slow<std::int32_t>(QByteArrayView f);
template <> std::int16_t MessageReader::slow<std::int16_t>(QByteArrayView f);
template <> std::uint8_t MessageReader::slow<std::uint8_t>(QByteArrayView f);

} // namespace halvora
