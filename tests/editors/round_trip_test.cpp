// A list in, Enter on a row, the record in, a few controls changed, Ok: the exact bytes out.
#include "editor_fixture.h"

using namespace halvora;
using namespace halvora::testing;

namespace {

// Shop 2 "Smith": line 1 gives 10 of item 5 for 1 of item 7, the rest empty.
QByteArray SmithShop(const char* number = "2") {
    QByteArray m = MessageBytes({"editshop", number, "Smith", "Welcome", "Bye", "0"});
    const char* line1[] = {"5", "10", "7", "1"};
    for (const char* f : line1)
        m += QByteArray(f) + '\0';
    for (int i = 0; i < 28; ++i)
        m += QByteArray("0") + '\0';
    return m + '\xED';
}

QByteArray SavedSmith(const char* fixes, std::initializer_list<const char*> line3) {
    QByteArray m = MessageBytes({"SAVESHOP", "2", "Smith", "Welcome", "Bye", fixes, "5", "10", "7",
                                 "1", "0", "0", "0", "0"});
    for (const char* f : line3)
        m += QByteArray(f) + '\0';
    for (int i = 0; i < 20; ++i)
        m += QByteArray("0") + '\0';
    return m + '\xED';
}

} // namespace

TEST_F(EditorTest, ItemRoundTrip) {
    state.ItemTable[5].Name.assign(QStringLiteral("Old Sword"));
    serve({"itemeditor"});
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->isVisible());
    EXPECT_EQ(rows()->item(4)->text(), QStringLiteral("5: Old Sword"));
    EXPECT_EQ(picker()->focusWidget(), rows());
    // Four presses of Down from row 1 reach row 5, whose number is sent, and EditNumber is set as
    // soon as the request goes out.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(rows(), Qt::Key_Down);
    enter(picker());
    ASSERT_TRUE(sent(Framed({"EDITITEM", "5"})));
    EXPECT_EQ(state.EditNumber, 5);

    // Fields after the number are name, picture, kind, Arg1, Arg2, Arg3, unbreakable flag, bonus
    // stat and bonus amount. The save mirrors that order with durability 60, bonus 2 and amount 8.
    serve({"edititem", "5", "Old Sword", "7", "1", "40", "12", "0", "0", "1", "5"});
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(picker()->isVisible()); // stays open across edits
    EXPECT_EQ(editor()->focusWidget()->objectName(), QStringLiteral("txtName"));
    control<QLineEdit>(editor(), "txtName")->setText(QStringLiteral("Great Sword"));
    control<QScrollBar>(editor(), "scrlDurability")->setValue(60);
    control<QComboBox>(editor(), "cmbBonus")->setCurrentIndex(2);
    control<QLineEdit>(editor(), "txtAmm")->setText(QStringLiteral("8"));
    enter(editor());
    EXPECT_TRUE(
        sent(Framed({"SAVEITEM", "5", "Great Sword", "7", "1", "60", "12", "0", "0", "2", "8"})));
    waitClosed();
    EXPECT_EQ(state.ItemTable[5].Name.trimmed(), QStringLiteral("Great Sword"));
    EXPECT_EQ(rows()->item(4)->text(), QStringLiteral("5: Great Sword")); // the row follows
    // Back in the picker for the next record.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == picker(); }, 15000));
}

TEST_F(EditorTest, ItemUntouchedSendsBackWhatTheKindKeeps) {
    // A key keeps every field; an unchanged weapon sends its own values except Arg3.
    serve({"edititem", "9", "Gate Key", "3", "11", "4", "5", "6", "1", "2", "7"});
    ASSERT_NE(editor(), nullptr);
    enter(editor());
    EXPECT_TRUE(
        sent(Framed({"SAVEITEM", "9", "Gate Key", "3", "11", "4", "5", "6", "1", "2", "7"})));
    waitClosed();

    // The sword turned into a key: only name, picture and kind change.
    serve({"edititem", "4", "Sword", "7", "1", "40", "12", "0", "1", "1", "-250"});
    auto* type = control<QComboBox>(editor(), "cmbType");
    type->setCurrentIndex(ItemKey);
    // setCurrentIndex alone does not emit activated, so the test emits it to run the kind change
    // as a user pick would. The save then carries kind 11 and keeps every other field.
    emit type->activated(ItemKey);
    enter(editor());
    EXPECT_TRUE(
        sent(Framed({"SAVEITEM", "4", "Sword", "7", "11", "40", "12", "0", "1", "1", "-250"})));
}

TEST_F(EditorTest, NpcRoundTrip) {
    serve({"npceditor"});
    // With no arrow keys pressed the first row is picked.
    enter(picker()); // row 1
    ASSERT_TRUE(sent(Framed({"EDITNPC", "1"})));
    const std::initializer_list<QByteArray> wolf = {
        "editnpc", "1",  "Wolf", "Grr!", "14", "90", "3", "6",   "10", "3",
        "1",       "20", "4",    "2",    "30", "5",  "3", "40",  "6",  "4",
        "50",      "7",  "5",    "5",    "4",  "3",  "2", "120", "30"};
    serve(wolf);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(control<QComboBox>(editor(), "cmbBehavior")->currentText(),
              QStringLiteral("Shop keeper"));
    // Nothing changed: every one of the 27 fields goes back as it came.
    enter(editor());
    QByteArray back = Framed(wolf);
    // "editnpc" and "SAVENPC" have the same length, so replacing the first 7 bytes leaves the rest
    // of the message byte-identical.
    back.replace(0, 7, "SAVENPC");
    EXPECT_TRUE(sent(back));
    waitClosed();

    serve(wolf);
    control<QLineEdit>(editor(), "txtName")->setText(QStringLiteral("Grey Wolf"));
    // Expected changes: spawn "30s" is sent as 30, chance "25 times" as 25, and STR 9 goes to its
    // place in the stats.
    control<QScrollBar>(editor(), "scrlSTR")->setValue(9);
    control<QLineEdit>(editor(), "txtChance2")->setText(QStringLiteral("25 times"));
    control<QLineEdit>(editor(), "txtSpawnSecs")->setText(QStringLiteral("30s"));
    enter(editor());
    EXPECT_TRUE(
        sent(Framed({"SAVENPC", "1",  "Grey Wolf", "Grr!", "14", "30", "3", "6",   "10", "3",
                     "1",       "25", "4",         "2",    "30", "5",  "3", "40",  "6",  "4",
                     "50",      "7",  "5",         "9",    "4",  "3",  "2", "120", "30"})));
}

TEST_F(EditorTest, SpellRoundTrip) {
    // ResizeClassTable(2) leaves room for the three classes filled at indices 0 to 2.
    state.ResizeClassTable(2);
    for (int i = 0; i < 3; ++i)
        state.ClassTable[static_cast<std::size_t>(i)].Name.assign(
            QStringList{"Warrior", "Mage", "Rogue"}[i]);
    state.ItemTable[9].Name.assign(QStringLiteral("Apple"));
    serve({"spelleditor"});
    QTest::keyClick(rows(), Qt::Key_Down);
    QTest::keyClick(rows(), Qt::Key_Down);
    enter(picker());
    ASSERT_TRUE(sent(Framed({"EDITSPELL", "3"})));
    // Fields after the name are class, level, kind, Arg1, Arg2 and Arg3. Kind 6 with Arg1 9 opens
    // with the give-item frame titled after item 9.
    serve({"editspell", "3", "Gift", "0", "5", "6", "9", "250", "0"});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(control<QComboBox>(editor(), "cmbClassReq")->count(), 4);
    EXPECT_EQ(control<QGroupBox>(editor(), "fraGiveItem")->title(),
              QStringLiteral("Give Item Apple"));
    EXPECT_TRUE(control<QGroupBox>(editor(), "fraGiveItem")->isVisible());
    EXPECT_FALSE(control<QGroupBox>(editor(), "fraVitals")->isVisible());
    enter(editor());
    EXPECT_TRUE(sent(Framed({"SAVESPELL", "3", "Gift", "0", "5", "6", "9", "250", "0"})));
    waitClosed();

    // To "Add HP" for the third class: the amount stays in Arg2.
    serve({"editspell", "3", "Gift", "0", "5", "6", "9", "250", "0"});
    control<QComboBox>(editor(), "cmbClassReq")->setCurrentIndex(3);
    auto* type = control<QComboBox>(editor(), "cmbType");
    type->setCurrentIndex(SpellAddHP);
    emit type->activated(SpellAddHP);
    EXPECT_TRUE(control<QGroupBox>(editor(), "fraVitals")->isVisible());
    control<QScrollBar>(editor(), "scrlVitalMod")->setValue(15);
    enter(editor());
    // The class becomes 3, the kind becomes 0, the vital modifier 15 is written to Arg1, and the
    // amount 250 stays in Arg2.
    EXPECT_TRUE(sent(Framed({"SAVESPELL", "3", "Gift", "3", "5", "0", "15", "250", "0"})));
}

TEST_F(EditorTest, ShopRoundTrip) {
    state.ItemTable[5].Name.assign(QStringLiteral("Gold"));
    state.ItemTable[7].Name.assign(QStringLiteral("Sword"));
    state.ItemTable[8].Name.assign(QStringLiteral("Shield"));
    serve({"shopeditor"});
    // One press of Down picks row 2, which is shop 2.
    QTest::keyClick(rows(), Qt::Key_Down);
    enter(picker());
    ASSERT_TRUE(sent(Framed({"EDITSHOP", "2"})));
    serve(SmithShop());
    ASSERT_NE(editor(), nullptr);
    auto* lines = control<QListWidget>(editor(), "lstTradeItem");
    ASSERT_EQ(lines->count(), 8);
    EXPECT_EQ(lines->item(0)->text(), QStringLiteral("1: 10 Gold for 1 Sword"));
    EXPECT_EQ(lines->item(1)->text(), QStringLiteral("Empty Trade Slot"));
    EXPECT_EQ(control<QComboBox>(editor(), "cmbItemGive")->count(), 1001);
    enter(editor()); // nothing changed
    EXPECT_TRUE(sent(SavedSmith("0", {"0", "0", "0", "0"})));
    waitClosed();

    serve(SmithShop());
    lines = control<QListWidget>(editor(), "lstTradeItem");
    lines->setCurrentRow(2);
    control<QComboBox>(editor(), "cmbItemGive")->setCurrentIndex(5);
    control<QLineEdit>(editor(), "txtItemGiveValue")->setText(QStringLiteral("50"));
    control<QComboBox>(editor(), "cmbItemGet")->setCurrentIndex(8);
    control<QPushButton>(editor(), "cmdUpdate")->click();
    EXPECT_EQ(lines->item(2)->text(), QStringLiteral("3: 50 Gold for 1 Shield"));
    EXPECT_EQ(lines->currentRow(), 0); // back to the first row
    control<QCheckBox>(editor(), "chkFixesItems")->setChecked(true);
    control<QPushButton>(editor(), "cmdOk")->click();
    EXPECT_TRUE(sent(SavedSmith("1", {"5", "50", "8", "1"})));
}

// Update writes into state.ShopTable straight away, so the test compares against a snapshot taken
// on opening. Escape must restore that snapshot and send nothing.
TEST_F(EditorTest, ShopCancelAfterUpdatePutsTheRecordBack) {
    state.ItemTable[5].Name.assign(QStringLiteral("Gold"));
    serve(SmithShop());
    const ShopRecord opened = state.ShopTable[2];
    control<QComboBox>(editor(), "cmbItemGive")->setCurrentIndex(0); // "None"
    control<QPushButton>(editor(), "cmdUpdate")->click();            // line 1
    auto* lines = control<QListWidget>(editor(), "lstTradeItem");
    EXPECT_EQ(lines->item(0)->text(), QStringLiteral("Empty Trade Slot"));
    EXPECT_NE(state.ShopTable[2], opened);
    QTest::keyClick(editor()->focusWidget(), Qt::Key_Escape);
    waitClosed();
    EXPECT_EQ(state.ShopTable[2], opened);
    EXPECT_TRUE(sent(QByteArray()));
}

TEST_F(EditorTest, OneEditAfterTwoListsSendsOnlyTheLatestListsRequest) {
    // Two lists arrive without Done in between. Picking a row must send only the NPC request.
    serve({"itemeditor"});
    serve({"npceditor"});
    enter(picker());
    EXPECT_TRUE(sent(Framed({"EDITNPC", "1"})));
    serve({"mapreport"});
    // A map report relabels the button "Warp" and picking row 2 sends REPORTMAP. A later item list
    // sets the label back to "Edit".
    EXPECT_EQ(control<QPushButton>(picker(), "cmdOk")->text(), QStringLiteral("Warp"));
    QTest::keyClick(rows(), Qt::Key_Down);
    enter(picker());
    EXPECT_TRUE(sent(Framed({"REPORTMAP", "2"})));
    serve({"itemeditor"});
    EXPECT_EQ(control<QPushButton>(picker(), "cmdOk")->text(), QStringLiteral("Edit"));
    // Done (Esc) clears every mode and closes the picker.
    QTest::keyClick(rows(), Qt::Key_Escape);
    EXPECT_FALSE(state.IndexModeItems || state.IndexModeNpcs || state.IndexModeShops ||
                 state.IndexModeSpells || state.IndexModeMapReport);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker() == nullptr; }, 15000));
}

// What the server sent outside a bar's range goes back as it came while the bar is left alone;
// a bar that is moved keeps to its range.
TEST_F(EditorTest, ValuesOutsideTheBarsRangesAreKeptThroughOk) {
    struct Case {
        const char* what;
        std::vector<QByteArray> record; // the message in; its name turned to upper case goes out
        QByteArray saveName;
        const char* bar;
        const char* label;
        const char* shown;
    };
    // Each record carries one value beyond its bar's range: drop item 300, spell item 300 or
    // picture 600. Each save name has the same length as its message name, so replace() keeps the
    // rest of the bytes intact.
    const std::vector<Case> cases = {
        {"an NPC's drop item",
         {"editnpc", "1",  "Wolf", "Grr!", "14", "90", "3", "6",   "10", "300",
          "1",       "20", "4",    "2",    "30", "5",  "3", "40",  "6",  "4",
          "50",      "7",  "5",    "5",    "4",  "3",  "2", "120", "30"},
         "SAVENPC",
         "scrlNum",
         "lblNum",
         "300"},
        {"a spell's item",
         {"editspell", "3", "Gift", "0", "5", "6", "300", "250", "0"},
         "SAVESPELL",
         "scrlItemNum",
         "lblItemNum",
         "300"},
        {"an item's picture",
         {"edititem", "4", "Sword", "600", "1", "300", "12", "0", "1", "1", "3"},
         "SAVEITEM",
         "scrlPic",
         "lblPic",
         "600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray in;
        for (const QByteArray& f : c.record)
            in += f + '\0';
        in += '\xED';
        QByteArray out = in;
        out.replace(0, c.record[0].size(), c.saveName);
        serve(in);
        ASSERT_NE(editor(), nullptr);
        // The label shows the out-of-range value as it came, and an untouched Ok sends it back
        // unchanged.
        EXPECT_EQ(control<QLabel>(editor(), c.label)->text(), QLatin1String(c.shown));
        enter(editor());
        EXPECT_TRUE(sent(out));
        waitClosed();

        serve(in);
        auto* bar = control<QScrollBar>(editor(), c.bar);
        // Moving the bar to one below its maximum puts an in-range value in place of the server's.
        // The label follows it, and the saved bytes no longer match the original.
        bar->setValue(bar->maximum() - 1);
        EXPECT_EQ(control<QLabel>(editor(), c.label)->text(), QString::number(bar->maximum() - 1));
        control<QPushButton>(editor(), "cmdOk")->click();
        waitClosed();
        EXPECT_FALSE(sent(out)); // the moved value went out instead
    }
}

// Enter in a value box does what Update does; the shop stays open and nothing is sent.
TEST_F(EditorTest, EnterInAShopValueBoxAppliesTheLine) {
    state.ItemTable[5].Name.assign(QStringLiteral("Gold"));
    state.ItemTable[8].Name.assign(QStringLiteral("Shield"));
    serve(SmithShop());
    ASSERT_NE(editor(), nullptr);
    auto* lines = control<QListWidget>(editor(), "lstTradeItem");
    lines->setCurrentRow(2);
    control<QComboBox>(editor(), "cmbItemGive")->setCurrentIndex(5);
    control<QComboBox>(editor(), "cmbItemGet")->setCurrentIndex(8);
    for (const char* box : {"txtItemGiveValue", "txtItemGetValue"}) {
        SCOPED_TRACE(box);
        // Return in each box applies the line. Row 2 is picked again after each press because
        // applying moves the selection back to row 0, as in ShopRoundTrip.
        auto* value = control<QLineEdit>(editor(), box);
        value->setFocus();
        value->setText(QStringLiteral("7"));
        QTest::keyClick(value, Qt::Key_Return);
        EXPECT_TRUE(editor() != nullptr && editor()->isVisible());
        lines->setCurrentRow(2);
    }
    // Both amounts end at 7, one from each box, and nothing was sent to the server.
    EXPECT_EQ(lines->item(2)->text(), QStringLiteral("3: 7 Gold for 7 Shield"));
    EXPECT_TRUE(sent(QByteArray()));
}

// A number box whose text is not a number is refused with the message naming it.
TEST_F(EditorTest, ANonNumberInANpcNumberBoxIsRefused) {
    serve({"editnpc", "1",  "Wolf", "Grr!", "14", "90", "3", "6",   "10", "3",
           "1",       "20", "4",    "2",    "30", "5",  "3", "40",  "6",  "4",
           "50",      "7",  "5",    "5",    "4",  "3",  "2", "120", "30"});
    const NpcRecord before = state.NpcTable[1];
    // After "abc" is typed, Ok shows a box naming the spawn rate field. Once it is closed, nothing
    // has been sent, the record is unchanged, and the editor stays open with focus on that box.
    control<QLineEdit>(editor(), "txtSpawnSecs")->setText(QStringLiteral("abc"));
    control<QPushButton>(editor(), "cmdOk")->click();
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Spawn Rate (in seconds) must be a number")))
        << box->text().toStdString();
    box->done(0);
    EXPECT_TRUE(sent(QByteArray()));
    EXPECT_EQ(state.NpcTable[1], before);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->focusWidget()->objectName(), QStringLiteral("txtSpawnSecs"));
}
