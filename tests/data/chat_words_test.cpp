// Names and words in chat lines: speakers, whole words, highlighting and the ignore list.
#include "data/chat_words.h"
#include "data/ignore_list.h"
#include "support/ini_map.h"
#include <gtest/gtest.h>

using namespace halvora;

// The speaker is the run of name characters after an optional bracketed tag and its spaces; digits
// and underscores count as name characters. A line that starts with ':' or has an unclosed bracket
// has no speaker.
TEST(ChatWords, TheSpeakerIsTheNameAtTheStart) {
    struct Case {
        const char* line;
        const char* speaker;
    };
    for (const Case& c : {Case{"Bob: hi", "Bob"},
                          {"[All] Bob: hi", "Bob"},
                          {"Bob waves", "Bob"},
                          {"[Staff]  Ann_2: ok", "Ann_2"},
                          {": nobody", ""},
                          {"", ""},
                          {"[unclosed Bob", ""}})
        EXPECT_EQ(SpeakerOf(QString::fromLatin1(c.line)), QString::fromLatin1(c.speaker)) << c.line;
}

// The own name must stand as a whole word, in any case: "Annabel", "Joanne" and "ann_x" do not
// match. Lines whose speaker is the player never highlight, even when tagged.
TEST(ChatWords, HighlightsTheOwnNameAsAWholeWordInAnyCase) {
    struct Case {
        const char* line;
        bool highlighted;
    };
    const QString me = QStringLiteral("Ann");
    for (const Case& c : {Case{"Bob: hello Ann", true},
                          {"Bob: hello ann!", true},
                          {"Bob: ANN, are you there?", true},
                          {"[All] Bob: ann", true},
                          {"Bob: Annabel is here", false},
                          {"Bob: Joanne is here", false},
                          {"Bob: ann_x", false},
                          {"Ann: talking about myself, Ann", false}, // the player's own line
                          {"[All] Ann: hi", false},
                          {"Bob: nothing here", false}})
        EXPECT_EQ(Highlights(QString::fromLatin1(c.line), me, {}), c.highlighted) << c.line;
}

// SplitWordList splits on commas, trims each piece and drops the empty pieces left by doubled
// commas.
TEST(ChatWords, HighlightsWordsOfTheList) {
    const QStringList words = SplitWordList(QStringLiteral(" gold, dragon  ,, guild "));
    EXPECT_EQ(words, (QStringList{QStringLiteral("gold"), QStringLiteral("dragon"),
                                  QStringLiteral("guild")}));
    EXPECT_TRUE(Highlights(QStringLiteral("Bob: a DRAGON!"), QStringLiteral("Ann"), words));
    // Listed words also need whole-word matches, so "golden" does not match "gold". An empty own
    // name matches nothing by itself.
    EXPECT_FALSE(Highlights(QStringLiteral("Bob: golden"), QStringLiteral("Ann"), words));
    EXPECT_FALSE(Highlights(QStringLiteral("Bob: nothing"), QString(), words));
}

namespace {

using Ini = halvora::testing::IniMap;

} // namespace

// Names compare without case, so "bob" counts as already listed. Anything with a space, or 21
// characters long, is refused as not a name.
TEST(IgnoreList, MatchesLinesSpokenByAnIgnoredName) {
    IgnoreList list;
    EXPECT_EQ(list.add(QStringLiteral("Bob")), IgnoreList::Change::Done);
    EXPECT_EQ(list.add(QStringLiteral("bob")), IgnoreList::Change::Already);
    EXPECT_EQ(list.add(QStringLiteral("not a name")), IgnoreList::Change::NotAName);
    EXPECT_EQ(list.add(QString(21, QLatin1Char('a'))), IgnoreList::Change::NotAName);
    struct Case {
        const char* line;
        bool ignored;
    };
    // Only the speaker as SpeakerOf finds it is matched: "Bobby" is a different name, and a
    // mention later in the line does not count.
    for (const Case& c : {Case{"Bob: hi", true},
                          {"BOB: hi", true},
                          {"bob waves", true},
                          {"[All] Bob: hi", true},
                          {"Bob", true},
                          {"Bobby: hi", false},
                          {"Ann: Bob is nice", false},
                          {"You tell Bob: hi", false}})
        EXPECT_EQ(list.ignores(QString::fromLatin1(c.line)), c.ignored) << c.line;
    // Removal ignores case too, and a second removal reports the name as absent.
    EXPECT_EQ(list.remove(QStringLiteral("BOB")), IgnoreList::Change::Done);
    EXPECT_EQ(list.remove(QStringLiteral("Bob")), IgnoreList::Change::Absent);
    EXPECT_FALSE(list.ignores(QStringLiteral("Bob: hi")));
}

// Each add and remove writes through the writer at once, since the later loads read back without
// any explicit save. The section comes from the account name folded to lower case, so "Alice" and
// "alice" share one list. Removing Carl compacts the list to NAME1 and NAME2, COUNT becomes 2 and
// the old NAME3 is blanked. In section names, ']' and '=' are written as '%' plus four hex digits.
TEST(IgnoreList, KeptPerAccount) {
    Ini ini;
    IgnoreList alice;
    alice.load(ini.reader(), ini.writer(), QStringLiteral("Alice"));
    alice.add(QStringLiteral("Bob"));
    alice.add(QStringLiteral("Carl"));
    alice.add(QStringLiteral("Dora"));
    alice.remove(QStringLiteral("carl"));
    IgnoreList bert;
    bert.load(ini.reader(), ini.writer(), QStringLiteral("bert"));
    EXPECT_TRUE(bert.names().isEmpty());
    IgnoreList again;
    again.load(ini.reader(), ini.writer(), QStringLiteral("alice"));
    EXPECT_EQ(again.names(), (QStringList{QStringLiteral("Bob"), QStringLiteral("Dora")}));
    EXPECT_EQ(ini.values.value(QStringLiteral("IGNORE alice/COUNT")), QStringLiteral("2"));
    EXPECT_EQ(ini.values.value(QStringLiteral("IGNORE alice/NAME3")), QString()); // cleared
    // An account name that could break the file's sections is written escaped.
    EXPECT_EQ(IgnoreSectionFor(QStringLiteral("a]b=c")), QStringLiteral("IGNORE a%005db%003dc"));
}

// A COUNT far past the stored entries is tolerated. Entries with spaces are dropped, and a name
// repeated in another case keeps only its first spelling.
TEST(IgnoreList, AHandEditedListKeepsOnlyNames) {
    Ini ini;
    const QString s = IgnoreSectionFor(QStringLiteral("ann"));
    ini.values[s + QStringLiteral("/COUNT")] = QStringLiteral("99999");
    ini.values[s + QStringLiteral("/NAME1")] = QStringLiteral("Bob");
    ini.values[s + QStringLiteral("/NAME2")] = QStringLiteral("two words");
    ini.values[s + QStringLiteral("/NAME3")] = QStringLiteral("BOB");
    ini.values[s + QStringLiteral("/NAME4")] = QStringLiteral("Eve");
    IgnoreList list;
    list.load(ini.reader(), ini.writer(), QStringLiteral("ann"));
    EXPECT_EQ(list.names(), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve")}));
}
