// Arbitrary bytes as an initialisation file. Every section and key it names, and the client's
// own, are read; then one value is written (the file's first line) and read back, and every
// other value must read as before.
#include "frontend/ini_file.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace halvora;

namespace {

[[noreturn]] void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "ini: %s: %s\n", what, qPrintable(detail));
    __builtin_trap();
}

struct Pair {
    QString section, key;
};

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

QString Trim(QString s) {
    while (!s.isEmpty() && IsBlank(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && IsBlank(s.back()))
        s.chop(1);
    return s;
}

// A name that a line "name=value" or "[name]" gives back unchanged.
bool Plain(const QString& name) {
    return !name.isEmpty() && Trim(name) == name && !name.contains(QLatin1Char('=')) &&
           !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')) &&
           !name.contains(QLatin1Char(']')) && !name.startsWith(QLatin1Char('[')) &&
           !name.startsWith(QLatin1Char(';'));
}

// The sections and keys the file's lines name (a rough reading, only to pick names to ask for).
std::vector<Pair> NamedIn(const QString& text) {
    std::vector<Pair> out{{"IPCONFIG", "IP"}, {"IPCONFIG", "PORT"}, {"IPCONFIG", "GAME_NAME"}};
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size() && out.size() < 24; ++i) {
        const QString t = Trim(lines[i]);
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
            section = Trim(t.mid(1, close > 0 ? close - 1 : t.size() - 1));
        } else if (!section.isEmpty() && !t.isEmpty()) {
            out.push_back({section, Trim(t.left(t.indexOf(QLatin1Char('='))))});
        }
    }
    return out;
}

// What reading gives back for a value written.
QString AsRead(QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    value = Trim(value);
    if (value.size() > 1 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(IniValueLimit);
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    static const QString file = QDir(folder.path()).filePath(QStringLiteral("config.ini"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
            Fail("could not write", file);
    }
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<Pair> pairs = NamedIn(text);
    std::vector<QString> before;
    for (const Pair& p : pairs) {
        before.push_back(ReadIniValue(p.section, p.key, file));
        if (before.back().size() > IniValueLimit)
            Fail("value longer than the limit", p.key);
    }

    // The written key: the last plain one the file names, else the client's address.
    Pair target{"IPCONFIG", "IP"};
    for (const Pair& p : pairs)
        if (Plain(p.section) && Plain(p.key))
            target = p;
    const QString value = text.section(QLatin1Char('\n'), 0, 0).left(300);
    WriteIniValue(target.section, target.key, value, file);
    const QString back = ReadIniValue(target.section, target.key, file);
    if (back != AsRead(value))
        Fail("written value reads back differently", back);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        if (Same(p.section, target.section) && Same(p.key, target.key))
            continue;
        if (ReadIniValue(p.section, p.key, file) != before[i])
            Fail("another value changed", p.section + QLatin1Char('/') + p.key);
    }
    return 0;
}
