// The key = value text form of the world's files.
#include "world_text.h"
#include <QRegularExpression>

namespace halvora::server {

// Starts with one unnamed block (empty kind, number 0) that collects entries before the first
// header. Each valid header opens a new block, and entries always go to the last block.
std::vector<TextBlock> ParseTextBlocks(const QString& text, const QString& file,
                                       QStringList& errors) {
    std::vector<TextBlock> blocks(1);
    // Matches e.g. "[ Item 7 ]" as kind "item", number 7. With no number, as in "[shop]", the
    // empty capture converts to 0.
    static const QRegularExpression header(
        QStringLiteral(R"(^\[\s*([A-Za-z_]+)\s*(-?\d+)?\s*\]$)"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const auto m = header.match(line);
            // A bad header opens no block, so the entries under it are added to the previous
            // block.
            if (!m.hasMatch()) {
                errors << QStringLiteral("%1:%2: bad header").arg(file).arg(i + 1);
                continue;
            }
            blocks.push_back({m.captured(1).toLower(), m.captured(2).toInt(), i + 1, {}});
            continue;
        }
        const auto eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            errors << QStringLiteral("%1:%2: expected key = value").arg(file).arg(i + 1);
            continue;
        }
        blocks.back().entries.push_back(
            {line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed(), i + 1});
    }
    return blocks;
}

void ValueReader::error(int line, const QString& what) const {
    errors_ << QStringLiteral("%1:%2: %3").arg(file_).arg(line).arg(what);
}

// toInt fails on empty text, inner spaces and anything non-numeric; those cases and out-of-range
// values all get the same message.
std::optional<int> ValueReader::number(const TextEntry& e, int lo, int hi) const {
    bool ok = false;
    const int n = e.value.toInt(&ok);
    if (!ok || n < lo || n > hi) {
        error(e.line,
              QStringLiteral("%1 must be a number from %2 to %3").arg(e.key).arg(lo).arg(hi));
        return std::nullopt;
    }
    return n;
}

std::optional<std::vector<int>> ValueReader::numbers(const TextEntry& e, int count, int lo,
                                                     int hi) const {
    const QStringList parts = e.value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<int> out;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || n < lo || n > hi)
            break;
        out.push_back(n);
    }
    // Both counts are needed: a bad token stops collecting, so out falls short of parts, while
    // surplus tokens make parts exceed count. With count 3, "1 2 x" and "1 2 3 4" both fail.
    if (static_cast<int>(out.size()) != count || parts.size() != count) {
        error(e.line, QStringLiteral("%1 needs %2 numbers from %3 to %4")
                          .arg(e.key)
                          .arg(count)
                          .arg(lo)
                          .arg(hi));
        return std::nullopt;
    }
    return out;
}

std::optional<QString> ValueReader::text(const TextEntry& e, int capacity) const {
    // Length is checked before content and is counted in UTF-16 units.
    if (e.value.size() > capacity) {
        error(e.line, QStringLiteral("%1 is longer than %2 characters").arg(e.key).arg(capacity));
        return std::nullopt;
    }
    for (QChar c : e.value) {
        // Only codes 32 to 126 pass.
        if (c.unicode() < 32 || c.unicode() == 127 || c.unicode() > 126) {
            error(e.line, QStringLiteral("%1 may hold printable ASCII only").arg(e.key));
            return std::nullopt;
        }
    }
    return e.value;
}

} // namespace halvora::server
