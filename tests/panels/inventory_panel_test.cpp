// The inventory panel on the game window: the grid, the selection, Use and Drop, the
// equipment view and the drop-amount dialog.
#include "net/requests.h"
#include "panels/dialogs.h"
#include "panels/inventory_grid.h"
#include "panels/inventory_panel.h"
#include "panels/spells_stats_panels.h"
#include "panels_fixture.h"
#include <QLabel>
#include <QListWidget>

namespace halvora::testing {
namespace {

// Fixture that defines a Potion (picture 2), a Sword (picture 3) and Gold (currency, picture 5),
// puts the Potion in slot 1 and the Sword in slot 50, enters the game and opens the inventory
// panel.
class Inventory : public PanelsTest {
protected:
    Inventory() {
        Item(3, "Potion", ItemPotionAddHP, 2);
        Item(4, "Sword", ItemWeapon, 3);
        Item(5, "Gold", ItemCurrency, 5);
        Hold(1, 3);
        Hold(50, 4);
        Enter();
        click(&window(), "picInventory");
    }
    InventoryPanel& panel() { return panels->inventory(); }
    InventoryGrid& grid() { return panel().grid(); }
    // Cells are numbered from 0, so cell k holds slot k + 1; twice sends a double click instead of
    // a single one.
    void clickCell(int k, bool twice = false) {
        if (twice)
            QTest::mouseDClick(&grid(), Qt::LeftButton, {}, grid().cellRect(k).center());
        else
            QTest::mouseClick(&grid(), Qt::LeftButton, {}, grid().cellRect(k).center());
    }
    QString described() { return find<QLabel>(&panel(), "IName")->text(); }
    // Samples the centre of cell k on the grid's surface, with five 32-pixel cells per row: cell
    // 49 is column 4, row 9, read at (144, 304).
    QRgb cellPixel(int k) { return grid().surface().pixel((k % 5) * 32 + 16, (k / 5) * 32 + 16); }
};

TEST_F(Inventory, OpensWithItsRowsAndTheGridTimer) {
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().list().count(), 50);
    EXPECT_EQ(panel().list().item(0)->text(), "1: Potion");
    // Each of the 50 slots has a row; slots are numbered from 1, and empty ones show a
    // placeholder.
    EXPECT_EQ(panel().list().item(1)->text(), "<free inventory slot>");
    EXPECT_EQ(panel().list().item(49)->text(), "50: Sword");
    EXPECT_EQ(panel().list().currentRow(), 0);
    EXPECT_EQ(described(), "Potion");
    // The grid is redrawn by a 250 ms timer that runs while the panel is open.
    EXPECT_EQ(panel().visInvTimer().interval(), 250);
    EXPECT_TRUE(panel().visInvTimer().isActive());
    click(&panel(), "lblCancel");
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(Inventory, UseAndDropActOnCell49EvenAfterAnUpdate) {
    clickCell(49);
    EXPECT_EQ(panel().list().currentRow(), 49);
    EXPECT_EQ(described(), "Sword");
    // A pick-up lands in slot 2 and rebuilds the list: the selection stays on slot 50.
    Send({"playerinvupdate", "2", "5", "120", "0"});
    // A currency row shows the amount in brackets.
    EXPECT_EQ(panel().list().item(1)->text(), "2: Gold (120)");
    // Rebuilding the list keeps the selected row, so the later requests still name slot 50.
    EXPECT_EQ(panel().list().currentRow(), 49);
    click(&panel(), "lblUseItem");
    QTest::keyClick(&window(), Qt::Key_F3);
    click(&panel(), "lblDropItem");
    // Use, F3 and Drop all act on slot 50; a weapon is dropped with amount 0 and without the
    // amount dialog.
    EXPECT_EQ(requests(), (std::vector<QByteArray>{req::UseItem(50), req::UseItem(50),
                                                   req::MapDropItem(50, 0)}));
    // F5 drops too; a double click uses the cell clicked.
    sent.clear();
    QTest::keyClick(&window(), Qt::Key_F5);
    clickCell(0, true);
    // F5 is Drop; the double click on cell 0 both selects and uses slot 1.
    EXPECT_EQ(requests(), (std::vector<QByteArray>{req::MapDropItem(50, 0), req::UseItem(1)}));
    // With the panel hidden F3 and F5 do nothing.
    sent.clear();
    click(&panel(), "lblCancel");
    QTest::keyClick(&window(), Qt::Key_F3);
    QTest::keyClick(&window(), Qt::Key_F5);
    // F3 and F5 act only while the panel is visible.
    EXPECT_TRUE(requests().empty());
}

TEST_F(Inventory, OnlyTheLeftButtonChoosesAndUses) {
    clickCell(49);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(&grid(), button, {}, grid().cellRect(0).center());
        QTest::mouseDClick(&grid(), button, {}, grid().cellRect(0).center());
    }
    // Right and middle clicks, single or double, leave the selection on slot 50 and send nothing.
    EXPECT_EQ(panel().list().currentRow(), 49);
    EXPECT_EQ(described(), "Sword");
    EXPECT_TRUE(requests().empty());
}

TEST_F(Inventory, TheGridDrawsPicturesAndClearsEmptiedSlots) {
    grid().redraw();
    // Cells show the colour of the item's picture; an empty cell stays black.
    EXPECT_EQ(cellPixel(0), ItemColor(2));
    EXPECT_EQ(cellPixel(49), ItemColor(3));
    EXPECT_EQ(cellPixel(1), qRgb(0, 0, 0));
    // The potion is drunk: the next tick clears its cell.
    Send({"playerinvupdate", "1", "0", "0", "0"});
    grid().redraw();
    EXPECT_EQ(cellPixel(0), qRgb(0, 0, 0));
    // shownPicture reports -1 for a cell with nothing drawn.
    EXPECT_EQ(grid().shownPicture(0), -1);
    // Dropping clears the dropped cell at once, before the server answers.
    clickCell(49);
    click(&panel(), "lblDropItem");
    // No redraw is called here, yet the dropped cell is already black.
    EXPECT_EQ(cellPixel(49), qRgb(0, 0, 0));
    // A picture beyond the sheet is not drawn.
    Item(4, "Sword", ItemWeapon, 1000);
    grid().redraw();
    // Picture 1000 is past the sheet, so the cell keeps no picture.
    EXPECT_EQ(grid().shownPicture(49), -1);
}

TEST_F(Inventory, EquipmentViewAndTheSelectedSlotsDescription) {
    // The second field names slot 50, so the Sword counts as the weapon and its row gets "(worn)".
    Send({"playerworneq", "0", "50", "0", "0", "0", "0", "0", "0", "0", "0"});
    EXPECT_EQ(panel().list().item(49)->text(), "50: Sword (worn)");
    auto* helmet = find<QLabel>(&panel(), "HelmetImage");
    auto* weapon = find<QLabel>(&panel(), "WeaponImage");
    EXPECT_FALSE(helmet->isVisible());
    // Label6 toggles the equipment view, which holds the helmet and weapon images and the Leggings
    // caption.
    click(&panel(), "Label6");
    EXPECT_TRUE(helmet->isVisible());
    EXPECT_TRUE(find<QLabel>(&panel(), "Label23")->isVisible());
    EXPECT_EQ(find<QLabel>(&panel(), "Label23")->text(), "Leggings");
    // Only the worn slot's image is filled, with its item's picture.
    EXPECT_TRUE(helmet->pixmap().isNull());
    ASSERT_FALSE(weapon->pixmap().isNull());
    EXPECT_EQ(weapon->pixmap().toImage().pixel(16, 16), ItemColor(3));

    clickCell(49);
    EXPECT_EQ(described(), "Sword (worn)");
    // The server's answer rebuilds the list and redraws the equipment view with it,
    // describing the selected slot, not slot 1.
    Send({"playerworneq", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    // Clearing the worn weapon rebuilds the list and the view together, and the description
    // follows the selected slot 50 instead of slot 1.
    EXPECT_TRUE(weapon->pixmap().isNull());
    EXPECT_EQ(described(), "Sword");
    // 50 in the third field moves the Sword to the helmet image.
    Send({"playerworneq", "0", "0", "50", "0", "0", "0", "0", "0", "0", "0"});
    EXPECT_FALSE(helmet->pixmap().isNull());
    EXPECT_TRUE(weapon->pixmap().isNull());
    click(&panel(), "Label6");
    EXPECT_FALSE(helmet->isVisible());
}

TEST_F(Inventory, TheDropDialogRemembersItsSlotAndClampsTheAmount) {
    Hold(3, 5, 250);
    // Hold changes the state directly, so the list is rebuilt by hand before selecting cell 2,
    // which is slot 3.
    panel().UpdateInventoryList();
    clickCell(2);
    click(&panel(), "lblDropItem");
    DropDialog* drop = panels->dropDialog();
    ASSERT_NE(drop, nullptr);
    // Dropping currency opens the amount dialog first; nothing is sent until Ok.
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(drop->windowTitle(), "Drop Item");
    EXPECT_EQ(drop->windowModality(), Qt::ApplicationModal);
    auto* amount = find<QLabel>(drop, "lblAmmount");
    EXPECT_EQ(find<QLabel>(drop, "lblName")->text(), "Gold");
    // The amount starts at 1 and is shown as amount/held.
    EXPECT_EQ(amount->text(), "1/250");
    click(drop, "cmdPlus1000");
    EXPECT_EQ(amount->text(), "250/250");
    click(drop, "cmdMinus1000");
    // Steps are clamped between 1 and the held amount: +1000 stops at 250 and -1000 returns to 1.
    // The next steps give 1 + 10 + 1 - 1 + 100 = 111.
    EXPECT_EQ(amount->text(), "1/250");
    click(drop, "cmdPlus10");
    click(drop, "cmdPlus1");
    click(drop, "cmdMinus1");
    click(drop, "cmdPlus100");
    EXPECT_EQ(amount->text(), "111/250");
    // Another cell is selected and an update arrives while the dialog is open.
    panel().selectCell(0);
    Send({"playerinvupdate", "2", "4", "0", "0"});
    // The dialog keeps the slot it was opened for, so the new selection and the update to slot 2
    // do not change what is dropped.
    click(drop, "cmdOk");
    EXPECT_EQ(requests(), std::vector<QByteArray>{req::MapDropItem(3, 111)});
    QTest::qWait(0);
    EXPECT_EQ(panels->dropDialog(), nullptr);
}

TEST_F(Inventory, TheDropDialogCountsWhatIsHeldNow) {
    Hold(3, 5, 250);
    panel().UpdateInventoryList();
    clickCell(2);
    click(&panel(), "lblDropItem");
    DropDialog* drop = panels->dropDialog();
    ASSERT_NE(drop, nullptr);
    auto* amount = find<QLabel>(drop, "lblAmmount");
    click(drop, "cmdPlus100");
    EXPECT_EQ(amount->text(), "101/250");
    // Part of the gold is spent while the dialog is open: the label and the clamp follow.
    Send({"playerinvupdate", "3", "5", "40", "0"});
    // An update to 40 drops the held amount below 101, so both the amount and the limit become 40.
    EXPECT_EQ(amount->text(), "40/40");
    Send({"playerinvupdate", "3", "5", "90", "0"});
    // A rise to 90 leaves the amount at 40 and only raises the limit.
    EXPECT_EQ(amount->text(), "40/90");
    click(drop, "cmdPlus1000");
    EXPECT_EQ(amount->text(), "90/90");
    // Changed behind the dialog's back: Ok still asks for no more than is held.
    Hold(3, 5, 60);
    click(drop, "cmdOk");
    // The held amount is read again on Ok, so the request is clamped to 60 though the label showed
    // 90.
    EXPECT_EQ(requests(), std::vector<QByteArray>{req::MapDropItem(3, 60)});
}

TEST_F(Inventory, ChatCommandOpensTheStatistics) {
    StatsPanel& stats = panels->stats();
    stats.hide();
    for (const char c : QByteArray("/stats"))
        QTest::keyClick(&window(), c);
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_TRUE(stats.isVisible());
    // At least one getstats request goes out when the panel is opened this way.
    EXPECT_GE(count(req::GetStats()), 1);
}

TEST_F(Inventory, TheDropDialogWithNothingHeldAndFromTheKeyboard) {
    Hold(3, 5, 0);
    clickCell(2);
    QTest::keyClick(&window(), Qt::Key_F5);
    DropDialog* drop = panels->dropDialog();
    ASSERT_NE(drop, nullptr);
    // With nothing held the amount still starts at 1, above the limit of 0.
    EXPECT_EQ(find<QLabel>(drop, "lblAmmount")->text(), "1/0");
    EXPECT_EQ(drop->focusWidget(), find(drop, "cmdOk"));
    // Up raises by one (clamped), Enter is Ok.
    Hold(3, 5, 7);
    QTest::keyClick(drop->focusWidget(), Qt::Key_Up);
    QTest::keyClick(drop->focusWidget(), Qt::Key_Up);
    // Each Up adds one, clamped to the 7 held at the time: 1 + 1 + 1 = 3.
    EXPECT_EQ(find<QLabel>(drop, "lblAmmount")->text(), "3/7");
    QTest::keyClick(drop->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(requests(), std::vector<QByteArray>{req::MapDropItem(3, 3)});
    // Esc is Cancel.
    sent.clear();
    QTest::keyClick(&window(), Qt::Key_F5);
    ASSERT_NE(panels->dropDialog(), nullptr);
    QTest::keyClick(panels->dropDialog(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(panels->dropDialog(), nullptr);
    // Escape closes the dialog without sending anything.
    EXPECT_TRUE(requests().empty());
}

TEST_F(Inventory, ChatCommandOpensTheInventory) {
    click(&panel(), "lblCancel");
    for (const char c : QByteArray("/inv"))
        QTest::keyClick(&window(), c);
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_TRUE(panel().isVisible());
}

} // namespace
} // namespace halvora::testing
