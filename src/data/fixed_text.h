#pragma once
// A text field of fixed capacity: assigning pads with blanks or cuts; readers trim.
// Characters are kept as single bytes (Latin-1), the way they travel and are stored.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace halvora {

// Removes leading and trailing blanks (code 32 only, as the padding is blanks).
inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}
inline QString TrimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

template <int N> class FixedText {
public:
    FixedText() { bytes_.fill(' '); }

    void assign(std::string_view latin1) {
        const auto n = std::min<std::size_t>(latin1.size(), N);
        if (n > 0) // an empty view may hold a null pointer, which memcpy must not get
            std::memcpy(bytes_.data(), latin1.data(), n);
        std::memset(bytes_.data() + n, ' ', N - n);
    }
    // Characters outside Latin-1 become '?'.
    void assign(const QString& text) {
        const QByteArray b = text.left(N).toLatin1();
        assign(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
    }
    void clear() { bytes_.fill(' '); }

    // All N characters, padding included.
    std::string_view raw() const { return {bytes_.data(), N}; }
    QString rawString() const { return QString::fromLatin1(bytes_.data(), N); }
    // Padding removed: what is shown and sent.
    std::string_view trimmedView() const { return TrimBlanks(raw()); }
    QString trimmed() const {
        const auto v = trimmedView();
        return QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size()));
    }
    bool isBlank() const { return trimmedView().empty(); }

    static constexpr int capacity = N;
    bool operator==(const FixedText&) const = default;

private:
    std::array<char, N> bytes_;
};

using Name20 = FixedText<20>;
using Say100 = FixedText<100>;

} // namespace halvora
