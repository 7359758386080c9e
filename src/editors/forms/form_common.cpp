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

std::optional<std::int16_t> TypedI16(const QString& text) {
    return NarrowI16(ReadNumber(text.toLatin1()));
}

std::optional<std::int32_t> TypedI32(const QString& text) {
    return NarrowI32(ReadNumber(text.toLatin1()));
}

FormError NumberRefused(const QString& caption, long long lo, long long hi, const char* control) {
    return {QString::fromLatin1(edtext::MustBeNumber).arg(caption).arg(lo).arg(hi),
            QLatin1String(control)};
}

} // namespace halvora
