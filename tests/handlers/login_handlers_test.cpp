/*
 * Tests the login handlers by feeding messages through a Dispatcher and checking the client state
 * and a recording UI. Each test's fixture ties RegisterLoginHandlers to a ClientState and a
 * RecordingLoginUi, which logs every UI call as a tagged string in order. handle() turns a
 * '|'-separated string into a NUL-separated message. The tests cover alerts, the character list,
 * the local player slot, the class table and its replacement, and entering the game. They also
 * check that malformed input leaves the state and the UI unchanged.
 */
#include "data/client_state.h"
#include "net/dispatcher.h"
#include "net/login_handlers.h"
#include <gtest/gtest.h>

using namespace halvora;

namespace {

// Because the calls are logged in order as tagged strings, one vector comparison checks both which
// UI calls happened and their sequence.
struct RecordingLoginUi : LoginUi {
    std::vector<QString> calls;
    QStringList lastLines;
    void showAlert(const QString& text) override { calls.push_back("alert:" + text); }
    void showCharacterList(const QStringList& lines) override {
        calls.push_back(QStringLiteral("chars"));
        lastLines = lines;
    }
    void showEnteringGame(const QString& status) override { calls.push_back("status:" + status); }
    void showNewCharacter(const QStringList& names) override {
        calls.push_back("newchar:" + names.join(QLatin1Char('|')));
    }
    void enterWorld() override { calls.push_back(QStringLiteral("enterWorld")); }
};

// Builds "name\0field\0...\0" from fields given as one string with '|' between them.
QByteArray Msg(const QByteArray& fieldsWithBars) {
    // For example, "loginok|12" becomes "loginok\0" followed by "12\0". The final NUL ends the
    // last field.
    QByteArray m = fieldsWithBars;
    m.replace('|', '\0');
    return m + '\0';
}

class LoginHandlers : public ::testing::Test {
protected:
    // Registration runs in the constructor body, after all members have been built.
    LoginHandlers() { RegisterLoginHandlers(dispatcher, state, ui); }
    void handle(const QByteArray& fields) { dispatcher.handleMessage(Msg(fields)); }

    ClientState state;
    Dispatcher dispatcher;
    RecordingLoginUi ui;
};

// Top index 1 means two classes, each with ten fields: name, HP, MP, SP, Str, Def, Speed, Magi,
// male sprite and female sprite. "Warrior " keeps a trailing space.
const QByteArray TwoClasses = "newcharclasses|1|"
                              "Warrior |120|10|60|9|8|5|2|1|2|"
                              "Mage|70|90|40|3|4|6|11|3|7";

} // namespace

TEST_F(LoginHandlers, AlertShowsTheTextInAnyCaseOfTheName) {
    handle("ALERTMSG|The server is full.");
    // A space inside the name stops it from matching, so only one alert is shown.
    handle("alert msg|ignored");
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0], "alert:The server is full.");
}

TEST_F(LoginHandlers, AllCharsBuildsOneLinePerSlotWithNamesExactlyAsReceived) {
    // Each slot is name, class and level. The all-space name becomes a free slot whatever its
    // other fields hold. "Ann " keeps its space, which gives the double space.
    handle("allchars|Bob|Warrior|5|   |x|0|Ann |Mage|12");
    ASSERT_EQ(ui.calls, std::vector<QString>{"chars"});
    EXPECT_EQ(ui.lastLines, (QStringList{"Bob a level 5 Warrior", "Free Character Slot",
                                         "Ann  a level 12 Mage"}));
}

TEST_F(LoginHandlers, AllCharsWithABadLevelOrAMissingEntryChangesNothing) {
    // 99999999999 is not a valid level, and the second message carries only two whole entries.
    // Neither reaches the UI.
    handle("allchars|Bob|Warrior|5|Cid|Rogue|99999999999|Ann|Mage|12");
    handle("allchars|Bob|Warrior|5|Cid|Rogue|3");
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(LoginHandlers, LoginOkMakesTheSlotTheLocalPlayer) {
    handle("loginok|12");
    EXPECT_EQ(state.LocalPlayer, 12);
    EXPECT_EQ(ui.calls, std::vector<QString>{"status:Receiving game data..."});
}

TEST_F(LoginHandlers, NewCharClassesFillsTheClassTableAndOpensCreation) {
    // Both classes are stored, and the creation screen receives the names with their spaces
    // trimmed.
    handle(TwoClasses);
    ASSERT_EQ(state.ClassTable.size(), 2u);
    EXPECT_EQ(state.ClassTopIndex, 1);
    const ClassRecord& mage = state.ClassTable[1];
    EXPECT_EQ(mage.Name.trimmed(), "Mage");
    EXPECT_EQ(mage.HP, 70);
    EXPECT_EQ(mage.MP, 90);
    EXPECT_EQ(mage.SP, 40);
    EXPECT_EQ(mage.Str, 3);
    EXPECT_EQ(mage.Def, 4);
    EXPECT_EQ(mage.Speed, 6);
    EXPECT_EQ(mage.Magi, 11);
    EXPECT_EQ(mage.MaleSprite, 3);
    EXPECT_EQ(mage.FemaleSprite, 7);
    EXPECT_EQ(ui.calls, std::vector<QString>{"newchar:Warrior|Mage"}); // names trimmed
}

TEST_F(LoginHandlers, ClassesDataAfterNewCharClassesLeavesEverySpriteAtZero) {
    handle(TwoClasses);
    // Each "classesdata" entry has eight fields and no sprites, and it replaces the whole table.
    // The sprites from the earlier "newcharclasses" message do not survive.
    handle("classesdata|1|Knight|1|2|3|4|5|6|7|Mage|70|90|40|3|4|6|11");
    ASSERT_EQ(state.ClassTable.size(), 2u);
    EXPECT_EQ(state.ClassTable[0].Name.trimmed(), "Knight");
    EXPECT_EQ(state.ClassTable[0].Magi, 7);
    for (const ClassRecord& c : state.ClassTable) {
        EXPECT_EQ(c.MaleSprite, 0);
        EXPECT_EQ(c.FemaleSprite, 0);
    }
    // The single call is the earlier creation screen.
    EXPECT_EQ(ui.calls.size(), 1u); // no screen for "classesdata"
}

TEST_F(LoginHandlers, TopIndex255GivesTwoHundredFiftySixClasses) {
    QByteArray m = "classesdata|255";
    // Entries 0 to 255, so the top index 255 gives 256 classes.
    for (int i = 0; i <= 255; ++i)
        m += "|C" + QByteArray::number(i) + "|1|2|3|4|5|6|7";
    handle(m);
    ASSERT_EQ(state.ClassTable.size(), 256u);
    EXPECT_EQ(state.ClassTable[255].Name.trimmed(), "C255");
}

TEST_F(LoginHandlers, AShortOrOutOfRangeClassListLeavesTheOldTableWhole) {
    handle(TwoClasses);
    const auto before = state.ClassTable;
    handle("newcharclasses|1|Warrior|120|10|60|9|8|5|2|1|2|Mage|70");   // class 1 cut short
    handle("classesdata|0|Knight|1|2|3|300|5|6|7");                     // 300 is no u8
    handle("newcharclasses|2|A|1|1|1|1|1|1|1|1|1|B|1|1|1|1|1|1|1|1|1"); // top says 3 classes
    // All three messages are rejected whole, so neither the table nor the top index changes, and
    // no UI call is added.
    EXPECT_EQ(state.ClassTable, before);
    EXPECT_EQ(state.ClassTopIndex, 1);
    EXPECT_EQ(ui.calls.size(), 1u);
}

TEST_F(LoginHandlers, InGameStartsTheGameOnceWhateverItsFields) {
    handle("ingame|extra|fields");
    EXPECT_TRUE(state.GameActive);
    // The second "ingame" adds no call, since exactly one enterWorld is logged.
    handle("ingame");
    EXPECT_EQ(ui.calls, std::vector<QString>{"enterWorld"});
}
