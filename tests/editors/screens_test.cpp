// How the picker and the editors behave on screen: frames, refusals, keys, filter, modality.
#include "editor_fixture.h"
#include "handlers/hostile_messages.h"

using namespace halvora;
using namespace halvora::testing;

namespace {
// Item record used by most tests. The second field is the number whose ItemTable entry the tests
// compare, and the third is the name. The saves below show that the second-to-last field carries
// the bonus index and the last field carries the bonus amount that txtAmm edits.
const std::initializer_list<QByteArray> Sword = {"edititem", "4", "Sword", "7", "1",   "40",
                                                 "12",       "0", "1",     "1", "-250"};
} // namespace

// The Sword's kind shows the equipment and bonus frames. Switching the kind through cmbType swaps
// which frames are visible. The dialog's height is compared before and after the switch to prove
// the window shrinks to fit the smaller vitals frame.
TEST_F(EditorTest, ItemFramesFollowTheKindAndTheWindowFollowsTheFrames) {
    serve(Sword);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Item Editor"));
    auto visible = [&](const char* frame) { return control(editor(), frame)->isVisible(); };
    EXPECT_TRUE(visible("fraEquipment") && visible("fraBonus"));
    EXPECT_FALSE(visible("fraVitals") || visible("fraSpell"));
    EXPECT_EQ(control<QLabel>(editor(), "Label10")->text(),
              QStringLiteral("Note: For a successful change of the \"Bonus Stat\" the client must "
                             "be restarted after the item with the bonus is edited. A server "
                             "restart is recommended after all changes in the \"Bonus Stat\"."));
    const int tall = editor()->height();

    auto* type = control<QComboBox>(editor(), "cmbType");
    // setCurrentIndex does not emit activated, because Qt emits that signal only for a user's
    // choice. The test therefore emits it by hand to reach the editor's handler.
    type->setCurrentIndex(ItemPotionAddHP);
    emit type->activated(ItemPotionAddHP);
    EXPECT_TRUE(visible("fraVitals"));
    EXPECT_FALSE(visible("fraEquipment") || visible("fraBonus") || visible("fraSpell"));
    // The short wait lets queued layout events run before the height is compared.
    QTest::qWait(10);
    EXPECT_LT(editor()->height(), tall);
    EXPECT_EQ(control<QScrollBar>(editor(), "scrlVitalMod")->value(), 1); // its starting value
    type->setCurrentIndex(ItemSpell);
    emit type->activated(ItemSpell);
    EXPECT_TRUE(visible("fraSpell"));
    EXPECT_FALSE(visible("fraVitals"));
}

// Choosing the moving-speed bonus hides the amount field and its label. The save then sends bonus
// index 5 in the second-to-last field and replaces the record's -250 amount with 0.
TEST_F(EditorTest, MovingSpeedHidesTheAmountAndSavesZero) {
    serve(Sword);
    auto* bonus = control<QComboBox>(editor(), "cmbBonus");
    bonus->setCurrentIndex(BonusMovingSpeed);
    emit bonus->activated(BonusMovingSpeed);
    EXPECT_FALSE(control(editor(), "txtAmm")->isVisible());
    EXPECT_FALSE(control(editor(), "Label9")->isVisible());
    // Enter acts as OK. The sent frame is SAVEITEM with the same field order as the edititem
    // record.
    enter(editor());
    EXPECT_TRUE(sent(Framed({"SAVEITEM", "4", "Sword", "7", "1", "40", "12", "0", "1", "5", "0"})));
}

// Two refusals in a row: an amount outside the 16-bit signed range, then a name the server cannot
// receive. Each refusal shows a box, sends nothing, leaves ItemTable untouched and keeps the
// editor open.
TEST_F(EditorTest, AValueTheRecordCannotHoldIsRefusedAndTheEditorStaysOpen) {
    serve(Sword);
    // Copied before the attempt, so the comparison afterwards proves the refused save wrote
    // nothing to the table.
    const ItemRecord before = state.ItemTable[4];
    control<QLineEdit>(editor(), "txtAmm")->setText(QStringLiteral("40000"));
    enter(editor());
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Bonus Amount must be a number from -32768 to 32767."));
    EXPECT_TRUE(sent(QByteArray()));
    EXPECT_EQ(state.ItemTable[4], before);
    box->done(0);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isVisible());
    // After the box closes, focus returns to the field that caused the refusal, so the user can
    // correct it.
    EXPECT_EQ(editor()->focusWidget()->objectName(), QStringLiteral("txtAmm"));

    // The amount is made valid in the same step, so only the euro sign in the name can cause this
    // second refusal.
    control<QLineEdit>(editor(), "txtName")->setText(QStringLiteral("Sword \u20ac"));
    control<QLineEdit>(editor(), "txtAmm")->setText(QStringLiteral("3"));
    control<QPushButton>(editor(), "cmdOk")->click();
    box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(),
              QStringLiteral("Name holds a character that cannot be sent to the server."));
    box->done(0);
    EXPECT_TRUE(sent(QByteArray()));
    control<QLineEdit>(editor(), "txtName")->setText(QStringLiteral("Sword"));
    control<QPushButton>(editor(), "cmdOk")->click();
    // Once both fields are valid the click saves, and the last field carries the new amount 3.
    EXPECT_TRUE(sent(Framed({"SAVEITEM", "4", "Sword", "7", "1", "40", "12", "0", "1", "1", "3"})));
}

// The picker is non-modal and its cancel button reads Done. An open item editor blocks input to
// the whole application, yet incoming messages still act: npceditor refills the picker with 1000
// rows.
TEST_F(EditorTest, EditorsAreModalForTheWholeProgramAndThePickerIsNot) {
    serve({"itemeditor"});
    EXPECT_EQ(picker()->windowModality(), Qt::NonModal);
    EXPECT_EQ(picker()->windowTitle(), QStringLiteral("Index"));
    EXPECT_EQ(control<QPushButton>(picker(), "cmdCancel")->text(), QStringLiteral("Done"));
    serve(Sword);
    EXPECT_EQ(editor()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(editor()->isVisible());
    // Messages keep flowing while it is open.
    serve({"npceditor"});
    EXPECT_EQ(rows()->count(), 1000);
    // Esc is Cancel: nothing sent, the editor is gone.
    QPointer<EditorDialog> was = editor();
    QTest::keyClick(editor()->focusWidget(), Qt::Key_Escape);
    waitClosed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return was.isNull(); }, 15000)); // destroyed
    EXPECT_TRUE(sent(QByteArray()));
}

// An editspell record arriving while the item editor is open does not replace it. Once Esc closes
// the first editor, the waiting record opens a spell editor showing its own name.
TEST_F(EditorTest, ARecordArrivingWhileAnEditorIsOpenWaitsForIt) {
    serve(Sword);
    QPointer<EditorDialog> first = editor();
    serve({"editspell", "3", "Heal", "0", "1", "0", "20", "0", "0"});
    EXPECT_EQ(editor(), first.data());
    QTest::keyClick(editor()->focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor() != first.data(); }, 15000));
    EXPECT_EQ(editor()->objectName(), QStringLiteral("frmSpellEditor"));
    EXPECT_EQ(control<QLineEdit>(editor(), "txtName")->text(), QStringLiteral("Heal"));
}

// For each editor, focus must start in txtName. 200 Tab presses then collect every widget that
// focus passes through, and each visible, enabled input must be among them.
TEST_F(EditorTest, EveryControlIsReachableWithTab) {
    const std::initializer_list<QByteArray> messages[] = {
        Sword,
        {"editnpc", "1", "Wolf", "",  "1", "1", "0", "1", "1", "1", "1", "1", "1", "1", "1",
         "1",       "1", "1",    "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
        {"editspell", "3", "Heal", "0", "1", "0", "20", "0", "0"},
        {"editshop", "1", "Shop", "",  "",  "0", "0", "0", "0", "0", "0", "0", "0",
         "0",        "0", "0",    "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
         "0",        "0", "0",    "0", "0", "0", "0", "0", "0", "0", "0", "0"},
    };
    for (const auto& m : messages) {
        serve(m);
        ASSERT_NE(editor(), nullptr);
        const QString name = editor()->objectName();
        EXPECT_EQ(editor()->focusWidget()->objectName(), QStringLiteral("txtName"))
            << name.toStdString();
        QSet<QWidget*> reached;
        QWidget* w = editor()->focusWidget();
        // A fixed number of presses, so a control left out of the focus chain fails the check
        // instead of hanging the test.
        for (int i = 0; i < 200; ++i) {
            reached.insert(w);
            QTest::keyClick(w, Qt::Key_Tab);
            w = editor()->focusWidget();
        }
        // Inputs are line edits, combo boxes, scroll bars, buttons and lists. Children of hidden
        // frames are not expected in the chain. Neither are children whose parent's name starts
        // with qt_, the prefix Qt gives its own internal widgets.
        for (QWidget* c : editor()->findChildren<QWidget*>()) {
            const bool input = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                               qobject_cast<QScrollBar*>(c) || qobject_cast<QAbstractButton*>(c) ||
                               qobject_cast<QListWidget*>(c);
            if (input && c->isVisible() && c->isEnabled() && c->parentWidget()->isVisible() &&
                !c->parentWidget()->objectName().startsWith(QLatin1String("qt_"))) {
                EXPECT_TRUE(reached.contains(c))
                    << name.toStdString() << " " << c->objectName().toStdString();
            }
        }
        // Each editor is cancelled and its closing awaited before the next record is served, so
        // editor() refers to the new dialog.
        QTest::keyClick(editor()->focusWidget(), Qt::Key_Escape);
        waitClosed();
    }
}

// Items 12 and 340 get names containing sword in different letter cases. The filter must therefore
// match without regard to case and hide every other row.
TEST_F(EditorTest, TheFilterNarrowsTheRowsAndARowSendsItsOwnNumber) {
    state.ItemTable[12].Name.assign(QStringLiteral("Iron Sword"));
    state.ItemTable[340].Name.assign(QStringLiteral("Short sword"));
    serve({"itemeditor"});
    QTest::keyClicks(rows(), "sword"); // typing in the list goes to the filter
    EXPECT_EQ(control<QLineEdit>(picker(), "txtFilter")->text(), QStringLiteral("sword"));
    QStringList shown;
    for (int k = 0; k < rows()->count(); ++k)
        if (!rows()->item(k)->isHidden())
            shown.append(rows()->item(k)->text());
    // Each row reads as the number, a colon, then the name.
    EXPECT_EQ(shown, (QStringList{"12: Iron Sword", "340: Short sword"}));
    // Down in the filter moves the selection from row 12 to row 340. Enter then sends EDITITEM
    // with that row's own number, not its position in the list.
    QTest::keyClick(control(picker(), "txtFilter"), Qt::Key_Down);
    enter(picker());
    EXPECT_TRUE(sent(Framed({"EDITITEM", "340"})));
    // A numeric filter selects that number, 99 here, with no name typed. A filter that matches
    // nothing selects 0, and Enter then sends nothing.
    picker()->setFilter(QStringLiteral("99"));
    EXPECT_EQ(picker()->selectedNumber(), 99);
    picker()->setFilter(QStringLiteral("no such thing"));
    EXPECT_EQ(picker()->selectedNumber(), 0);
    enter(picker());
    EXPECT_TRUE(sent(QByteArray()));
}

// The item sheet is 32 pixels wide and painted all green. The side is 32 × max(2, s): at scale 1
// the picture must still be 64 pixels, at scale 3 it is 96. Each picture's centre pixel must be
// the sheet's green.
TEST_F(EditorTest, PicturesAreDrawnLargeEnoughForTheScreenScale) {
    QDir(dir.path()).mkpath(QStringLiteral("gfx"));
    QImage items(32, 32 * 8, QImage::Format_RGB32);
    items.fill(QColor(10, 200, 30)); // every cell green
    ASSERT_TRUE(items.save(dir.filePath(QStringLiteral("gfx/items.bmp"))));
    for (int s : {1, 3}) {
        scale = s;
        serve(Sword);
        auto* pic = control<QLabel>(editor(), "picPic");
        const int side = 32 * std::max(2, s);
        EXPECT_GE(pic->width(), side);
        // The pixmap may be set after the dialog opens, so it is polled for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pic->pixmap().isNull(); }, 15000));
        EXPECT_EQ(pic->pixmap().size(), QSize(side, side));
        EXPECT_EQ(pic->pixmap().toImage().pixel(side / 2, side / 2), QColor(10, 200, 30).rgb());
        QTest::keyClick(editor()->focusWidget(), Qt::Key_Escape);
        waitClosed();
    }
}

// Only the 32-pixel cell at x 96 of sprite row 2 is blue; the rest of the sheet is red. The
// record's sprite field is 2. Blue near both opposite corners of the preview therefore proves
// exactly that cell was scaled to fill the label.
TEST_F(EditorTest, TheNpcPreviewIsTheFrameAtX96OfItsSpriteRow) {
    QDir(dir.path()).mkpath(QStringLiteral("gfx"));
    QImage sprites(32 * 12, 32 * 4, QImage::Format_RGB32);
    sprites.fill(Qt::red);
    const QRect frame(96, 32 * 2, 32, 32); // sprite 2
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            sprites.setPixel(x, y, qRgb(20, 40, 220));
    ASSERT_TRUE(sprites.save(dir.filePath(QStringLiteral("gfx/sprites.bmp"))));
    serve({"editnpc", "1", "Wolf", "",  "2", "1", "0", "1", "1", "1", "1", "1", "1", "1", "1",
           "1",       "1", "1",    "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
    auto* pic = control<QLabel>(editor(), "picSprite");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pic->pixmap().isNull(); }, 15000));
    const QImage shown = pic->pixmap().toImage();
    EXPECT_EQ(shown.pixel(5, 5), qRgb(20, 40, 220));
    EXPECT_EQ(shown.pixel(shown.width() - 5, shown.height() - 5), qRgb(20, 40, 220));
}

// Item 3, named Bone, is the drop shown for the Wolf record. Moving scrlNum back to 0 updates
// lblNum, but the name label keeps showing Bone.
TEST_F(EditorTest, ADropsItemNameStaysWhenItsNumberGoesBackToZero) {
    state.ItemTable[3].Name.assign(QStringLiteral("Bone"));
    serve({"editnpc", "1", "Wolf", "",  "1", "1", "0", "1", "10", "3", "1", "0", "0", "0", "0",
           "0",       "0", "0",    "0", "0", "0", "0", "0", "1",  "1", "1", "1", "1", "1"});
    EXPECT_EQ(control<QLabel>(editor(), "lblItemName")->text(), QStringLiteral("Bone"));
    control<QScrollBar>(editor(), "scrlNum")->setValue(0);
    EXPECT_EQ(control<QLabel>(editor(), "lblNum")->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLabel>(editor(), "lblItemName")->text(), QStringLiteral("Bone"));
}

// Every editor and picker message name is fed values from this list: negatives, out-of-range
// numbers, text, blanks and bytes that are not valid text. Afterwards no more than one editor may
// be visible.
TEST_F(EditorTest, HostileEditorMessagesOpenAtMostOneEditorAndNeverCrash) {
    const char* names[] = {"itemeditor", "npceditor", "shopeditor", "spelleditor", "mapreport",
                           "edititem",   "editnpc",   "editshop",   "editspell"};
    const std::vector<QByteArray> values = {"1",   "0", "-1",    "255", "1000",    "32768",
                                            "abc", "",  "1e308", "6",   "\xff\xfe"};
    FeedHostileMessages(dispatcher, names, values, 11u, 40, 40);
    int editorsOpen = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<EditorDialog*>(w) && w->isVisible())
            ++editorsOpen;
    EXPECT_LE(editorsOpen, 1);
    // Whatever is open still answers Cancel, and one record at most waits behind it.
    for (int i = 0; i < 2 && editor(); ++i) {
        QPointer<EditorDialog> open = editor();
        QTest::keyClick(open, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 15000));
        QTest::qWait(10); // a waiting record opens next
    }
    EXPECT_EQ(editor(), nullptr);
}
