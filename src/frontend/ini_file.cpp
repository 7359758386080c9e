/*
 * Reads and rewrites profile-style files as Latin-1 text, line by line. ReadLines splits the file
 * and notes whether it used CRLF. SectionOf and KeyOf then classify each trimmed line.
 * ReadIniValue stops at the first matching key of the first matching section. WriteIniValue edits
 * or inserts a line in the same list and writes all of it back, with the file's own line ending,
 * through QSaveFile.
 */
#include "ini_file.h"
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace halvora {
namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only spaces, tabs and carriage returns are trimmed; other whitespace stays part of the text.
QString TrimProfile(QStringView s) {
    qsizetype a = 0, b = s.size();
    while (a < b && (IsBlank(s[a]) || s[a] == QLatin1Char('\r')))
        ++a;
    while (b > a && (IsBlank(s[b - 1]) || s[b - 1] == QLatin1Char('\r')))
        --b;
    return s.mid(a, b - a).toString();
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> SectionOf(const QString& line) {
    const QString t = TrimProfile(line);
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    // "[abc]" has its ']' at 4, giving mid(1, 3) = "abc". "[abc" has no ']', giving mid(1, 3) =
    // "abc" as well. "[a]b]" uses the last ']' and gives "a]b".
    return TrimProfile(QStringView(t).mid(1, close > 0 ? close - 1 : t.size() - 1));
}

struct KeyLine {
    QString key;
    QString value;
};

// A "key=value" line (a line without '=' is a key with no value); comments are no keys.
std::optional<KeyLine> KeyOf(const QString& line) {
    const QString t = TrimProfile(line);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return KeyLine{t, QString()};
    KeyLine k{TrimProfile(QStringView(t).left(eq)), TrimProfile(QStringView(t).mid(eq + 1))};
    const QString& v = k.value;
    // A value keeps its quotes unless both ends carry the same quote: "\"x\"" gives x, while a
    // lone "\"" or "'x\"" is kept as it is.
    if (v.size() > 1 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        k.value = v.mid(1, v.size() - 2);
    return k;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList ReadLines(const QString& file, bool* exists, QString* eol) {
    QFile f(file);
    *exists = f.open(QIODevice::ReadOnly);
    *eol = QStringLiteral("\n");
    if (!*exists)
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    // A single CRLF anywhere in the file makes every line end with CRLF when the file is written
    // back.
    if (text.contains(QLatin1String("\r\n")))
        *eol = QStringLiteral("\r\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    // Without this, a file ending in a line break would gain an empty line on each rewrite.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the final line break closes the last line
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

} // namespace

QString ReadIniValue(const QString& section, const QString& key, const QString& file) {
    bool exists = false;
    QString eol;
    const QStringList lines = ReadLines(file, &exists, &eol);
    bool inSection = false;
    for (const QString& line : lines) {
        if (const auto s = SectionOf(line)) {
            if (inSection)
                break; // only the first section of that name is read
            inSection = SameName(*s, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto k = KeyOf(line); k && SameName(k->key, key))
            return k->value.left(IniValueLimit);
    }
    return QString();
}

void WriteIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file) {
    bool exists = false;
    QString eol;
    QStringList lines = ReadLines(file, &exists, &eol);
    QString clean = value;
    // A value such as "a\r\nb" is stored as "a  b".
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    qsizetype sectionLine = -1;
    qsizetype insertAt = -1; // after the last non-blank line of the section
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        if (const auto s = SectionOf(lines[i])) {
            if (sectionLine >= 0)
                break;
            if (SameName(*s, section))
                sectionLine = insertAt = i;
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (!TrimProfile(lines[i]).isEmpty())
            insertAt = i;
        if (const auto k = KeyOf(lines[i]); k && SameName(k->key, key)) {
            // The key keeps its spelling from the file, and the line is rebuilt as key=value. Any
            // spacing around '=' and any quotes on the old value are dropped.
            lines[i] = k->key + QLatin1Char('=') + clean;
            done = true;
        }
    }
    if (!done) {
        const QString entry = key + QLatin1Char('=') + clean;
        if (sectionLine >= 0) {
            lines.insert(insertAt + 1, entry);
        } else {
            // A section that does not exist is added at the end of the file, with the key as its
            // only entry.
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        }
    }

    // Written whole to a temporary file and renamed, so a failed write never leaves half a file.
    QSaveFile out(file);
    // If the file cannot be opened for writing, the call returns and nothing changes on disk.
    if (!out.open(QIODevice::WriteOnly))
        return;
    // A line ending is added after the last line as well, matching how ReadLines drops the final
    // empty piece.
    out.write((lines.join(eol) + eol).toLatin1());
    out.commit();
}

} // namespace halvora
