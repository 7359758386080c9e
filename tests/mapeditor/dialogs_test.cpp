// The five dialogs: captions, initial values on every opening, what Ok stores, and the
// properties dialog refusing numbers that do not fit.
#include "editor_fixture.h"
#include "mapeditor/map_properties_dialog.h"
#include "support/open_box.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace halvora {
namespace {

using testing::EditorFixture;

// findChild searches all descendants by object name, and a null widget gives null. Press does not
// check its result, so a missing button ends the test with a crash rather than a failure.
template <typename T> T* Child(QWidget* w, const char* name) {
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
void Press(QWidget* w, const char* name) {
    Child<QAbstractButton>(w, name)->click();
}

// Items 1 and 7 are named before the editor opens. Item 1 is the one the Item and Key dialogs show
// by default. SetUp switches to the attributes panel, which holds the option buttons that open the
// dialogs.
struct Dialogs : ::testing::Test {
    EditorFixture f;
    void SetUp() override {
        f.state.ItemTable[1].Name.assign(std::string_view("Sword"));
        f.state.ItemTable[7].Name.assign(std::string_view("Key of Seven"));
        f.open();
        f.click("optAttribs");
    }
    // Returns null if the click did not leave a visible top-level widget with that name.
    QWidget* opened(const char* option, const char* dialog) {
        f.click(option);
        return EditorFixture::shown(dialog);
    }
};

// The map box refuses values that are out of range, zero, empty or not a number. The X and Y bars
// reach 15 and 11, the last tile column and row. The second opening shows the defaults again, and
// Cancel leaves the stored choice as it was.
TEST_F(Dialogs, WarpStartsAfreshEachTimeAndKeepsMapsInRange) {
    QWidget* d = opened("optWarp", "frmMapWarp");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Map Warp"));
    EXPECT_TRUE(d->isModal());
    auto* map = Child<QLineEdit>(d, "txtMap");
    EXPECT_EQ(map->text(), QStringLiteral("1"));
    EXPECT_EQ(Child<QScrollBar>(d, "scrlX")->maximum(), 15);
    EXPECT_EQ(Child<QScrollBar>(d, "scrlY")->maximum(), 11);
    for (const char* bad : {"2000", "0", "", "abc"}) {
        map->setText(QString::fromLatin1(bad));
        // Each refused text is put back to the last valid one, "1".
        EXPECT_EQ(map->text(), QStringLiteral("1")) << bad;
    }
    map->setText(QStringLiteral("25"));
    Child<QScrollBar>(d, "scrlX")->setValue(3);
    Child<QScrollBar>(d, "scrlY")->setValue(9);
    EXPECT_EQ(Child<QLabel>(d, "lblY")->text(), QStringLiteral("9"));
    Press(d, "cmdOk");
    const PendingArgs& p = f.editor->core().choices().pending;
    EXPECT_EQ(std::tie(p.WarpMap, p.WarpX, p.WarpY), std::make_tuple(25, 3, 9));

    d = opened("optWarp", "frmMapWarp");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Child<QLineEdit>(d, "txtMap")->text(), QStringLiteral("1"));
    EXPECT_EQ(Child<QScrollBar>(d, "scrlX")->value(), 0);
    EXPECT_EQ(Child<QLabel>(d, "lblX")->text(), QStringLiteral("0"));
    Child<QLineEdit>(d, "txtMap")->setText(QStringLiteral("8"));
    Press(d, "cmdCancel");
    EXPECT_EQ(p.WarpMap, 25); // Cancel keeps the first choice
}

// The item bar runs 1..255 and clamps 300 down to 255; the value bar runs 0..32767 and starts at
// 1. lblName follows the item table as the bar moves.
TEST_F(Dialogs, ItemShowsTheNumberAndNameOfTheChosenItem) {
    QWidget* d = opened("optItem", "frmMapItem");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Map Item"));
    auto* item = Child<QScrollBar>(d, "scrlItem");
    EXPECT_EQ(std::make_tuple(item->minimum(), item->maximum(), item->value()),
              std::make_tuple(1, 255, 1));
    EXPECT_EQ(Child<QLabel>(d, "lblName")->text(), QStringLiteral("Sword"));
    auto* value = Child<QScrollBar>(d, "scrlValue");
    EXPECT_EQ(std::make_tuple(value->minimum(), value->maximum(), value->value()),
              std::make_tuple(0, 32767, 1));
    item->setValue(7);
    EXPECT_EQ(Child<QLabel>(d, "lblItem")->text(), QStringLiteral("7"));
    EXPECT_EQ(Child<QLabel>(d, "lblName")->text(), QStringLiteral("Key of Seven"));
    item->setValue(300);
    EXPECT_EQ(item->value(), 255);
    value->setValue(40);
    EXPECT_EQ(Child<QLabel>(d, "lblValue")->text(), QStringLiteral("40"));
    Press(d, "cmdOk");
    const PendingArgs& p = f.editor->core().choices().pending;
    EXPECT_EQ(std::tie(p.ItemNum, p.ItemValue), std::make_tuple(255, 40));
}

TEST_F(Dialogs, KeyTakesTheKeyAwayByDefault) {
    // Opened twice: each opening shows the box checked and item 1, even though the previous Ok
    // stored 7 and unchecked. An unchecked box is stored as 0.
    for (int opening = 0; opening < 2; ++opening) {
        QWidget* d = opened("optKey", "frmMapKey");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Map Key"));
        auto* take = Child<QCheckBox>(d, "chkTake");
        EXPECT_TRUE(take->isChecked());
        EXPECT_EQ(take->text(), QStringLiteral("Take key away upon use"));
        EXPECT_EQ(Child<QLabel>(d, "lblItem")->text(), QStringLiteral("1"));
        EXPECT_EQ(Child<QLabel>(d, "lblName")->text(), QStringLiteral("Sword"));
        Child<QScrollBar>(d, "scrlItem")->setValue(7);
        take->setChecked(false);
        Press(d, "cmdOk");
    }
    const PendingArgs& p = f.editor->core().choices().pending;
    EXPECT_EQ(std::tie(p.KeyItem, p.KeyTake), std::make_tuple(7, 0));
}

// The X and Y bars reach the map's last tile, 15 and 11.
TEST_F(Dialogs, KeyOpenChoosesATileOfTheMap) {
    QWidget* d = opened("optKeyOpen", "frmKeyOpen");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Key Open"));
    EXPECT_EQ(Child<QLabel>(d, "lblX")->text(), QStringLiteral("0"));
    Child<QScrollBar>(d, "scrlX")->setValue(15);
    Child<QScrollBar>(d, "scrlY")->setValue(11);
    Press(d, "cmdOk");
    const PendingArgs& p = f.editor->core().choices().pending;
    EXPECT_EQ(std::tie(p.OpenX, p.OpenY), std::make_tuple(15, 11));
}

// The tables and header are set before Dialogs::SetUp opens the editor, so they are part of the
// map the editor opens with and what Cancel later restores.
struct Properties : Dialogs {
    QWidget* d = nullptr;
    void SetUp() override {
        f.state.ShopTable[4].Name.assign(std::string_view("Armoury"));
        f.state.NpcTable[12].Name.assign(std::string_view("Rat"));
        MapRecord& m = f.state.CurrentMap;
        m.Shop = 4;
        m.Up = 2;
        m.Moral = 1;
        m.Music = 3;
        m.Inside = 1;
        m.Npcs[2] = 12;
        Dialogs::SetUp();
        f.click("cmdProperties");
        d = EditorFixture::shown("frmMapProperties");
    }
    QLineEdit* box(const char* name) { return Child<QLineEdit>(d, name); }
};

// The shop list has 256 entries, with index 0 "No Shop" and the rest "n: name". Each of the five
// NPC lists has 1001 entries, and an unnamed one reads "1000: ". List i shows Npcs[i + 1], so
// Npcs[2] appears in cmbNpc1.
TEST_F(Properties, ShowsTheHeaderAndTheFullLists) {
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Map Properties"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("Meadow"));
    EXPECT_EQ(box("txtUp")->text(), QStringLiteral("2"));
    EXPECT_EQ(Child<QComboBox>(d, "cmbMoral")->currentText(), QStringLiteral("Safe Zone"));
    EXPECT_EQ(Child<QLabel>(d, "lblMusic")->text(), QStringLiteral("3"));
    EXPECT_TRUE(Child<QCheckBox>(d, "chkInside")->isChecked());
    auto* shop = Child<QComboBox>(d, "cmbShop");
    EXPECT_EQ(shop->count(), 256);
    EXPECT_EQ(shop->currentText(), QStringLiteral("4: Armoury"));
    EXPECT_EQ(shop->itemText(0), QStringLiteral("No Shop"));
    for (int i = 0; i < 5; ++i) {
        auto* npc = Child<QComboBox>(d, QStringLiteral("cmbNpc%1").arg(i).toLatin1().constData());
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->count(), 1001);
        EXPECT_EQ(npc->itemText(1000), QStringLiteral("1000: "));
        EXPECT_EQ(npc->currentText(),
                  i == 1 ? QStringLiteral("12: Rat") : QStringLiteral("No NPC"));
    }
}

// "12abc" is read as its leading number, 12. cmbNpc4 writes Npcs[5] and leaves Npcs[2] alone, and
// all the changes make one undo step.
TEST_F(Properties, OkStoresTheReadNumbersAsOneStep) {
    ASSERT_NE(d, nullptr);
    box("txtName")->setText(QStringLiteral("Dark Wood"));
    box("txtUp")->setText(QStringLiteral("12abc"));
    box("txtBootX")->setText(QStringLiteral("15"));
    Child<QComboBox>(d, "cmbShop")->setCurrentIndex(0);
    Child<QComboBox>(d, "cmbNpc4")->setCurrentIndex(1000);
    Child<QScrollBar>(d, "scrlMusic")->setValue(200);
    Press(d, "cmdOk");
    const MapRecord& m = f.state.CurrentMap;
    EXPECT_EQ(m.Name.trimmed(), QStringLiteral("Dark Wood"));
    EXPECT_EQ(m.Up, 12);
    EXPECT_EQ(m.BootX, 15);
    EXPECT_EQ(m.Shop, 0);
    EXPECT_EQ(m.Npcs[5], 1000);
    EXPECT_EQ(m.Npcs[2], 12);
    EXPECT_EQ(m.Music, 200);
    EXPECT_EQ(f.editor->core().undoStack().count(), 1);
    // A second opening shows what is now on the map.
    f.click("cmdProperties");
    QWidget* again = EditorFixture::shown("frmMapProperties");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Child<QLineEdit>(again, "txtUp")->text(), QStringLiteral("12"));
    Press(again, "cmdCancel");
    // Cancel in the editor puts the header back (keeping no draft of it).
    f.click("cmdCancel");
    ASSERT_NE(OpenBox(), nullptr);
    OpenBox()->button(QMessageBox::No)->click();
    EXPECT_EQ(f.state.CurrentMap.Up, 2);
    EXPECT_EQ(f.state.CurrentMap.Name.trimmed(), QStringLiteral("Meadow"));
    EXPECT_EQ(f.state.CurrentMap.Shop, 4);
}

// Each out-of-range number brings a message naming the field and its range. The map stays
// unchanged and the dialog stays open. The old text is then restored so only one field is ever
// wrong at a time.
TEST_F(Properties, NumbersThatDoNotFitAreRefusedAndTheDialogStays) {
    ASSERT_NE(d, nullptr);
    const struct {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtUp", "70000", "Up must be a number from -32768 to 32767."},
        {"txtBootX", "300", "Boot X must be a number from 0 to 255."},
        {"txtBootMap", "-40000", "Boot Map must be a number from -32768 to 32767."},
    };
    const MapRecord before = f.state.CurrentMap;
    for (const auto& c : cases) {
        const QString old = box(c.box)->text();
        box(c.box)->setText(QString::fromLatin1(c.text));
        Press(d, "cmdOk");
        QMessageBox* refusal = OpenBox();
        ASSERT_NE(refusal, nullptr) << c.box;
        EXPECT_EQ(refusal->text(), QString::fromLatin1(c.message));
        refusal->close();
        // Lets the closed box go before the next OpenBox looks for one.
        QApplication::processEvents();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(f.state.CurrentMap, before);
        box(c.box)->setText(old);
    }
    // QPointer becomes null if Ok deletes the dialog, so either a deleted or a hidden dialog
    // passes.
    QPointer<QWidget> guard(d);
    Press(d, "cmdOk");
    EXPECT_TRUE(!guard || !guard->isVisible());
}

} // namespace
} // namespace halvora
