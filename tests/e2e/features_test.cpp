// The program's Application in-process against the real sandbox server over TCP, one run per
// feature of the game window, each used through its panels, dialogs and editors as a user would.
// The server runs the small proving ground in world/, whose one NPC tile and fixed start make
// every step predictable.
#include "data/map_file.h"
#include "editors/editor_dialog.h"
#include "editors/editors.h"
#include "editors/index_picker.h"
#include "game/game_window.h"
#include "game/play_screen.h"
#include "mapeditor/map_draft.h"
#include "mapeditor/map_editor.h"
#include "panels/admin_panel.h"
#include "panels/dialogs.h"
#include "panels/inventory_grid.h"
#include "panels/inventory_panel.h"
#include "panels/panels.h"
#include "panels/spells_stats_panels.h"
#include "server/test_client.h"
#include "support/app_client.h"
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace halvora::testing {
namespace {

// Inventory slots of the starter items, in the order world.txt lists them.
enum Slot { Gold = 1, RedPotion, Sword, Scroll };
constexpr int Ruby = 4; // the item the shop's second offered row sells

// Copies the folder `from` into `to`, sub-folders too.
bool CopyTree(const QDir& from, const QDir& to) {
    if (!to.mkpath(QStringLiteral(".")))
        return false;
    for (const QFileInfo& f : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const bool copied = f.isDir()
                                ? CopyTree(QDir(f.filePath()), QDir(to.filePath(f.fileName())))
                                : QFile::copy(f.filePath(), to.filePath(f.fileName()));
        if (!copied)
            return false;
    }
    return true;
}

class Features : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir d(data.path());
        // The proving ground beside this file; "boss" is staff; a scripted player may keep quiet
        // for as long as a slow test takes.
        ASSERT_TRUE(CopyTree(QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/e2e/world")),
                             QDir(d.filePath("world"))));
        QFile ini(d.filePath("server.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("spawn_npcs = 1\nstaff = boss=4\nstaff_register = boss\nsilence_seconds = 600\n");
        ini.close();
        ASSERT_TRUE(server.start());
        client = std::make_unique<AppClient>(server.port());
    }

    // Into the world through the menus as a new player.
    void enter(const QString& account, const QString& character) {
        ASSERT_NO_FATAL_FAILURE(client->playThrough(account, character));
    }
    Panels& panels() { return *client->app().panels(); }
    int local() { return client->state().LocalPlayer; }
    // A click on cell k of the inventory grid.
    void clickCell(int k) {
        InventoryGrid& grid = panels().inventory().grid();
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(k).center());
    }
    QString label(const char* name) {
        auto* l = client->find<QLabel>(QLatin1String(name));
        return l ? l->text() : QString();
    }

    QTemporaryDir data;
    test::ServerProcess server{data.path()};
    std::unique_ptr<AppClient> client;
};

} // namespace

TEST_F(Features, CombatToAKillAndALevelThenTrainingSpendsAPoint) {
    ASSERT_NO_FATAL_FAILURE(enter("alice", "Aria"));
    ClientState& s = client->state();
    const auto dummyAt = [&] {
        for (int i = s.MapNpcs.First; i <= s.MapNpcs.Last; ++i)
            if (s.MapNpcs[i].NpcNum > 0 && s.MapNpcs[i].X == 2 && s.MapNpcs[i].Y == 5)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(dummyAt)) << "the dummy is not on the map";

    // Right turns towards the dummy (it stands in the way); Control held strikes again and again.
    QWindow* keys = client->window().windowHandle();
    ASSERT_NE(keys, nullptr);
    QTest::keyPress(keys, Qt::Key_Right);
    ASSERT_TRUE(WaitUntil([&] { return client->me().Dir == DirRight; }));
    QTest::keyRelease(keys, Qt::Key_Right);
    QTest::keyPress(keys, Qt::Key_Control, Qt::ControlModifier);
    const bool dead = WaitUntil([&] { return !dummyAt(); }, 60000);
    QTest::keyRelease(keys, Qt::Key_Control);
    ASSERT_TRUE(dead) << client->chat().toStdString();
    EXPECT_TRUE(client->chatSays("You hit the Dummy"));

    // The statistics panel shows the new level.
    client->click("picStats");
    ASSERT_TRUE(WaitUntil([&] { return label("lblLEVEL") == "2"; }))
        << label("lblLEVEL").toStdString();
    const int strength = label("lblSTR").toInt();

    // Training: strength is the first of the list; the panel follows the server's answer.
    client->click("picTrain");
    TrainingDialog* training = panels().trainingDialog();
    ASSERT_NE(training, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return training->isVisible(); }));
    training->stats().setCurrentIndex(0);
    training->findChild<QPushButton*>("picTrain")->click();
    EXPECT_TRUE(WaitUntil([&] { return label("lblSTR").toInt() == strength + 1; }))
        << label("lblSTR").toStdString();
}

TEST_F(Features, InventoryDrinksAPotionAndWearsASword) {
    ASSERT_NO_FATAL_FAILURE(enter("alice", "Aria"));
    ClientState& s = client->state();
    client->click("picInventory");
    InventoryPanel& inventory = panels().inventory();
    ASSERT_TRUE(WaitUntil([&] { return inventory.isVisible(); }));
    ASSERT_EQ(s.GetPlayerInvItemValue(local(), RedPotion), 3);

    clickCell(RedPotion - 1);
    ASSERT_EQ(inventory.selectedSlot(), RedPotion);
    client->click("lblUseItem");
    ASSERT_TRUE(WaitUntil([&] { return s.GetPlayerInvItemValue(local(), RedPotion) == 2; }));
    EXPECT_TRUE(client->chatSays("You drink the Red Potion."));

    clickCell(Sword - 1);
    client->click("lblUseItem");
    ASSERT_TRUE(WaitUntil([&] { return s.GetPlayerWorn(local(), EquipWeapon) == Sword; }));
    // The worn sword is marked in its row and shown in the equipment view.
    EXPECT_TRUE(WaitUntil([&] {
        return inventory.list().item(Sword - 1)->text().contains("(worn)");
    })) << inventory.list().item(Sword - 1)->text().toStdString();
    inventory.findChild<QPushButton*>("Label6")->click();
    ASSERT_TRUE(inventory.equipmentShown());
    auto* weapon = inventory.findChild<QLabel*>("WeaponImage");
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !weapon->pixmap().isNull(); }));
    client->keepScreenshot();
}

TEST_F(Features, SpellsAreLearnedFromAScrollAndCastFromThePanel) {
    ASSERT_NO_FATAL_FAILURE(enter("alice", "Aria"));
    ClientState& s = client->state();
    client->click("picInventory");
    ASSERT_TRUE(WaitUntil([&] { return panels().inventory().isVisible(); }));
    clickCell(Scroll - 1);
    client->click("lblUseItem");
    ASSERT_TRUE(client->chatSays("You learn Heal."));
    EXPECT_EQ(s.GetPlayerInvItemNum(local(), Scroll), 0);

    client->click("picSpells");
    QListWidget& list = panels().spells().list();
    ASSERT_TRUE(WaitUntil([&] { return panels().spells().isVisible() && list.count() > 0; }));
    EXPECT_EQ(list.item(0)->text(), "1: Heal");
    const int mana = s.GetPlayerMP(local());
    ASSERT_GT(mana, 0);
    // A client younger than the cool-down takes no cast yet: the user clicks again.
    bool cast = false;
    for (int click = 0; click < 10 && !cast; ++click) {
        client->click("lblCast");
        cast = WaitUntil([&] { return s.GetPlayerMP(local()) < mana; }, 3000);
    }
    EXPECT_TRUE(cast) << client->chat().toStdString();
}

TEST_F(Features, TradeBuysTheRowTheWindowShows) {
    ASSERT_NO_FATAL_FAILURE(enter("alice", "Aria"));
    ClientState& s = client->state();
    client->click("picTrade");
    ASSERT_TRUE(WaitUntil([&] { return panels().tradeDialog() != nullptr; }));
    TradeDialog* trade = panels().tradeDialog();
    ASSERT_TRUE(WaitUntil([&] { return trade->isVisible() && trade->list().count() == 2; }));
    // The shop's first line is empty: the second row shown is its third line, the ruby.
    ASSERT_TRUE(trade->list().item(1)->text().contains("Ruby"))
        << trade->list().item(1)->text().toStdString();
    ClickRow(trade->list(), 1);
    ASSERT_EQ(trade->list().currentRow(), 1);
    trade->findChild<QPushButton*>("picDeal")->click();
    const auto rubies = [&] {
        for (int slot = 1; slot <= InventorySize; ++slot)
            if (s.GetPlayerInvItemNum(local(), slot) == Ruby)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(rubies)) << client->chat().toStdString();
    EXPECT_EQ(s.GetPlayerInvItemValue(local(), Gold), 35);
}

TEST_F(Features, StaffRenamesAnItemInTheEditorAndAnotherPlayerIsTold) {
    test::Client other;
    ASSERT_TRUE(other.connectTo(server.port()));
    ASSERT_GT(other.enterWorld("carol", "Cara"), 0);
    ASSERT_NO_FATAL_FAILURE(enter("boss", "Boss"));
    ASSERT_EQ(client->state().GetPlayerAccess(local()), 4);

    // F1 opens the admin panel; Edit Item asks for the list.
    QTest::keyClick(&client->window().screen(), Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return panels().admin().isVisible(); }));
    client->click("btnedititem");
    Editors& editors = *client->app().editors();
    ASSERT_TRUE(WaitUntil([&] { return editors.picker() && editors.picker()->isVisible(); }));
    auto* rows = editors.picker()->findChild<QListWidget*>("lstIndex");
    ASSERT_TRUE(WaitUntil([&] { return rows->count() >= RedPotion; }));
    ClickRow(*rows, RedPotion - 1);
    ASSERT_EQ(editors.picker()->selectedNumber(), RedPotion);
    editors.picker()->findChild<QPushButton*>("cmdOk")->click();

    ASSERT_TRUE(WaitUntil([&] { return editors.editor() && editors.editor()->isVisible(); }));
    auto* name = editors.editor()->findChild<QLineEdit*>("txtName");
    ASSERT_TRUE(WaitUntil([&] { return name->text() == "Red Potion"; }))
        << name->text().toStdString();
    name->setText("Great Potion");
    editors.editor()->findChild<QPushButton*>("cmdOk")->click();

    // Every player is told the new name.
    bool told = false;
    QElapsedTimer waited;
    waited.start();
    while (!told && waited.elapsed() < 30000) {
        const test::Fields update = other.waitFor("updateitem", 1000);
        told = update.value(1) == "2" && update.value(2) == "Great Potion";
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(WaitUntil(
        [&] { return client->state().ItemTable[RedPotion].Name.trimmed() == "Great Potion"; }));
}

TEST_F(Features, StaffWarpsToAnotherMapFromTheAdminPanel) {
    ASSERT_NO_FATAL_FAILURE(enter("boss", "Boss"));
    ClientState& s = client->state();
    QTest::keyClick(&client->window().screen(), Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return panels().admin().isVisible(); }));
    auto* map = panels().admin().findChild<QLineEdit*>("txtMap");
    ASSERT_NE(map, nullptr);
    map->setText("2");
    client->click("btnWarpTo");
    ASSERT_TRUE(WaitUntil([&] {
        return s.GetPlayerMap(local()) == 2 && !s.AwaitingMap &&
               s.CurrentMap.Name.trimmed() == "Far Field";
    })) << client->chat().toStdString();
}

// A staff member copies a piece of one map, warps to another, pastes it there and sends it with
// Ctrl+S: the server stores the map and sends it back, and the client's cache file holds it.
TEST_F(Features, StaffCarriesAPieceOfOneMapToAnother) {
    ASSERT_NO_FATAL_FAILURE(enter("boss", "Boss"));
    ClientState& s = client->state();
    GameWindow& window = client->window();
    PlayScreen& screen = window.screen();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // the editor's keys are the window's
    QWidget* panel = client->find<QWidget>("picMapEditor");
    ASSERT_NE(panel, nullptr);
    const auto say = [&](const char* line) {
        QTest::keyClicks(&screen, QString::fromLatin1(line));
        QTest::keyClick(&screen, Qt::Key_Return);
    };
    const auto mouse = [&](QEvent::Type type, QPoint tile, Qt::MouseButton b,
                           Qt::MouseButtons held) {
        const QPointF pos(screen.widgetPosOf(tile * 32 + QPoint(16, 16)));
        QMouseEvent e(type, pos, screen.mapToGlobal(pos), b, held, Qt::NoModifier);
        QApplication::sendEvent(&screen, &e);
    };
    const auto cached = [&](int map) { return ReadMapRecord(client->paths(), map); };
    ASSERT_TRUE(cached(1));

    // On the proving ground: the NPC-free corner by the start, two by two.
    say("/mapeditor");
    ASSERT_TRUE(WaitUntil([&] { return panel->isVisible(); })) << client->chat().toStdString();
    client->click("cmdSelect");
    mouse(QEvent::MouseButtonPress, {1, 4}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {2, 5}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {2, 5}, Qt::LeftButton, Qt::NoButton);
    QTest::keyClick(&screen, Qt::Key_C, Qt::ControlModifier);
    MapEditor& editor = *client->app().mapEditor();
    ASSERT_EQ(editor.core().clipboard().size(), QSize(2, 2));
    client->click("cmdSelect");
    client->click("cmdCancel"); // nothing changed: it closes at once
    ASSERT_FALSE(panel->isVisible());

    say("/warpto 2");
    ASSERT_TRUE(WaitUntil([&] {
        return s.GetPlayerMap(local()) == 2 && !s.AwaitingMap &&
               s.CurrentMap.Name.trimmed() == "Far Field";
    })) << client->chat().toStdString();
    const MapRecord before = *cached(2);

    say("/mapeditor");
    ASSERT_TRUE(WaitUntil([&] { return panel->isVisible(); }));
    mouse(QEvent::MouseMove, {7, 7}, Qt::NoButton, Qt::NoButton);
    QTest::keyClick(&screen, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(editor.core().isFloating());
    mouse(QEvent::MouseButtonPress, {7, 7}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {7, 7}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(QFile::exists(DraftFilePath(client->paths(), 2)));
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(panel->isVisible());

    // The server's copy comes back under a new revision and lands in the cache.
    const MapRecord source = *cached(1);
    ASSERT_TRUE(WaitUntil([&] {
        const auto now = cached(2);
        return now && now->Revision != before.Revision;
    })) << client->chat().toStdString();
    const MapRecord stored = *cached(2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(stored.tile(7 + x, 7 + y), source.tile(1 + x, 4 + y)) << x << "," << y;
    EXPECT_EQ(stored.tile(6, 7), before.tile(6, 7));
    EXPECT_EQ(stored.tile(7, 8).Attribute, TileNpcAvoid);
    EXPECT_EQ(stored.tile(8, 7).Attribute, TileBlocked);
    // Sent and stored: the draft is gone, and the map on the screen is the stored one.
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(DraftFilePath(client->paths(), 2)); }));
    EXPECT_TRUE(WaitUntil([&] { return s.CurrentMap.tile(7, 8).Attribute == TileNpcAvoid; }));
    client->keepScreenshot();
}

} // namespace halvora::testing
