/*
 * Keeps one account's ignored names in memory and mirrors every change to that account's INI
 * section. Until load sets the section and the writer, changes stay in memory only. Names match
 * without regard to case and are kept as first typed. The file holds COUNT plus NAME1..NAMEn, and
 * written_ lets a shrinking list blank the keys it no longer uses.
 */
#include "ignore_list.h"
#include "chat_words.h"
#include <algorithm>

namespace halvora {

namespace {

QString NameKey(int i) {
    return QString::fromLatin1(IgnoreNameKey).arg(i);
}

} // namespace

// ASCII letters and digits are lowercased, and every other character becomes "%" and its
// four-digit hex code. For example, "Bob Smith" gives "IGNORE bob%0020smith".
QString IgnoreSectionFor(const QString& account) {
    QString s = QStringLiteral("IGNORE ");
    for (const QChar c : account.trimmed()) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            s += c.toLower();
        else
            s += QStringLiteral("%%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return s;
}

IgnoreList::Change IgnoreList::add(const QString& name) {
    const QString n = name.trimmed();
    if (!IsPlayerName(n))
        return Change::NotAName;
    if (contains(n))
        return Change::Already;
    if (names_.size() >= Limit)
        return Change::Full;
    names_ << n;
    save();
    return Change::Done;
}

IgnoreList::Change IgnoreList::remove(const QString& name) {
    const QString n = name.trimmed();
    if (!IsPlayerName(n))
        return Change::NotAName;
    // removeIf returns how many entries matched, ignoring case, so zero means the name was not
    // listed.
    if (names_.removeIf([&](const QString& x) { return x.compare(n, Qt::CaseInsensitive) == 0; }) ==
        0)
        return Change::Absent;
    save();
    return Change::Done;
}

bool IgnoreList::contains(const QString& name) const {
    return names_.contains(name.trimmed(), Qt::CaseInsensitive);
}

bool IgnoreList::ignores(const QString& line) const {
    for (const QString& n : names_)
        if (SpokenBy(line, n))
            return true;
    return false;
}

void IgnoreList::load(const OptionReader& read, OptionWriter write, const QString& account) {
    names_.clear();
    section_ = IgnoreSectionFor(account);
    write_ = std::move(write);
    written_ = 0;
    if (!read)
        return;
    bool ok = false;
    const int count = read(section_, QString::fromLatin1(IgnoreCountKey)).trimmed().toInt(&ok);
    if (!ok)
        return;
    // written_ takes the stored count even when some entries are rejected below, so the next save
    // blanks those leftover keys too.
    written_ = std::clamp(count, 0, Limit);
    for (int i = 1; i <= written_; ++i) {
        const QString n = read(section_, NameKey(i)).trimmed();
        // A hand-edited file may hold anything: only names, each once.
        if (IsPlayerName(n) && !contains(n))
            names_ << n;
    }
}

void IgnoreList::save() {
    if (!write_)
        return;
    const int count = static_cast<int>(names_.size());
    for (int i = 1; i <= count; ++i)
        write_(section_, NameKey(i), names_[i - 1]);
    // Example: with five names on file and three now in memory, NAME4 and NAME5 are written empty
    // before COUNT becomes 3.
    for (int i = count + 1; i <= written_; ++i)
        write_(section_, NameKey(i), QString());
    write_(section_, QString::fromLatin1(IgnoreCountKey), QString::number(count));
    written_ = count;
}

} // namespace halvora
