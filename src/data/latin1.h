#pragma once
// The program's text tables hold Latin-1, as the wire does: one way to make a QString of them.
#include <QString>
#include <string_view>

namespace halvora {

inline QString Latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace halvora
