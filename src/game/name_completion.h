#pragma once
// Tab in the chat line: completes the player name being typed after "!" or after a command
// that takes a name, from the names of the players on the map, then the names seen in chat;
// Tab again goes on to the next name that fits. Plain logic, no widgets.
#include <QString>
#include <QStringList>
#include <optional>

namespace halvora {

// Where the name being typed starts in the line, what has been typed of it, and whether a
// blank follows a completed name (the message text comes after a "!name").
struct NameSlot {
    qsizetype start = 0;
    QString typed;
    bool blankAfter = false;
};

// The name the end of the line is typing, as the chat commands the access level allows read
// it; none when the last word is not a player name.
std::optional<NameSlot> FindNameSlot(const QString& line, int access);

class NameCompletion {
public:
    // Tab (or Shift+Tab, backwards) on the line. Names are matched in any case and written as
    // given; the first list goes before the second and a name in both counts once. Returns the
    // new line; the line unchanged when nothing fits.
    QString complete(const QString& line, int access, const QStringList& onMap,
                     const QStringList& seenInChat, bool backwards = false);

private:
    QString produced_; // the line the last completion wrote
    QString head_;     // the line before the name
    QStringList matches_;
    qsizetype index_ = 0;
    bool blankAfter_ = false;
};

// Names that passed through the chat box, newest first.
class ChatNames {
public:
    static constexpr int Limit = 100;
    // Takes the speaker of a "Name: text" line (after an optional "[tag]") and every word of
    // the line that is one of the known players' names, spelled as they are.
    void noteLine(const QString& line, const QStringList& knownNames);
    const QStringList& names() const { return names_; }

private:
    void note(const QString& name);
    QStringList names_;
};

} // namespace halvora
