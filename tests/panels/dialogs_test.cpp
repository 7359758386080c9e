// Spells and statistics panels, training, trade and repair, the admin panel, and dialogs that
// are modal for the whole program without blocking.
#include "net/requests.h"
#include "panels/admin_panel.h"
#include "panels/dialogs.h"
#include "panels/inventory_panel.h"
#include "panels/spells_stats_panels.h"
#include "panels_fixture.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QWindow>

namespace halvora::testing {
namespace {

// Fixture that names shop 2 "Smith", defines items 5 Gold, 7 Sword and 8 Axe, puts the Sword in
// inventory slot 4 and names spell 3 "Fireball" before entering the game, so trade rows, repair
// lists and spell rows have readable text.
class Dialogs : public PanelsTest {
protected:
    Dialogs() {
        state.ShopTable[2].Name.assign(std::string_view("Smith"));
        Item(5, "Gold", ItemCurrency, 5);
        Item(7, "Sword", ItemWeapon, 3);
        Item(8, "Axe", ItemWeapon, 4);
        Hold(4, 7);
        state.SpellTable[3].Name.assign(std::string_view("Fireball"));
        Enter();
    }
    // Returns the last line of the chat box, where the panels write their refusals and notices.
    QString lastChat() {
        const QString all = window().chatBox().toPlainText();
        return all.section(QLatin1Char('\n'), -1);
    }
};

TEST_F(Dialogs, SpellsAndStatisticsButtonsHideEachOthersPanel) {
    SpellsPanel& spells = panels->spells();
    StatsPanel& stats = panels->stats();
    click(&window(), "picStats");
    EXPECT_TRUE(stats.isVisible());
    click(&window(), "picStats");
    EXPECT_FALSE(stats.isVisible());
    click(&window(), "picStats");
    // Each click asks for the statistics, yet requests() stays empty while count() finds three
    // getstats messages, so requests() leaves those messages out.
    EXPECT_EQ(requests(), std::vector<QByteArray>{});
    EXPECT_EQ(count(req::GetStats()), 3);

    click(&window(), "picSpells");
    EXPECT_FALSE(stats.isVisible());
    // The stats panel is hidden at once, but the spells panel waits for the server's list before
    // it shows.
    EXPECT_FALSE(spells.isVisible()); // until the list arrives
    EXPECT_EQ(requests(), std::vector<QByteArray>{req::Spells()});
    // Slot 1 empty, slot 2 holding spell 3, then 18 more empty slots for 3 to 20: twenty entries
    // in all, each a zero-separated field.
    QByteArray list = MessageBytes({"spells", "0", "3"});
    for (int i = 3; i <= 20; ++i)
        list += QByteArray("0") + '\0';
    dispatcher.handleMessage(list);
    EXPECT_TRUE(spells.isVisible());
    // Rows are numbered from 1 and show the spell's name, so slot 2 with spell 3 reads "2:
    // Fireball"; the selection starts on row 0.
    EXPECT_EQ(spells.list().item(1)->text(), "2: Fireball");
    EXPECT_EQ(spells.list().currentRow(), 0);
    click(&window(), "picStats");
    EXPECT_FALSE(spells.isVisible());
    EXPECT_TRUE(stats.isVisible());
}

TEST_F(Dialogs, PicrstatsWritesTheLabelsShownOrNot) {
    // Eight fields fill eight labels in order; the two chances get a percent sign, and the
    // non-numeric "x" for block chance is shown as "0%".
    Send({"picrstats", "2.5", "340", "9 (+1)", "7", "11", "5", "5", "x"});
    const std::pair<const char*, const char*> labels[] = {
        {"lblLEVEL", "2.5"}, {"lblTNL", "340"}, {"lblSTR", "9 (+1)"}, {"lblDEF", "7"},
        {"lblMAGIC", "11"},  {"lblSPEED", "5"}, {"lblCHIT", "5%"},    {"lblCBLOCK", "0%"}};
    // These labels are checked while the stats panel is hidden, so they are written whether or not
    // it is shown.
    for (const auto& [name, text] : labels)
        EXPECT_EQ(find<QLabel>(&panels->stats(), name)->text(), text) << name;
    // The caption beside the magic value is not one of the labels written.
    EXPECT_EQ(find<QLabel>(&panels->stats(), "Label13")->text(), "Magic");
}

TEST_F(Dialogs, CastFromTheSpellsPanel) {
    SpellsPanel& spells = panels->spells();
    // With no list received there is no row to cast from, and no request goes out.
    click(&spells, "lblCast"); // nothing listed yet: ignored
    EXPECT_TRUE(requests().empty());
    QByteArray list = MessageBytes({"spells", "0", "3"});
    for (int i = 3; i <= 20; ++i)
        list += QByteArray("0") + '\0';
    dispatcher.handleMessage(list);
    click(&spells, "lblCast");
    // Row 0 is selected after the list arrives and its slot is empty, which brings the chat notice
    // rather than a request.
    EXPECT_EQ(lastChat(), "No spell here.");
    spells.list().setCurrentRow(1);
    click(&spells, "lblCast");
    click(&spells, "lblCast");
    // Slot 2 is cast by its 1-based number; of the two clicks only one request is expected.
    EXPECT_EQ(requests(), std::vector<QByteArray>{req::Cast(2)});
    click(&spells, "lblSpellsCancel");
    EXPECT_FALSE(spells.isVisible());
}

TEST_F(Dialogs, TrainingSendsTheListPositionAndStaysOpen) {
    click(&window(), "picTrain");
    TrainingDialog* training = panels->trainingDialog();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->windowTitle(), "Training");
    auto* stats = find<QComboBox>(training, "cmbStat");
    // The stat box takes the focus on opening, so arrows and Return work on it at once.
    EXPECT_EQ(training->focusWidget(), stats);
    ASSERT_EQ(stats->count(), 4);
    EXPECT_EQ(stats->currentText(), "Strength");
    click(training, "picTrain");
    stats->setCurrentIndex(2);
    click(training, "picTrain");
    QTest::keyClick(stats, Qt::Key_Down);
    EXPECT_EQ(stats->currentText(), "Speed");
    QTest::keyClick(stats, Qt::Key_Return);
    // Each use sends the box's index as shown: 0 for Strength, then 2, and after Down from 2, 3
    // for Speed; Return in the box acts like the button.
    EXPECT_EQ(requests(), (std::vector<QByteArray>{req::UseStatPoint(0), req::UseStatPoint(2),
                                                   req::UseStatPoint(3)}));
    EXPECT_TRUE(training->isVisible());
    QTest::keyClick(stats, Qt::Key_Escape);
    // A zero wait lets pending events run, including the deferred deletion of the closed dialog,
    // after which the fixture's pointer is null.
    QTest::qWait(0);
    EXPECT_EQ(panels->trainingDialog(), nullptr);
    // "/train" opens it again.
    for (const char c : QByteArray("/train"))
        QTest::keyClick(&window(), c);
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_NE(panels->trainingDialog(), nullptr);
}

TEST_F(Dialogs, TradeRowsDealAndASecondTradeReplacingTheRows) {
    click(&window(), "picTrade");
    EXPECT_EQ(requests(), std::vector<QByteArray>{req::Trade()});
    sent.clear();
    // Line 1 empty, lines 2 and 3 set.
    dispatcher.handleMessage(
        TradeMessage("0", {"0", "0", "0", "0", "5", "10", "7", "1", "5", "12", "8", "1"}));
    TradeDialog* trade = panels->tradeDialog();
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->windowTitle(), "Trade");
    EXPECT_EQ(trade->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(trade->focusWidget(), &trade->list());
    EXPECT_FALSE(find(trade, "picFixItems")->isVisibleTo(trade));
    ASSERT_EQ(trade->list().count(), 2);
    // The row text is built from the shop name and the item table: item 5 is Gold and item 7 is
    // Sword.
    EXPECT_EQ(trade->list().item(0)->text(), "Give Smith 10 Gold for 1 Sword");
    EXPECT_EQ(trade->list().currentRow(), 0);
    click(trade, "picDeal");
    QTest::keyClick(&trade->list(), Qt::Key_Down);
    QTest::keyClick(&trade->list(), Qt::Key_Return);
    // Deal, and Return on the list, send the selected list position counted from 1, and the dialog
    // stays open after each.
    EXPECT_EQ(requests(), (std::vector<QByteArray>{req::TradeRequest(1), req::TradeRequest(2)}));
    EXPECT_TRUE(trade->isVisible());

    // The shop answers again while the window is open: its rows replace the old ones.
    sent.clear();
    dispatcher.handleMessage(TradeMessage("1", {"5", "3", "8", "1"}));
    // The same dialog object is reused, not replaced.
    EXPECT_EQ(panels->tradeDialog(), trade);
    ASSERT_EQ(trade->list().count(), 1);
    EXPECT_EQ(trade->list().item(0)->text(), "Give Smith 3 Gold for 1 Axe");
    EXPECT_TRUE(find(trade, "picFixItems")->isVisibleTo(trade));
    click(trade, "picDeal");
    EXPECT_EQ(requests(), std::vector<QByteArray>{req::TradeRequest(1)});

    click(trade, "picCancel");
    QTest::qWait(0);
    EXPECT_EQ(panels->tradeDialog(), nullptr);
    // An empty shop: Deal sends nothing.
    sent.clear();
    // A message with no lines still opens the dialog, empty; Deal then has no row and sends
    // nothing.
    dispatcher.handleMessage(TradeMessage("2", {}));
    ASSERT_NE(panels->tradeDialog(), nullptr);
    click(panels->tradeDialog(), "picDeal");
    EXPECT_TRUE(requests().empty());
}

TEST_F(Dialogs, FixItemListsEverySlot) {
    dispatcher.handleMessage(TradeMessage("1", {"5", "3", "8", "1"}));
    TradeDialog* trade = panels->tradeDialog();
    ASSERT_NE(trade, nullptr);
    click(trade, "picFixItems");
    // The repair dialog is created as a child of the trade dialog.
    auto* fix = trade->findChild<FixItemDialog*>();
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->windowTitle(), "Fix Item");
    EXPECT_EQ(fix->windowModality(), Qt::ApplicationModal);
    auto* items = find<QComboBox>(fix, "cmbItem");
    EXPECT_EQ(fix->focusWidget(), items);
    ASSERT_EQ(items->count(), 50);
    // Fifty entries, one per inventory slot, so the combo index plus one is the slot number; empty
    // slots read "Unused Slot".
    EXPECT_EQ(items->itemText(0), "Unused Slot");
    EXPECT_EQ(items->itemText(3), "4: Sword");
    EXPECT_EQ(find<QLabel>(fix, "Label1")->text(), "Please select the item you wish to fix.");
    click(fix, "chkFix"); // an empty slot can still be chosen
    items->setCurrentIndex(3);
    QTest::keyClick(items, Qt::Key_Return);
    // chkFix on index 0 sends slot 1 though it is empty, and Return on index 3 sends slot 4; the
    // dialog remains open.
    EXPECT_EQ(requests(), (std::vector<QByteArray>{req::FixItem(1), req::FixItem(4)}));
    EXPECT_TRUE(fix->isVisible());
}

TEST_F(Dialogs, AdminPanelForStaffOnly) {
    AdminPanel& admin = panels->admin();
    QTest::keyClick(&window(), Qt::Key_F1);
    // At the default access level F1 does nothing; access 1 is enough to open the panel.
    EXPECT_FALSE(admin.isVisible());
    state.SetPlayerAccess(1, 1);
    QTest::keyClick(&window(), Qt::Key_F1);
    EXPECT_TRUE(admin.isVisible());
    // The boxes start with their hint texts, and these are sent as they stand: Kick below goes out
    // with the name "Player".
    EXPECT_EQ(find<QLineEdit>(&admin, "txtPlayer")->text(), "Player");
    EXPECT_EQ(find<QLineEdit>(&admin, "txtAccess")->text(), "Access #");
    click(&admin, "btnKick");
    click(&admin, "btnBan");
    EXPECT_EQ(requests(), std::vector<QByteArray>{req::KickPlayer("Player")});
    // At access 1 Kick is allowed, but Ban is refused with a chat notice and no request.
    EXPECT_EQ(lastChat(), "You are not authorized to carry out that action");
    state.SetPlayerAccess(1, 2);
    // WarpTo reads the leading number from the map box, so "12 north" warps to map 12.
    find<QLineEdit>(&admin, "txtMap")->setText("12 north");
    click(&admin, "btnWarpTo");
    click(&admin, "btnMapreport");
    // Checked as raw bytes: the 16-letter name, a zero byte and byte 0xED, 18 in all.
    EXPECT_EQ(requests().back(), QByteArray("requestmapreport\0\xED", 18));
    EXPECT_EQ(requests()[1], req::WarpTo(12));
    click(&admin, "btnclose");
    EXPECT_FALSE(admin.isVisible());
}

// A box clicked while it holds its hint has it all selected, so typing replaces it; hiding the
// panel, by F1 or Close, hands the keyboard back to the play screen.
TEST_F(Dialogs, AdminBoxesTakeAndGiveBackTheKeyboard) {
    state.SetPlayerAccess(1, 2);
    window().show();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QWindow* game = window().windowHandle();
    AdminPanel& admin = panels->admin();
    auto* map = find<QLineEdit>(&admin, "txtMap");
    // Both ways of hiding run the same steps, each traced by name so a failure shows which way
    // broke.
    for (const bool byF1 : {true, false}) {
        SCOPED_TRACE(byF1 ? "F1" : "Close");
        QTest::keyClick(game, Qt::Key_F1);
        ASSERT_TRUE(admin.isVisible());
        map->setText("Map");
        // Keys sent to the game window's handle go to the focused box, so the 7 replaces the
        // selected hint.
        QTest::mouseClick(map, Qt::LeftButton, {}, map->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), map);
        EXPECT_EQ(map->selectedText(), "Map");
        QTest::keyClick(game, Qt::Key_7);
        EXPECT_EQ(map->text(), "7");
        // Once it holds something else, a click only places the cursor.
        QTest::mouseClick(map, Qt::LeftButton, {}, map->rect().center());
        EXPECT_EQ(map->selectedText(), "");

        if (byF1)
            QTest::keyClick(game, Qt::Key_F1);
        else
            click(&admin, "btnclose");
        EXPECT_FALSE(admin.isVisible());
        // After hiding, the focus has left the box: a typed A reaches the game's chat line as "a"
        // and leaves the box untouched.
        EXPECT_NE(QApplication::focusWidget(), map);
        QTest::keyClick(game, Qt::Key_A);
        EXPECT_EQ(map->text(), "7");
        EXPECT_EQ(state.ChatLine, "a");
        // Cleared so the second pass starts from an empty chat line.
        state.ChatLine.clear();
    }
}

TEST_F(Dialogs, AnOpenDialogKeepsTheGameWindowFromTakingInput) {
    QWindow* game = window().windowHandle();
    ASSERT_NE(game, nullptr);
    auto* inventoryButton = find(&window(), "picInventory");
    // The button's centre in window coordinates, so clicks can be sent to the game window itself,
    // as a user's would be.
    const QPoint button = inventoryButton->mapTo(&window(), inventoryButton->rect().center());

    // Without a dialog, a typed key reaches the chat line and a click the button.
    QTest::keyClick(game, Qt::Key_A);
    QTest::mouseClick(game, Qt::LeftButton, {}, button);
    ASSERT_TRUE(panels->inventory().isVisible());
    panels->inventory().hide();
    EXPECT_EQ(state.ChatLine, "a");

    // A trade message opens the modal trade dialog; from here the game window must ignore keys and
    // clicks.
    dispatcher.handleMessage(TradeMessage("0", {"5", "3", "8", "1"}));
    ASSERT_NE(panels->tradeDialog(), nullptr);
    QTest::keyClick(game, Qt::Key_B);
    QTest::keyPress(game, Qt::Key_Up);
    QTest::mouseClick(game, Qt::LeftButton, {}, button);
    // Fifty milliseconds let any queued input be delivered before checking that none of it
    // arrived: the chat line, the Up flag and the inventory panel are unchanged.
    QTest::qWait(50);
    EXPECT_EQ(state.ChatLine, "a");
    EXPECT_FALSE(state.UpHeld);
    EXPECT_FALSE(panels->inventory().isVisible());
    // The world goes on: messages are still handled while the dialog is open.
    Send({"picrstats", "3", "0", "0", "0", "0", "0", "0", "0"});
    EXPECT_EQ(find<QLabel>(&panels->stats(), "lblLEVEL")->text(), "3");

    panels->tradeDialog()->reject();
    QTest::qWait(0);
    // After reject and the deferred deletion no modal widget remains, so input reaches the game
    // again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::keyClick(game, Qt::Key_C);
    EXPECT_EQ(state.ChatLine, "ac");
    QTest::mouseClick(game, Qt::LeftButton, {}, button);
    EXPECT_TRUE(panels->inventory().isVisible());
}

} // namespace
} // namespace halvora::testing
