/*
 * Checks the new-character screen. The class list is filled from newcharclasses, and the stat
 * labels follow the chosen class. The preview is cut from gfx/sprites.bmp, the one-shot Timer1
 * draws it once, names are checked, and Cancel goes back. NewCharTest writes a sheet whose 32 x 32
 * cells each have a distinct colour before start(), so a preview can be compared with the exact
 * cell it must come from. It then reaches the character list, so each test only has to send a
 * class message. In these messages the two numbers after a class's seven stats are its male and
 * female sprite rows, and the preview sits at x 128, y = sprite * 32.
 */
#include "menu_fixture.h"
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

using namespace halvora;
using namespace halvora::testing;

namespace {
// A sheet whose every 32 x 32 cell has its own colour.
QImage CellSheet() {
    // 12 columns by 10 rows of 32-pixel cells, which makes 384 x 320 pixels.
    QImage sheet(12 * 32, 10 * 32, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 12; ++col)
            p.fillRect(col * 32, row * 32, 32, 32, QColor(col * 20, row * 25, 100));
    return sheet;
}

QImage Cell(const QImage& sheet, int x, int y) {
    // Both sides of each comparison are brought to RGB32, so only pixels decide equality.
    return sheet.copy(x, y, 32, 32).convertToFormat(QImage::Format_RGB32);
}
} // namespace

class NewCharTest : public MenuTest {
protected:
    QImage sheet = CellSheet();

    void SetUp() override {
        // The sheet is written into gfx before start(), so the front end can find it.
        QDir(dir.path()).mkpath("gfx");
        sheet.save(dir.filePath("gfx/sprites.bmp"));
        pointAtPeer();
        start();
        reachCharacterList();
    }
    void classes(const QByteArray& message) {
        peer.send(message);
        ASSERT_TRUE(WaitUntil([&] { return frontend->newChar()->isVisible(); }));
    }
    QString stat(const char* name) { return frontend->newChar()->findChild<QLabel*>(name)->text(); }
    QComboBox* cmbClass() { return frontend->newChar()->findChild<QComboBox*>("cmbClass"); }
};

TEST_F(NewCharTest, ClassesFillTheListAndTheLabelsFollowTheChoice) {
    // The trailing space in "Warrior " is trimmed in the list. Warrior's seven stats, 120 10 60 9
    // 8 5 2, map in order to HP, MP, SP, STR, DEF, SPEED and MAGI.
    classes("newcharclasses|1|Warrior |120|10|60|9|8|5|2|1|2|Mage|70|90|40|3|4|6|11|3|7|#");
    EXPECT_FALSE(frontend->status()->isVisible());
    ASSERT_EQ(cmbClass()->count(), 2);
    EXPECT_EQ(cmbClass()->itemText(0), "Warrior");
    EXPECT_EQ(cmbClass()->currentIndex(), 0);
    EXPECT_EQ(stat("lblHP"), "120");
    // The seventh stat, 2, lands in lblMAGI.
    EXPECT_EQ(stat("lblMAGI"), "2");
    cmbClass()->setCurrentIndex(1);
    const std::pair<const char*, const char*> mage[] = {
        {"lblHP", "70"}, {"lblMP", "90"},   {"lblSP", "40"},   {"lblSTR", "3"},
        {"lblDEF", "4"}, {"lblSPEED", "6"}, {"lblMAGI", "11"},
    };
    for (const auto& [label, value] : mage)
        EXPECT_EQ(stat(label), value) << label;

    // A new list shows class 0 again, whatever was selected before.
    frontend->newChar()->hide();
    classes("newcharclasses|1|Warrior|120|10|60|9|8|5|2|1|2|Mage|70|90|40|3|4|6|11|3|7|#");
    EXPECT_EQ(cmbClass()->currentIndex(), 0);
    EXPECT_EQ(stat("lblHP"), "120");
}

TEST_F(NewCharTest, ThePreviewIsTheCellAtX128OfTheSpriteRow) {
    classes("newcharclasses|1|Warrior|1|1|1|1|1|1|1|1|2|Mage|1|1|1|1|1|1|1|3|7|#");
    // Warrior's male sprite is 1, giving y = 1 * 32 = 32.
    EXPECT_EQ(frontend->newChar()->preview(), Cell(sheet, 128, 32)); // class 0, male sprite 1
    cmbClass()->setCurrentIndex(1);
    // Mage's male sprite is 3, so y = 96. Its female sprite is 7, so y = 224, and switching back
    // to male returns to 96.
    EXPECT_EQ(frontend->newChar()->preview(), Cell(sheet, 128, 96));
    frontend->newChar()->findChild<QRadioButton*>("optFemale")->click();
    EXPECT_EQ(frontend->newChar()->preview(), Cell(sheet, 128, 224));
    frontend->newChar()->findChild<QRadioButton*>("optMale")->click();
    EXPECT_EQ(frontend->newChar()->preview(), Cell(sheet, 128, 96));
}

TEST_F(NewCharTest, Timer1DrawsClassZeroMaleOnce) {
    // The screen is made before the class list arrives and its timer is held, so what the test
    // sees does not depend on how fast the machine gets from one statement to the next.
    auto* timer1 = frontend->newChar()->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer1, nullptr);
    EXPECT_TRUE(timer1->isActive());
    EXPECT_TRUE(timer1->isSingleShot());
    EXPECT_EQ(timer1->interval(), 50);
    // Stopped here, the timer only fires after the explicit start below.
    timer1->stop();
    QSignalSpy fired(timer1, &QTimer::timeout);

    classes("newcharclasses|1|Warrior|1|1|1|1|1|1|1|4|2|Mage|1|1|1|1|1|1|1|3|7|#");
    cmbClass()->setCurrentIndex(1);
    // Until the timer fires, the preview follows the selected class, Mage.
    EXPECT_EQ(frontend->newChar()->preview(), Cell(sheet, 128, 96));
    timer1->start(); // now it may fire
    ASSERT_TRUE(fired.wait(5000));
    // The timer draws class 0 male whatever is selected. Warrior's male sprite is 4 in this
    // message, so y = 128.
    EXPECT_EQ(frontend->newChar()->preview(), Cell(sheet, 128, 128)); // class 0, male sprite 4
    EXPECT_FALSE(timer1->isActive());

    // Once: showing the screen again does not start it again.
    frontend->newChar()->hide();
    classes("newcharclasses|1|Warrior|1|1|1|1|1|1|1|4|2|Mage|1|1|1|1|1|1|1|3|7|#");
    // Showing the screen a second time does not restart the timer, and it fired only once in
    // total.
    EXPECT_FALSE(timer1->isActive());
    EXPECT_EQ(fired.count(), 1);
}

TEST_F(NewCharTest, AddCharChecksTheName) {
    classes("newcharclasses|0|Warrior|1|1|1|1|1|1|1|1|2|#");
    type(frontend->newChar(), "txtName", "   ");
    click(frontend->newChar(), "picAddChar");
    EXPECT_TRUE(frontend->newChar()->isVisible());
    EXPECT_EQ(OpenBox(), nullptr);
    // QChar(200) lies above 127 and is refused as high ASCII.
    type(frontend->newChar(), "txtName", QString("Jo") + QChar(200));
    click(frontend->newChar(), "picAddChar");
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->text(), "You cannot use high ascii chars in your name, please reenter.");
    EXPECT_EQ(frontend->newChar()->name(), QString());
    QTest::qWait(50);
    // received was cleared after login, and the classes came unasked, so empty means no addchar
    // left the client.
    EXPECT_TRUE(peer.received().isEmpty());
}

TEST_F(NewCharTest, CancelGoesBackToTheCharacterListKeepingTheConnection) {
    classes("newcharclasses|0|Warrior|1|1|1|1|1|1|1|1|2|#");
    // Escape acts as Cancel on this screen.
    QTest::keyClick(frontend->newChar(), Qt::Key_Escape);
    EXPECT_TRUE(frontend->chars()->isVisible());
    EXPECT_FALSE(frontend->newChar()->isVisible());
    EXPECT_TRUE(connection.IsConnectedToServer());
}

TEST_F(MenuTest, AMissingSpriteSheetLeavesThePreviewEmpty) {
    pointAtPeer();
    start();
    reachCharacterList();
    peer.send("newcharclasses|0|Warrior|1|1|1|1|1|1|1|1|2|#");
    ASSERT_TRUE(WaitUntil([&] { return frontend->newChar()->isVisible(); }));
    // This plain MenuTest writes no sheet. The expected preview is therefore a 32 x 32 all-black
    // image.
    QImage black(32, 32, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(frontend->newChar()->preview(), black);
}
