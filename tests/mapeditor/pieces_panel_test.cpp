// The editor panel's selection, clipboard and flips from the keys and the mouse, its status
// line, the play screen's border with the neighbours' edges, and the questions about drafts.
#include "data/map_file.h"
#include "editor_fixture.h"
#include "game/sheets.h"
#include "mapeditor/map_draft.h"
#include "support/open_box.h"
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace halvora {
namespace {

using testing::EditorFixture;

// Number of the map the fixture loads. The draft tests look drafts up under it, and the
// truncated-draft message is expected to name it.
constexpr int Here = 3; // the fixture's map

// Builds a mouse event whose global position comes from mapToGlobal and delivers it at once
// through sendEvent, so its effects can be checked as soon as this returns. `button` is the button
// that changed, and `held` is what stays down after the event: a press passes the button in both,
// and a release passes NoButton as held.
void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPoint At(EditorFixture& f, QPoint tile) {
    // tile * 32 + (16, 16) is the centre of a tile in map pixels, so tile (2, 1) gives (80, 48).
    // widgetPosOf turns that into a position on the screen widget.
    return f.screen().widgetPosOf(tile * 32 + QPoint(16, 16));
}

// A press at `from`, a single move to `to` with the left button held, then a release at `to`. With
// from equal to to, this selects or paints exactly one tile.
void Drag(EditorFixture& f, QPoint from, QPoint to) {
    QWidget* s = &f.screen();
    Mouse(s, QEvent::MouseButtonPress, At(f, from), Qt::LeftButton, Qt::LeftButton);
    Mouse(s, QEvent::MouseMove, At(f, to), Qt::NoButton, Qt::LeftButton);
    Mouse(s, QEvent::MouseButtonRelease, At(f, to), Qt::LeftButton, Qt::NoButton);
}

// A move with no button held. In these tests it carries a floating pasted piece along without
// placing it.
void Hover(EditorFixture& f, QPoint tile) {
    Mouse(&f.screen(), QEvent::MouseMove, At(f, tile), Qt::NoButton, Qt::NoButton);
}

// The tests that press keys call this first and stop if the window does not become active in time.
bool Activate(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Clicks a key on the play screen widget; Escape is sent with no modifiers.
void Key(EditorFixture& f, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(&f.screen(), key, mods);
}

QString Status(EditorFixture& f) {
    return f.find<QLabel>("lblEditorStatus")->text();
}

// For each scale, opening the editor adds one 32-pixel tile on every side: 512x384 becomes
// 576x448, times the scale. Cancel with nothing painted closes the editor at once and restores
// both the size and the pixel mapping.
TEST(EditorBorder, ThePlayScreenGrowsByATileEachSideOnlyWhileTheEditorIsOpen) {
    for (int scale = 1; scale <= 3; ++scale) {
        EditorFixture f;
        f.window.setScale(scale);
        EXPECT_EQ(f.screen().size(), QSize(512, 384) * scale);
        f.open();
        EXPECT_EQ(f.screen().size(), QSize(576, 448) * scale);
        EXPECT_EQ(f.screen().frame().size(), QSize(576, 448));
        // The map's pixels keep their meaning: tile (0, 0) lies one tile in.
        EXPECT_EQ(f.screen().toFramePixel(QPoint(32, 32) * scale), QPoint(0, 0));
        f.click("cmdCancel");
        EXPECT_EQ(f.screen().size(), QSize(512, 384) * scale);
        EXPECT_EQ(f.screen().frame().size(), QSize(512, 384));
        EXPECT_EQ(f.screen().toFramePixel(QPoint(32, 32) * scale), QPoint(32, 32));
    }
}

TEST(EditorBorder, TheSizesOfferedStillFitAndTheChosenOneComesBack) {
    // The lambda reads `area` by reference, so changing it after the fixture is built changes what
    // the window sees as available.
    QSize area; // invalid: everything fits
    GameWindowOptions options;
    options.availableArea = [&area] { return area; };
    EditorFixture f(options);
    // The area is set to the exact window size at 3x with the editor closed, so 3x fits with
    // nothing to spare.
    area = f.window.windowSizeAt(3); // 3x just fits with the editor closed
    f.window.fitScalesToScreen();
    f.window.chooseScale(3);
    ASSERT_EQ(f.window.scale(), 3);
    f.open();
    // Wider by the border and the panel, 3x no longer fits; what is offered does.
    const QList<int> offered = f.window.offeredScales();
    EXPECT_FALSE(offered.contains(3));
    // The chosen scale falls to the largest one still offered.
    EXPECT_EQ(f.window.scale(), offered.last());
    for (int s : offered) {
        const QSize size = f.window.windowSizeAt(s);
        // 1x is always offered: there is nothing smaller.
        EXPECT_TRUE(s == 1 || (size.width() <= area.width() && size.height() <= area.height()))
            << s;
    }
    f.click("cmdCancel");
    // Once the editor closes, all three scales fit again and the scale chosen before opening
    // returns.
    EXPECT_EQ(f.window.offeredScales(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(f.window.scale(), 3);
}

TEST(EditorPieces, SelectCopyPasteFlipAndPlaceFromTheKeysAndTheMouse) {
    EditorFixture f;
    ASSERT_TRUE(Activate(f.window));
    // Ground 10 then 11 on row 1, with a warp carrying argument 8 on the first tile, gives a
    // two-tile piece whose order and arguments can be checked after a flip.
    f.state.CurrentMap.tile(1, 1).Ground = 10;
    f.state.CurrentMap.tile(2, 1).Ground = 11;
    f.state.CurrentMap.tile(1, 1).Attribute = TileWarp;
    f.state.CurrentMap.tile(1, 1).Arg1 = 8;
    f.open();
    const MapRecord original = f.state.CurrentMap;
    auto* select = f.find<QPushButton>("cmdSelect");
    Key(f, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(select->isChecked());
    // Dragging from tile (1, 1) to (2, 1) spans two columns of one row, which is QRect(1, 1, 2,
    // 1).
    Drag(f, {1, 1}, {2, 1});
    EXPECT_EQ(f.editor->core().selection(), QRect(1, 1, 2, 1));
    EXPECT_EQ(f.state.CurrentMap, original); // selecting paints nothing
    EXPECT_EQ(Status(f), QStringLiteral("At 2, 1   2 x 1 selected"));
    // The dashed outline runs along the selection's edge, light and dark by turns.
    const QImage frame = f.screen().frame();
    QSet<QRgb> edge;
    // Row 64, from x = 64 to 127, is the top edge of tiles (1, 1) and (2, 1) in the frame: map
    // pixel 32 plus the 32-pixel border.
    for (int x = 64; x < 128; ++x)
        edge.insert(frame.pixel(x, 64));
    EXPECT_TRUE(edge.contains(qRgb(255, 255, 255)));
    EXPECT_TRUE(edge.contains(qRgb(0, 0, 0)));

    Key(f, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(f.editor->core().clipboard().size(), QSize(2, 1));
    // Alt+S toggles the select tool off again, so the paste below floats instead of selecting.
    Key(f, Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(select->isChecked());
    Hover(f, {5, 5});
    EXPECT_FALSE(f.find<QPushButton>("cmdFlipH")->isEnabled());
    // Ctrl+V drops the copied piece at the hovered tile (5, 5), and it already shows in the map
    // while floating.
    Key(f, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(f.editor->core().isFloating());
    EXPECT_TRUE(f.find<QPushButton>("cmdFlipH")->isEnabled());
    EXPECT_EQ(f.state.CurrentMap.tile(5, 5).Ground, 10);
    Hover(f, {7, 6});
    // Moving the floating piece puts back what lay under it.
    EXPECT_EQ(f.state.CurrentMap.tile(5, 5).Ground, 1);
    EXPECT_EQ(f.state.CurrentMap.tile(7, 6).Ground, 10);
    // Alt+H mirrors the piece: 10, 11 at (7, 6) and (8, 6) become 11, 10, and the warp moves with
    // its ground to (8, 6).
    Key(f, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(f.state.CurrentMap.tile(7, 6).Ground, 11);
    EXPECT_EQ(f.state.CurrentMap.tile(8, 6).Ground, 10);
    EXPECT_EQ(f.state.CurrentMap.tile(8, 6).Arg1, 8); // the warp keeps its arguments
    f.click("cmdFlipV");                              // one row: no change
    EXPECT_EQ(f.state.CurrentMap.tile(7, 6).Ground, 11);
    // A press and release on the floating piece places it, recorded as a single undo step.
    Mouse(&f.screen(), QEvent::MouseButtonPress, At(f, {7, 6}), Qt::LeftButton, Qt::LeftButton);
    Mouse(&f.screen(), QEvent::MouseButtonRelease, At(f, {7, 6}), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(f.editor->core().isFloating());
    EXPECT_EQ(f.editor->core().undoStack().count(), 1);
    EXPECT_TRUE(Status(f).endsWith(QStringLiteral("unsent changes")));
    // Ctrl+Z takes the placement back, and the map equals the snapshot taken after opening.
    Key(f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.state.CurrentMap, original);

    // Esc drops a floating piece first, then clears the selection.
    Key(f, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(f.editor->core().isFloating());
    Key(f, Qt::Key_Escape);
    EXPECT_FALSE(f.editor->core().isFloating());
    EXPECT_EQ(f.state.CurrentMap, original);
    // The first Escape dropped only the floating piece; the selection from the earlier drag is
    // still there.
    EXPECT_FALSE(f.editor->core().selection().isEmpty());
    Key(f, Qt::Key_Escape);
    EXPECT_TRUE(f.editor->core().selection().isEmpty());
    // Cut from the keys: one step.
    Key(f, Qt::Key_S, Qt::AltModifier);
    Drag(f, {1, 1}, {1, 1});
    // Ctrl+X on a one-tile selection resets the tile to a default TileRecord, and the stack holds
    // just that one step.
    Key(f, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.state.CurrentMap.tile(1, 1), TileRecord{});
    EXPECT_EQ(f.editor->core().undoStack().count(), 1);
}

TEST(EditorPieces, ThePieceSurvivesClosingTheEditor) {
    EditorFixture f;
    ASSERT_TRUE(Activate(f.window));
    f.state.CurrentMap.tile(0, 0).Fringe = 6;
    f.open();
    f.click("cmdSelect");
    Drag(f, {0, 0}, {0, 0});
    Key(f, Qt::Key_C, Qt::ControlModifier);
    f.click("cmdCancel");
    // Switches to another map and blanks every tile, so only the clipboard can bring fringe 6
    // back.
    f.state.SetPlayerMap(1, 4);
    for (TileRecord& t : f.state.CurrentMap.Tiles)
        t = TileRecord{};
    f.open();
    EXPECT_TRUE(f.editor->core().selection().isEmpty());
    // Tile (15, 11) is the bottom-right corner of the 16 x 12 tile map (512 / 32 by 384 / 32).
    Hover(f, {15, 11});
    Key(f, Qt::Key_V, Qt::ControlModifier);
    Mouse(&f.screen(), QEvent::MouseButtonPress, At(f, {15, 11}), Qt::LeftButton, Qt::LeftButton);
    Mouse(&f.screen(), QEvent::MouseButtonRelease, At(f, {15, 11}), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.state.CurrentMap.tile(15, 11).Fringe, 6);
}

TEST(EditorDrafts, CancelAsksToKeepTheDraftAndTheNextOpeningOffersIt) {
    EditorFixture f;
    f.open();
    // Palette column 5 is what the single-tile drag at (4, 4) paints, so the map differs from the
    // loaded one.
    f.editor->core().choices().PaletteColumn = 5;
    Drag(f, {4, 4}, {4, 4});
    const MapRecord painted = f.state.CurrentMap;
    f.click("cmdCancel");
    QMessageBox* keep = OpenBox();
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->text().startsWith(QStringLiteral("Keep the unsent changes as a draft?")));
    keep->button(QMessageBox::Cancel)->click(); // back to editing
    EXPECT_TRUE(f.state.EditorActive);
    f.click("cmdCancel");
    // Yes keeps the draft and closes the editor, and the map returns to what it was before
    // painting.
    OpenBox()->button(QMessageBox::Yes)->click();
    EXPECT_FALSE(f.state.EditorActive);
    EXPECT_NE(f.state.CurrentMap, painted);

    f.open();
    // Opening again finds the kept draft for map Here and asks about it before editing starts.
    QMessageBox* offer = OpenBox();
    ASSERT_NE(offer, nullptr);
    const DraftLookup d = FindDraft(AppPaths(f.dir.path()), Here);
    ASSERT_EQ(d.state, DraftState::Offered);
    // The question shows the draft's write time in local time, to the minute.
    EXPECT_EQ(offer->text(),
              QStringLiteral("Restore the unsent changes of %1?")
                  .arg(d.draft.written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    offer->button(QMessageBox::Yes)->click();
    EXPECT_EQ(f.state.CurrentMap, painted);
    // The restored draft comes back as one undoable step.
    EXPECT_EQ(f.editor->core().undoStack().count(), 1);

    // Cancel and No: the draft is gone and nothing is offered again.
    f.click("cmdCancel");
    OpenBox()->button(QMessageBox::No)->click();
    EXPECT_EQ(FindDraft(AppPaths(f.dir.path()), Here).state, DraftState::None);
    f.open();
    // Lets any queued events run, so a question posted late would show before the check that no
    // box is open.
    QApplication::processEvents();
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST(EditorDrafts, ATruncatedDraftIsReportedAndIgnored) {
    EditorFixture f;
    const AppPaths paths(f.dir.path());
    ASSERT_TRUE(SaveDraft(paths, Here, f.state.CurrentMap));
    {
        QFile file(DraftFilePath(paths, Here));
        // Cutting the saved draft to 100 bytes leaves a file that is there but cannot be read back
        // whole.
        ASSERT_TRUE(file.resize(100));
    }
    f.open();
    EXPECT_TRUE(f.state.EditorActive);
    // An unreadable draft asks no question; it is reported in the chat box and its file is
    // deleted.
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_TRUE(f.window.chatBox().toPlainText().contains(
        QStringLiteral("The draft of map 3 could not be read and was removed.")));
    EXPECT_FALSE(QFile::exists(DraftFilePath(paths, Here)));
}

TEST(EditorBorder, ShowsTheNeighboursEdgesDimmedAndAMissingOneHatchedWithItsNumber) {
    EditorFixture f;
    const AppPaths paths(f.dir.path());
    // Map 5 above, every tile of it cell 20; map 6 to the left is not in the cache.
    f.state.IncomingMap = MapRecord{};
    for (TileRecord& t : f.state.IncomingMap.Tiles)
        t.Ground = 20;
    // Map 5 goes to the cache with every ground cell set to 20, so its bottom row shows above the
    // edited map.
    ASSERT_TRUE(SaveMapFile(f.state, paths, 5));
    f.state.CurrentMap.Up = 5;
    f.state.CurrentMap.Left = 6;
    const Sheets sheets{MakeSheet(testing::TallTileSheet()), MakeSheet(QImage()),
                        MakeSheet(QImage())};
    // The border is drawn from these sheets; only the first holds tiles.
    f.editor->setSheets([&sheets] { return &sheets; });
    QImage game(512, 384, QImage::Format_RGB32);
    // A solid colour for the game frame sets the map area apart from anything drawn in the border.
    game.fill(qRgb(10, 200, 30));
    f.screen().setFrame(game);
    f.open();
    const QImage frame = f.screen().frame();
    ASSERT_EQ(frame.size(), QSize(576, 448));
    // The map itself, one tile in.
    EXPECT_EQ(frame.pixel(32, 32), qRgb(10, 200, 30));
    EXPECT_EQ(frame.pixel(543, 415), qRgb(10, 200, 30));
    // Above: map 5's bottom row, cell 20's colour darkened.
    const QColor up = frame.pixelColor(100, 16);
    EXPECT_LT(up.blue(), 200);
    EXPECT_GT(up.blue(), 40);
    EXPECT_NEAR(up.green() * 2.0, up.blue(), 4.0); // the cell's 100 : 200, kept in proportion
    // Left: hatched, with the number on it.
    QSet<QRgb> left;
    for (int y = 32; y < 416; ++y)
        for (int x = 0; x < 32; ++x)
            left.insert(frame.pixel(x, y));
    EXPECT_GE(left.size(), 3); // background, hatching and the number's letters
    EXPECT_TRUE(left.contains(qRgb(232, 220, 192)));
    // Right and below lead nowhere: plain.
    EXPECT_EQ(frame.pixel(560, 200), frame.pixel(200, 440));
    // Other neighbours in the properties: the border follows.
    MapHeader h = HeaderOf(f.state.CurrentMap);
    h.Up = 0;
    // Setting a header with no map above redraws the border at once, so the top strip turns plain
    // like the others.
    f.editor->core().setHeader(h);
    EXPECT_EQ(f.screen().frame().pixel(100, 16), frame.pixel(560, 200));
}

} // namespace
} // namespace halvora
