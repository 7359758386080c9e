// Strict reading of a request's fields.
#include "request.h"
#include <optional>

namespace halvora::server {

std::optional<long long> ParseStrictInteger(QByteArrayView f) {
    qsizetype i = 0;
    bool negative = false;
    if (i < f.size() && f[i] == '-') {
        negative = true;
        ++i;
    }
    // At most 10 digits keeps v below 10^10, far inside long long, so the loop cannot overflow; ""
    // and "-" alone fail. E.g. "-42" gives -42, while "+1", " 1" and "12345678901" give nullopt.
    if (i == f.size() || f.size() - i > 10)
        return std::nullopt;
    long long v = 0;
    for (; i < f.size(); ++i) {
        if (f[i] < '0' || f[i] > '9')
            return std::nullopt;
        v = v * 10 + (f[i] - '0');
    }
    return negative ? -v : v;
}

int Request::number(int i, int lo, int hi) const {
    const auto v = ParseStrictInteger(r_.raw(i));
    if (!v || *v < lo || *v > hi)
        throw BadMessage{};
    return static_cast<int>(*v);
}

QString Request::text(int i, int maxLen) const {
    const QByteArrayView raw = r_.raw(i);
    if (raw.size() > maxLen)
        throw BadMessage{};
    for (char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        // Codes 0–31 and 127–159 are refused; each byte becomes one Latin-1 character, so maxLen
        // bounds bytes and characters alike.
        if (c < 32 || (c >= 127 && c < 160))
            throw BadMessage{};
    }
    return QString::fromLatin1(raw.data(), raw.size());
}

} // namespace halvora::server
