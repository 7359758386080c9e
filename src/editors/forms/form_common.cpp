#include "form_common.h"
#include "editor_texts.h"
#include "net/numeric.h"
#include "net/text_check.h"

namespace halvora {

FormResult CheckText(const QString& text, int capacity, const char* caption, const char* control) {
    if (CanTravel(text.left(capacity)))
        return std::nullopt;
    return FormError{QString::fromLatin1(edtext::CannotTravel).arg(QLatin1String(caption)),
                     QLatin1String(control)};
}

namespace {

// A number box holds a number when one starts it ("30 seconds" does, "abc" does not): read as
// 0, such a text would overwrite the record with a value nobody typed. A blank box is 0 (a
// frame shown after opening starts blank).
bool HoldsNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    qsizetype i = t.startsWith(u'+') || t.startsWith(u'-') ? 1 : 0;
    if (i < t.size() && t[i] == u'.')
        ++i;
    if (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
        return true;
    // "&H1F", "&O17"
    if (i != 0 || t.size() < 3 || t[0] != u'&')
        return false;
    const char16_t radix = t[1].toUpper().unicode();
    const char16_t digit = t[2].toLower().unicode();
    if (radix == u'H')
        return (digit >= u'0' && digit <= u'9') || (digit >= u'a' && digit <= u'f');
    return radix == u'O' && digit >= u'0' && digit <= u'7';
}

} // namespace

std::optional<std::int16_t> TypedI16(const QString& text) {
    if (!HoldsNumber(text))
        return std::nullopt;
    return NarrowI16(ReadNumber(text.toLatin1()));
}

std::optional<std::int32_t> TypedI32(const QString& text) {
    if (!HoldsNumber(text))
        return std::nullopt;
    return NarrowI32(ReadNumber(text.toLatin1()));
}

FormError NumberRefused(const QString& caption, long long lo, long long hi, const char* control) {
    return {QString::fromLatin1(edtext::MustBeNumber).arg(caption).arg(lo).arg(hi),
            QLatin1String(control)};
}

} // namespace halvora
