/*
 * Holds sent chat lines in memory, newest last and at most Limit of them, and mirrors them to a
 * file. load rebuilds the list from the file's tail, and add appends a line and rewrites the whole
 * file. back and forward move shown_ through the list, where the index lines_.size() stands for
 * the line being typed, kept in typed_. Keepable filters both loaded and added lines.
 */
#include "chat_history.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace halvora {

ChatHistory::ChatHistory(QString file) : file_(std::move(file)) {}

bool ChatHistory::Keepable(const QString& line) {
    if (line.trimmed().isEmpty() || line.size() > LineLimit)
        return false;
    // What the chat line can hold: the printable ASCII characters.
    for (const QChar c : line)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

void ChatHistory::load() {
    lines_.clear();
    shown_ = 0;
    typed_.clear();
    if (file_.isEmpty())
        return;
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const qint64 size = f.size();
    if (size > ReadLimit) {
        // Only the last ReadLimit bytes are read, and the partial line this lands in is skipped.
        f.seek(size - ReadLimit);
        f.readLine(LineLimit * 4); // the cut line is not a whole one
    }
    while (!f.atEnd()) {
        QByteArray raw = f.readLine(ReadLimit);
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromLatin1(raw);
        if (Keepable(line))
            lines_ << line;
        // Dropping the oldest line as each one arrives leaves the newest Limit lines.
        if (lines_.size() > Limit)
            lines_.removeFirst();
    }
    shown_ = lines_.size();
}

void ChatHistory::add(const QString& line) {
    if (Keepable(line) && (lines_.isEmpty() || lines_.last() != line)) {
        lines_ << line;
        while (lines_.size() > Limit)
            lines_.removeFirst();
        save(); // a failure loses the file's copy only
    }
    shown_ = lines_.size();
    typed_.clear();
}

bool ChatHistory::save() const {
    if (file_.isEmpty())
        return false;
    if (!QDir().mkpath(QFileInfo(file_).absolutePath()))
        return false;
    QSaveFile f(file_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Keepable admitted only printable ASCII, so the Latin-1 conversion loses nothing.
    for (const QString& line : lines_)
        if (f.write(line.toLatin1() + '\n') < 0)
            return false; // not committed: the old file stays
    return f.commit();
}

std::optional<QString> ChatHistory::back(const QString& typed) {
    if (shown_ == 0)
        return std::nullopt;
    if (shown_ == lines_.size())
        typed_ = typed;
    // Example with lines a, b: back("x") keeps "x" and gives b, then a, then nothing; forward then
    // gives b, then "x", then nothing.
    return lines_[--shown_];
}

std::optional<QString> ChatHistory::forward() {
    if (shown_ >= lines_.size())
        return std::nullopt;
    ++shown_;
    return shown_ == lines_.size() ? typed_ : lines_[shown_];
}

} // namespace halvora
