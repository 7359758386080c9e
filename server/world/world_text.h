#pragma once
// The shape shared by the world's text files: '#' comment lines, "[kind number]" headers and
// "key = value" lines. Values are checked by the readers below, which report problems as
// "file:line: what".
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace halvora::server {

struct TextEntry {
    QString key; // lower case
    QString value;
    int line = 0;
};

struct TextBlock {
    QString kind; // lower case; empty for entries before the first header
    int number = 0;
    int line = 0;
    std::vector<TextEntry> entries;
};

// Splits a file into blocks. Lines that fit no shape are reported.
std::vector<TextBlock> ParseTextBlocks(const QString& text, const QString& file,
                                       QStringList& errors);

// Reads values, reporting problems against a file name.
class ValueReader {
public:
    ValueReader(QString file, QStringList& errors) : file_(std::move(file)), errors_(errors) {}
    void error(int line, const QString& what) const;
    // An integer in lo..hi.
    std::optional<int> number(const TextEntry& e, int lo, int hi) const;
    // Whitespace-separated integers, exactly `count` of them, each in lo..hi.
    std::optional<std::vector<int>> numbers(const TextEntry& e, int count, int lo, int hi) const;
    // Position of the value in a caption table (case-insensitive), or a plain number.
    template <typename Table>
    std::optional<int> caption(const TextEntry& e, const Table& table) const {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (e.value.compare(
                    QLatin1String(table[i].data(), static_cast<qsizetype>(table[i].size())),
                    Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        bool ok = false;
        const int n = e.value.toInt(&ok);
        if (ok && n >= 0 && n < static_cast<int>(table.size()))
            return n;
        error(e.line, QStringLiteral("unknown value '%1' for %2").arg(e.value, e.key));
        return std::nullopt;
    }
    // A text of at most `capacity` Latin-1 characters that can travel on the wire.
    std::optional<QString> text(const TextEntry& e, int capacity) const;
    const QString& file() const { return file_; }

private:
    QString file_;
    QStringList& errors_;
};

} // namespace halvora::server
