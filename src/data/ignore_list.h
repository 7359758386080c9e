#pragma once
// The players whose chat lines are not shown, kept per account in our own section of
// config.ini. The list is the client's alone: nothing of it goes to the server.
#include "game_options.h"
#include <QString>
#include <QStringList>

namespace halvora {

// "IGNORE alice": one section per account. An account name with characters an INI section
// name cannot hold is written with them escaped.
QString IgnoreSectionFor(const QString& account);
inline constexpr const char* IgnoreCountKey = "COUNT";
inline constexpr const char* IgnoreNameKey = "NAME%1"; // NAME1, NAME2 ...

class IgnoreList {
public:
    static constexpr int Limit = 100;

    enum class Change { Done, Already, NotAName, Full, Absent };
    // Adds or removes a name (any case); a change is written at once when a store is set.
    Change add(const QString& name);
    Change remove(const QString& name);
    bool contains(const QString& name) const;
    const QStringList& names() const { return names_; }
    // Whether the line is one of an ignored player's: it begins with the name (see SpokenBy).
    bool ignores(const QString& line) const;

    // Reads the account's list and keeps writing it there from now on.
    void load(const OptionReader& read, OptionWriter write, const QString& account);

private:
    void save();

    QStringList names_;
    OptionWriter write_;
    QString section_;
    int written_ = 0; // names in the file, so a shorter list clears the rest
};

} // namespace halvora
