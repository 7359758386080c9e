#pragma once
// A small reader and writer of initialisation files with the classic profile semantics:
// section and key names match in any case, values are trimmed and lose one pair of
// surrounding quotes, a ';' inside a value is kept, and writing a key leaves every other
// line (comments and unusual lines included) as it was.
#include <QString>

namespace halvora {

// At most this many characters of a value come back (the classic 255-character buffer).
inline constexpr int IniValueLimit = 254;

// The value of `key` in `section` of `file`; empty when the file, section or key is missing.
QString ReadIniValue(const QString& section, const QString& key, const QString& file);

// Sets the value, creating the file, section or key as needed. Failures are not reported.
// Line breaks inside the value become blanks so the file keeps its shape.
void WriteIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file);

} // namespace halvora
