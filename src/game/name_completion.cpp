/*
 * Finds where in the chat line a player name is being typed and completes it, cycling through the
 * fitting names on each Tab. The first chat command entry that the access level allows and that
 * fits the line decides where the name starts. NameCompletion remembers the line it last wrote: a
 * Tab on exactly that line moves to the next match, and any other line starts a new search.
 * ChatNames collects speakers and known names from chat lines into a list with the newest first,
 * capped at Limit; that list is completion's second source of names.
 */
#include "name_completion.h"
#include "chat_commands.h"
#include "data/chat_words.h"
#include <QRegularExpression>

namespace halvora {

namespace {

// Player names as the game allows them: no blanks, nothing that splits a chat line.
bool IsName(const QString& word) {
    return IsPlayerName(word) && word.front().isLetter();
}

// Runs of blanks count as one separator, so "a  b " has two words.
qsizetype WordCount(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
}

} // namespace

std::optional<NameSlot> FindNameSlot(const QString& line, int access) {
    // With no blank, blank is -1 and head is empty, so a name would start at position 0.
    const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
    const QString head = line.left(blank + 1);
    // The entry Enter would run on what comes before the name decides what the name is for.
    for (const ChatCommand& c : ChatCommandTable()) {
        if (access < c.minAccess)
            continue;
        if (c.compare == ChatCompare::FirstChar) {
            if (!line.startsWith(QLatin1String(c.text.data(), qsizetype(c.text.size()))))
                continue;
            const qsizetype prefix = qsizetype(c.text.size());
            const QString before =
                blank < prefix ? QString() : line.mid(prefix, blank + 1 - prefix);
            // Take an entry whose text is "!" and whose name is word 1. For "!Bo", nothing comes
            // before the name, so the name starts at 1. For "!Bob hi", one word comes before the
            // last blank, so there is no slot.
            if (c.nameWord == 0 || WordCount(before) != c.nameWord - 1)
                return std::nullopt;
            const qsizetype start = std::max(prefix, blank + 1);
            return NameSlot{start, line.mid(start), true};
        }
        // The first entry that fits ends the search, whether it gives a slot or none, so the order
        // of the table decides.
        if (!ChatCommandMatches(c, head))
            continue;
        if (c.nameWord == 0 || blank < 0 || WordCount(head) != c.nameWord - 1)
            return std::nullopt;
        return NameSlot{blank + 1, line.mid(blank + 1), false};
    }
    return std::nullopt;
}

QString NameCompletion::complete(const QString& line, int access, const QStringList& onMap,
                                 const QStringList& seenInChat, bool backwards) {
    if (!matches_.isEmpty() && line == produced_) {
        const qsizetype n = matches_.size();
        // Adding n - 1 instead of subtracting 1 keeps the index from going negative: with 3
        // matches, index 0 goes back to 2.
        index_ = (index_ + (backwards ? n - 1 : 1)) % n;
    } else {
        // Any other line drops the old matches, so after a failed search the next Tab starts over.
        matches_.clear();
        const std::optional<NameSlot> slot = FindNameSlot(line, access);
        if (!slot)
            return line;
        for (const QStringList* names : {&onMap, &seenInChat})
            for (const QString& name : *names)
                if (name.startsWith(slot->typed, Qt::CaseInsensitive) &&
                    !matches_.contains(name, Qt::CaseInsensitive))
                    matches_ << name;
        if (matches_.isEmpty())
            return line;
        head_ = line.left(slot->start);
        blankAfter_ = slot->blankAfter;
        index_ = backwards ? matches_.size() - 1 : 0;
    }
    produced_ = head_ + matches_[index_] + (blankAfter_ ? QStringLiteral(" ") : QString());
    return produced_;
}

void ChatNames::note(const QString& name) {
    // An earlier entry with any spelling of the name is removed, so each name appears once, at the
    // front.
    names_.removeIf([&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    names_.prepend(name);
    while (names_.size() > Limit)
        names_.removeLast();
}

void ChatNames::noteLine(const QString& line, const QStringList& knownNames) {
    // "Bob: hi", "[All] Bob: hi"
    static const QRegularExpression speaker(
        QStringLiteral("^\\s*(?:\\[[^\\]]*\\]\\s*)?([^\\s:]+):"));
    QStringList found;
    if (const QRegularExpressionMatch m = speaker.match(line);
        m.hasMatch() && IsName(m.captured(1)))
        found << m.captured(1);
    static const QRegularExpression word(QStringLiteral("[\\w]+"));
    // The stored spelling is the known name's, not the one in the line.
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const QString w = it.next().captured();
        for (const QString& known : knownNames)
            if (known.compare(w, Qt::CaseInsensitive) == 0 && !found.contains(known))
                found << known;
    }
    // The first name of the line ends up newest.
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        note(*it);
}

} // namespace halvora
