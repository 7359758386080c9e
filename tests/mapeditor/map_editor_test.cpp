// The editor panel in a game window: opening by "editmap", the palette at every scale, painting
// with the mouse, the editor's keys, the clear questions, closing by "mapdata", and what survives
// a reopening.
#include "data/map_file.h"
#include "editor_fixture.h"
#include "net/map_handlers.h"
#include "net/map_wire.h"
#include "net/requests.h"
#include "support/open_box.h"
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace halvora {
namespace {

using testing::EditorFixture;

// button is the button that changed and held is the set of buttons down after the event. The event
// is delivered synchronously.
void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, mods);
    QApplication::sendEvent(w, &e);
}

// Screen pixels of the middle of a tile at the window's scale, past the editor's border.
QPoint At(EditorFixture& f, int tx, int ty) {
    // widgetPosOf converts from map pixels, so the result follows the window's scale and the
    // editor's border.
    return f.screen().widgetPosOf(QPoint(tx * 32 + 16, ty * 32 + 16));
}

// The tiles list must not be empty. Moves report no changed button while b is held, as a real drag
// does.
void Drag(EditorFixture& f, std::initializer_list<QPoint> tiles, Qt::MouseButton b,
          Qt::KeyboardModifiers mods = {}) {
    QWidget* s = &f.screen();
    auto it = tiles.begin();
    Mouse(s, QEvent::MouseButtonPress, At(f, it->x(), it->y()), b, b, mods);
    QPoint last = *it;
    for (++it; it != tiles.end(); ++it) {
        Mouse(s, QEvent::MouseMove, At(f, it->x(), it->y()), Qt::NoButton, b, mods);
        last = *it;
    }
    Mouse(s, QEvent::MouseButtonRelease, At(f, last.x(), last.y()), b, Qt::NoButton, mods);
}

// Key clicks only reach the screen once the window is active, so the tests that use keys check
// this first.
bool Activate(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Opening copies the map into IncomingMap as the backup. picBack is 7 x 7 cells of 32 pixels, and
// the bar's maximum is 40 rows minus the 7 shown.
TEST(MapEditorPanel, EditmapOpensThePanelWithTheBackupTaken) {
    EditorFixture f;
    EXPECT_FALSE(f.find("picMapEditor")->isVisible());
    f.open();
    EXPECT_TRUE(f.state.EditorActive);
    EXPECT_TRUE(f.find("picMapEditor")->isVisible());
    EXPECT_EQ(f.state.IncomingMap, f.state.CurrentMap);
    EXPECT_TRUE(f.find<QRadioButton>("optLayers")->isChecked());
    EXPECT_TRUE(f.find<QRadioButton>("optGround")->isChecked());
    EXPECT_TRUE(f.find<QRadioButton>("optBlocked")->isChecked());
    EXPECT_TRUE(f.find("fraLayers")->isVisible());
    EXPECT_FALSE(f.find("fraAttribs")->isVisible());
    EXPECT_EQ(f.find("picBack")->size(), QSize(224, 224));
    // The bar reaches the sheet's last row and no further.
    EXPECT_EQ(f.find<QScrollBar>("scrlPicture")->maximum(), 40 - 7);
    f.click("optAttribs");
    EXPECT_TRUE(f.find("fraAttribs")->isVisible());
    EXPECT_FALSE(f.find("fraLayers")->isVisible());
}

// With the bar at 10, the sheet sits 10 rows up. Column 2 of sheet row 13 gives 13 * 7 + 2 = 93,
// and column 0 of row 11 gives 77. Pressing the right button over 93 leaves the choice at 77, and
// a drag one cell right of 93 gives 94.
TEST(MapEditorPanel, PaletteChoosesTheCellUnderThePointerAtEveryScale) {
    for (int scale = 1; scale <= 3; ++scale) {
        EditorFixture f;
        f.window.setScale(scale);
        f.open();
        EXPECT_EQ(f.find("picBack")->size(), QSize(224, 224) * scale);
        EXPECT_EQ(f.find("picSelect")->size(), QSize(32, 32) * scale);
        f.find<QScrollBar>("scrlPicture")->setValue(10);
        QWidget* sheet = f.find("picBackSelect");
        EXPECT_EQ(sheet->y(), -10 * 32 * scale);
        // Row 3, column 2 of the window: the sheet's own pixel counts the rows scrolled past.
        const QPoint cell = QPoint(2 * 32 + 5, (10 + 3) * 32 + 30) * scale;
        Mouse(sheet, QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(f.editor->core().choices().paletteTile(), 93) << scale;
        EXPECT_EQ(f.find<QLabel>("lblSelectedTile")->text(), QStringLiteral("Tile 93"));
        // The button pressed counts, not every button held.
        const QPoint left = QPoint(5, (10 + 1) * 32 + 5) * scale;
        Mouse(sheet, QEvent::MouseButtonPress, left, Qt::LeftButton,
              Qt::LeftButton | Qt::RightButton);
        EXPECT_EQ(f.editor->core().choices().paletteTile(), 77) << scale;
        Mouse(sheet, QEvent::MouseButtonPress, cell, Qt::RightButton,
              Qt::LeftButton | Qt::RightButton);
        EXPECT_EQ(f.editor->core().choices().paletteTile(), 77) << scale;
        Mouse(sheet, QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton);
        // A drag keeps choosing; the pointer's number shows while hovering.
        Mouse(sheet, QEvent::MouseMove, cell + QPoint(32, 0) * scale, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(f.editor->core().choices().paletteTile(), 94);
        Mouse(sheet, QEvent::MouseMove, QPoint(5, 11 * 32) * scale, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(f.find<QLabel>("lblPointerTile")->text(), QStringLiteral("Pointer: 77"));
        EXPECT_EQ(f.editor->core().choices().paletteTile(), 94);
    }
}

// The drag's events skip rows 3 to 5, yet every row from 1 to 6 is painted, so the gaps between
// moves are filled. The right button erases to Ground 0, and each drag is one undo step.
TEST(MapEditorPanel, MouseOnThePlayScreenPaintsAtEveryScale) {
    for (int scale = 1; scale <= 3; ++scale) {
        EditorFixture f;
        f.window.setScale(scale);
        f.open();
        f.editor->core().choices().PaletteColumn = 4;
        Drag(f, {{1, 1}, {1, 2}, {1, 6}}, Qt::LeftButton);
        for (int y = 1; y <= 6; ++y)
            EXPECT_EQ(f.state.CurrentMap.tile(1, y).Ground, 4) << scale << " " << y;
        Drag(f, {{1, 3}}, Qt::RightButton);
        EXPECT_EQ(f.state.CurrentMap.tile(1, 3).Ground, 0);
        EXPECT_EQ(f.editor->core().undoStack().count(), 2);
    }
}

// Ctrl+Z undoes, and both Ctrl+Y and Ctrl+Shift+Z redo. Ctrl+S sends the painted map under the
// player's map number 3, closes the editor, and puts the backup back into CurrentMap.
TEST(MapEditorPanel, UndoRedoAndSendFromTheKeyboard) {
    EditorFixture f;
    ASSERT_TRUE(Activate(f.window));
    f.open();
    const MapRecord original = f.state.CurrentMap;
    f.editor->core().choices().PaletteColumn = 3;
    Drag(f, {{0, 0}, {5, 0}}, Qt::LeftButton);
    const MapRecord painted = f.state.CurrentMap;
    f.click("cmdFill");
    QWidget* keys = &f.screen();
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.state.CurrentMap, painted);
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.state.CurrentMap, original);
    QTest::keyClick(keys, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.state.CurrentMap, painted);
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(f.state.CurrentMap, painted); // the fill again
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.sent[0], req::MapData(3, painted));
    EXPECT_FALSE(f.find("picMapEditor")->isVisible());
    EXPECT_EQ(f.state.CurrentMap, original);
    // Closed, the keys are the game's again: nothing more is sent.
    QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.sent.size(), 1u);
}

// Clearing the mask zeroes only the second field of each tile, and clearing attributes zeroes only
// the fifth. The question box's title is a single space.
TEST(MapEditorPanel, ClearAsksFirstAndNoChangesNothing) {
    EditorFixture f;
    f.open();
    f.click("optMask");
    for (TileRecord& t : f.state.CurrentMap.Tiles)
        t = {1, 2, 3, 4, 5, 6, 7, 8};
    const MapRecord before = f.state.CurrentMap;
    f.click("cmdClear");
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Are you sure you wish to clear the mask layer?"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral(" "));
    box->button(QMessageBox::No)->click();
    EXPECT_EQ(f.state.CurrentMap, before);
    f.click("cmdClear");
    OpenBox()->button(QMessageBox::Yes)->click();
    EXPECT_EQ(f.state.CurrentMap.tile(7, 7), (TileRecord{1, 0, 3, 4, 5, 6, 7, 8}));

    f.click("optAttribs");
    f.click("cmdClear2");
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->text(),
              QStringLiteral("Are you sure you wish to clear the attributes on this map?"));
    OpenBox()->button(QMessageBox::Yes)->click();
    EXPECT_EQ(f.state.CurrentMap.tile(7, 7), (TileRecord{1, 0, 3, 4, 0, 6, 7, 8}));
}

// Only closeMapEditor does anything: it hands the arriving map over to the editor.
struct ForwardingMapUi : MapUi {
    MapEditor* editor = nullptr;
    void SendToServer(const QByteArray&) override {}
    void closeMapEditor() override { editor->closeForArrivedMap(); }
    void startMusic(int) override {}
    void stopMusic() override {}
};

// An arriving map closes the editor and its open dialogs and sends nothing, so the edits made are
// dropped without being uploaded.
TEST(MapEditorPanel, MapdataClosesTheEditorAndItsDialogs) {
    EditorFixture f;
    ForwardingMapUi ui;
    ui.editor = f.editor.get();
    const AppPaths paths(f.dir.path());
    RegisterMapHandlers(f.dispatcher, f.state, paths, ui);
    f.open();
    Drag(f, {{2, 2}}, Qt::LeftButton);
    f.click("cmdProperties");
    ASSERT_NE(EditorFixture::shown("frmMapProperties"), nullptr);

    MapRecord next;
    next.Name.assign(std::string_view("Next"));
    MessageBuilder m("mapdata");
    m.num(4);
    EncodeMapFields(m, next);
    QByteArray bytes = m.take();
    bytes.chop(1);
    f.dispatcher.handleMessage(bytes);
    // Lets deferred closes and deletions happen before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(f.state.EditorActive);
    EXPECT_FALSE(f.find("picMapEditor")->isVisible());
    EXPECT_EQ(EditorFixture::shown("frmMapProperties"), nullptr);
    EXPECT_EQ(f.state.IncomingMap, next);
    EXPECT_TRUE(f.sent.empty());
}

// The panel, the attribute chosen and its stored arguments all survive closing. The palette at row
// 5, column 0 shows as tile 5 * 7 = 35. With no map edits, Cancel closes the editor without asking
// a question.
TEST(MapEditorPanel, ChoicesSurviveClosingAndReopening) {
    EditorFixture f;
    f.open();
    f.click("optAttribs");
    f.click("optHeal");
    f.editor->core().choices().PaletteRow = 5;
    f.click("optKeyOpen");
    QWidget* dialog = EditorFixture::shown("frmKeyOpen");
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QScrollBar*>("scrlX")->setValue(4);
    dialog->findChild<QAbstractButton*>("cmdOk")->click();
    f.click("cmdCancel");
    EXPECT_FALSE(f.state.EditorActive);
    f.open();
    EXPECT_TRUE(f.find<QRadioButton>("optAttribs")->isChecked());
    EXPECT_TRUE(f.find<QRadioButton>("optKeyOpen")->isChecked());
    EXPECT_TRUE(f.find("fraAttribs")->isVisible());
    EXPECT_EQ(f.editor->core().choices().pending.OpenX, 4);
    EXPECT_EQ(f.find<QLabel>("lblSelectedTile")->text(), QStringLiteral("Tile 35"));
}

// Tab goes from the play screen to the editor's first control and then stays inside the panel, and
// Escape gives focus back to the play screen.
TEST(MapEditorPanel, TabFromThePlayScreenReachesTheEditorsControls) {
    EditorFixture f;
    ASSERT_TRUE(Activate(f.window));
    f.open();
    f.screen().setFocus();
    QTest::keyClick(&f.screen(), Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("optLayers"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(f.find("picMapEditor")->isAncestorOf(QApplication::focusWidget()));
    EXPECT_NE(QApplication::focusWidget(), first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), &f.screen());
}

} // namespace
} // namespace halvora
