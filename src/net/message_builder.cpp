/*
 * Accumulates an outgoing message in bytes_. The constructor writes the name as field 0, each
 * appender adds a field and a separator, and take() adds the terminator. A text failing CanTravel
 * clears ok_ for good, and take() then returns an empty array.
 */
#include "message_builder.h"
#include "data/constants.h"
#include "data/fixed_text.h"
#include "text_check.h"
#include <charconv>

namespace halvora {

MessageBuilder::MessageBuilder(std::string_view name) {
    field(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
}

void MessageBuilder::field(QByteArrayView latin1) {
    // The bytes are still appended, since ok_ alone already blocks the result.
    if (!CanTravel(latin1))
        ok_ = false;
    bytes_.append(latin1);
    bytes_.append(FieldSeparator);
}

MessageBuilder& MessageBuilder::num(long long v) {
    char digits[24];
    // 24 characters hold any long long, sign included, so to_chars cannot run short. The digits
    // and "-" it writes always pass CanTravel, so no check is made.
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    bytes_.append(digits, r.ptr - digits);
    bytes_.append(FieldSeparator);
    return *this;
}

MessageBuilder& MessageBuilder::text(QByteArrayView latin1) {
    field(latin1);
    return *this;
}

MessageBuilder& MessageBuilder::text(const QString& s) {
    // The check runs on the QString first, because toLatin1 replaces characters outside Latin-1
    // with '?', which the byte check would then pass.
    if (!CanTravel(s))
        ok_ = false;
    field(s.toLatin1());
    return *this;
}

MessageBuilder& MessageBuilder::trimmed(const QString& s) {
    return text(TrimBlanks(s));
}

MessageBuilder& MessageBuilder::trimmed(std::string_view latin1) {
    const auto t = TrimBlanks(latin1);
    return text(QByteArrayView(t.data(), static_cast<qsizetype>(t.size())));
}

QByteArray MessageBuilder::take() {
    if (!ok_)
        return {};
    bytes_.append(MessageTerminator);
    return std::move(bytes_);
}

} // namespace halvora
