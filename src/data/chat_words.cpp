/*
 * Finds names and whole words in chat lines, ignoring case, where a name character is a letter,
 * digit or '_'. NameStart skips a leading "[tag] " for SpokenBy and SpeakerOf. NameCharAt, which
 * is false past either end of the line, gives SpokenBy and ContainsWord their word boundaries.
 */
#include "chat_words.h"
#include "constants.h"

namespace halvora {

namespace {

// Where the name of a line starts: after a leading "[tag] ", if any.
qsizetype NameStart(const QString& line) {
    if (!line.startsWith(QLatin1Char('[')))
        return 0;
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    if (close < 0)
        return 0;
    // Example: in "[All]  Bob: hi" the ']' is at 4, the blanks at 5 and 6 are skipped, and the
    // name starts at 7.
    qsizetype i = close + 1;
    while (i < line.size() && line[i] == QLatin1Char(' '))
        ++i;
    return i;
}

bool NameCharAt(const QString& line, qsizetype i) {
    return i >= 0 && i < line.size() && IsNameCharacter(line[i]);
}

} // namespace

bool IsNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool IsPlayerName(const QString& name) {
    if (name.isEmpty() || name.size() > NameLength)
        return false;
    for (const QChar c : name)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

bool SpokenBy(const QString& line, const QString& name) {
    if (name.isEmpty())
        return false;
    // Both the line's start and the start after the tag are tried; "Bobby: hi" fails for "Bob"
    // because 'b' follows.
    for (const qsizetype start : {qsizetype(0), NameStart(line)}) {
        if (QStringView(line).mid(start).startsWith(name, Qt::CaseInsensitive) &&
            !NameCharAt(line, start + name.size()))
            return true;
    }
    return false;
}

QString SpeakerOf(const QString& line) {
    const qsizetype start = NameStart(line);
    qsizetype end = start;
    while (NameCharAt(line, end))
        ++end;
    return line.mid(start, end - start);
}

bool ContainsWord(const QString& line, const QString& word) {
    if (word.isEmpty())
        return false;
    for (qsizetype at = line.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        if (!NameCharAt(line, at - 1) && !NameCharAt(line, at + word.size()))
            return true;
    }
    return false;
}

QStringList SplitWordList(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    return t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool Highlights(const QString& line, const QString& ownName, const QStringList& words) {
    const QString me = ownName.trimmed();
    // The player's own lines are ruled out before any word is tried.
    if (!me.isEmpty() && SpokenBy(line, me))
        return false;
    if (!me.isEmpty() && ContainsWord(line, me))
        return true;
    for (const QString& w : words)
        if (ContainsWord(line, w))
            return true;
    return false;
}

} // namespace halvora
