#pragma once
// Reading chat lines for names and words: who speaks at the start of a line, and whether a
// word stands in it whole. A chat message names its speaker only inside its text.
#include <QString>
#include <QStringList>

namespace halvora {

// Letters, digits and '_': what a player name is made of.
bool IsNameCharacter(QChar c);
// A name the chat commands accept: 1..20 name characters.
bool IsPlayerName(const QString& name);

// Whether the line begins with `name` (any case), after an optional "[tag] " such as "[All] ",
// followed by the end of the line or a character that cannot be part of a name.
bool SpokenBy(const QString& line, const QString& name);
// The name at the start of the line (after an optional "[tag] "); empty when it starts
// otherwise.
QString SpeakerOf(const QString& line);
// Whether `word` stands in the line whole (any case): no name character touches it on either
// side.
bool ContainsWord(const QString& line, const QString& word);

// The words of a highlight list as typed in the options: separated by commas or blanks.
QStringList SplitWordList(const QString& text);

// A line to draw on the highlight background: it holds the local player's name or one of the
// words as a whole word. The player's own lines (spoken by that name) are not highlighted.
bool Highlights(const QString& line, const QString& ownName, const QStringList& words);

} // namespace halvora
