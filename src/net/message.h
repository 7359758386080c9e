#pragma once
// Bounds-checked reading of one incoming message. Every accessor throws BadMessage for a missing
// field or a value outside its range; the dispatcher then drops the message whole.
// Handlers read ALL their fields first (into locals), then write state, so a bad message is
// never half-applied.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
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
    std::int32_t i32(int i) const;
    std::int16_t i16(int i) const;
    std::uint8_t u8(int i) const;
    double dbl(int i) const;                // finite values only
    int index(int i, int lo, int hi) const; // i32 that must lie in lo..hi

private:
    static std::span<const QByteArrayView> WithoutTail(std::span<const QByteArrayView> f) {
        return f.size() > 1 && f.back().isEmpty() ? f.first(f.size() - 1) : f;
    }
    QByteArray bytes_;
    std::vector<QByteArrayView> own_;
    std::span<const QByteArrayView> fields_;
};

} // namespace halvora
