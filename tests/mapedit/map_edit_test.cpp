// The editor's operations on the current map: the brush table, drags, rectangles, fill and
// clear, the palette number, the backup, the upload and undo.
#include "data/clock.h"
#include "edit_fixture.h"
#include "game/input.h"
#include "net/requests.h"
#include <gtest/gtest.h>
#include <vector>

namespace halvora {
namespace {

// Every tile starts as {1, 2, 3, 4, TileWarp, 7, 8, 9}, so any change shows up against known
// values.
struct Editing : EditFixture {
    void SetUp() override {
        MapRecord map;
        map.Name.assign(std::string_view("Meadow"));
        for (TileRecord& t : map.Tiles)
            t = {1, 2, 3, 4, TileWarp, 7, 8, 9};
        openOn(map);
    }
    TileRecord& tile(int x, int y) { return state.CurrentMap.tile(x, y); }
    // Presses and releases at the middle of the tile, as one whole click.
    void click(Qt::MouseButton b, int tx, int ty, Qt::KeyboardModifiers m = {}) {
        core.pressAt(b, m, px(tx, ty));
        core.release();
    }
    int count(auto pred) const {
        return static_cast<int>(
            std::count_if(state.CurrentMap.Tiles.begin(), state.CurrentMap.Tiles.end(), pred));
    }
};

struct BrushCase {
    EditorAttribute option;
    int attribute, arg1, arg2, arg3;
};

TEST_F(Editing, LeftButtonPaintsEachAttributeWithItsArguments) {
    PendingArgs& p = core.choices().pending;
    // Pending arguments per attribute; each case below shows which ones the brush takes: Warp
    // takes 11, 12, 13, Item takes 21, 22, Key takes 31, 1, and KeyOpen takes 41, 42.
    p = {11, 12, 13, 21, 22, 31, 1, 41, 42};
    const BrushCase cases[] = {
        {EditorAttribute::Blocked, 1, 7, 8, 9}, // the warp's arguments stay
        {EditorAttribute::Warp, 2, 11, 12, 13},   {EditorAttribute::Item, 3, 21, 22, 0},
        {EditorAttribute::NpcAvoid, 4, 0, 0, 0},  {EditorAttribute::Key, 5, 31, 1, 0},
        {EditorAttribute::KeyOpen, 6, 41, 42, 0}, {EditorAttribute::Heal, 7, 0, 0, 0},
        {EditorAttribute::Kill, 8, 0, 0, 0},
    };
    core.choices().attributeMode = true;
    for (const BrushCase& c : cases) {
        // Each case starts from the same warp tile, so what stays behind from one case cannot leak
        // into the next.
        tile(3, 4) = {1, 2, 3, 4, TileWarp, 7, 8, 9};
        core.choices().attribute = c.option;
        click(Qt::LeftButton, 3, 4);
        const TileRecord want{1,
                              2,
                              3,
                              4,
                              static_cast<std::uint8_t>(c.attribute),
                              static_cast<std::int16_t>(c.arg1),
                              static_cast<std::int16_t>(c.arg2),
                              static_cast<std::int16_t>(c.arg3)};
        EXPECT_EQ(tile(3, 4), want) << "attribute " << c.attribute;
        // The right button clears the attribute and its arguments, whatever is chosen.
        click(Qt::RightButton, 3, 4);
        EXPECT_EQ(tile(3, 4), (TileRecord{1, 2, 3, 4, 0, 0, 0, 0}));
    }
}

TEST_F(Editing, LayerModePaintsAndErasesOnlyTheChosenLayer) {
    // Row 2, column 3 of the seven-wide palette is tile 2 × 7 + 3 = 17, the value in each painted
    // row below.
    core.choices().PaletteRow = 2;
    core.choices().PaletteColumn = 3;
    const struct {
        EditorLayer layer;
        TileRecord painted, erased;
    } cases[] = {
        {EditorLayer::Ground, {17, 2, 3, 4, 2, 7, 8, 9}, {0, 2, 3, 4, 2, 7, 8, 9}},
        {EditorLayer::Mask, {1, 17, 3, 4, 2, 7, 8, 9}, {1, 0, 3, 4, 2, 7, 8, 9}},
        {EditorLayer::Anim, {1, 2, 17, 4, 2, 7, 8, 9}, {1, 2, 0, 4, 2, 7, 8, 9}},
        {EditorLayer::Fringe, {1, 2, 3, 17, 2, 7, 8, 9}, {1, 2, 3, 0, 2, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        tile(0, 0) = {1, 2, 3, 4, 2, 7, 8, 9};
        core.choices().layer = c.layer;
        click(Qt::LeftButton, 0, 0);
        EXPECT_EQ(tile(0, 0), c.painted);
        click(Qt::RightButton, 0, 0);
        EXPECT_EQ(tile(0, 0), c.erased);
    }
}

// The map is 16 × 12 tiles (192), so column 16, row 12 and pixel x = -1 are all off it. None of
// these may change the map or add an undo step.
TEST_F(Editing, OtherButtonsAndPointsOffTheMapDoNothing) {
    const MapRecord before = state.CurrentMap;
    click(Qt::MiddleButton, 1, 1);
    core.moveTo(Qt::LeftButton | Qt::RightButton, px(2, 2));
    core.release();
    click(Qt::LeftButton, 16, 0);
    click(Qt::LeftButton, 0, 12);
    core.pressAt(Qt::LeftButton, {}, {-1, 5});
    core.release();
    EXPECT_EQ(state.CurrentMap, before);
    EXPECT_EQ(core.undoStack().count(), 0);
}

TEST_F(Editing, NothingHappensWhileTheEditorIsClosed) {
    core.close();
    const MapRecord before = state.CurrentMap;
    click(Qt::LeftButton, 1, 1);
    core.fillSelectedLayer();
    EXPECT_EQ(state.CurrentMap, before);
}

TEST_F(Editing, DragPaintsEveryTileOnThePathEvenWhenEventsSkipTiles) {
    core.choices().PaletteColumn = 5;
    // A slow drag along row 2, then one fast jump to the far corner.
    core.pressAt(Qt::LeftButton, {}, px(0, 2));
    for (int x = 1; x <= 4; ++x)
        core.moveTo(Qt::LeftButton, px(x, 2));
    // From tile (4, 2) to (15, 11): the core has to fill in the tiles between, since the events
    // skip them.
    core.moveTo(Qt::LeftButton, px(15, 11)); // 11 columns and 9 rows in one event
    core.release();
    for (int x = 0; x <= 4; ++x)
        EXPECT_EQ(tile(x, 2).Ground, 5) << x;
    // Every column and every row between the two events was crossed.
    for (int x = 4; x <= 15; ++x) {
        int painted = 0;
        for (int y = 2; y <= 11; ++y)
            painted += tile(x, y).Ground == 5;
        EXPECT_GE(painted, 1) << "column " << x;
    }
    for (int y = 2; y <= 11; ++y) {
        int painted = 0;
        for (int x = 4; x <= 15; ++x)
            painted += tile(x, y).Ground == 5;
        EXPECT_GE(painted, 1) << "row " << y;
    }
    EXPECT_EQ(tile(15, 11).Ground, 5);
    // Column 15 at row 2 lies away from the diagonal line, so it keeps its ground of 1.
    EXPECT_EQ(tile(15, 2).Ground, 1); // off the path
    // The whole stroke is one step.
    EXPECT_EQ(core.undoStack().count(), 1);
    core.undo();
    EXPECT_EQ(count([](const TileRecord& t) { return t.Ground == 5; }), 0);
}

TEST(TilesAlong, CrossesEveryTileOfAStraightPath) {
    // Pixel x from 16 to 176 covers tiles 0 through 5, six tiles in all.
    const auto tiles = TilesAlong({16, 16}, {16 + 5 * 32, 16});
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles.back(), QPoint(5, 0));
    // No diagonal jumps: each tile touches the one before by a side.
    const auto diagonal = TilesAlong({0, 0}, {200, 150});
    for (std::size_t i = 1; i < diagonal.size(); ++i)
        EXPECT_EQ((diagonal[i] - diagonal[i - 1]).manhattanLength(), 1) << i;
    // Pixel (-1, -33) lands in tile (-1, -2): division rounds down, where truncation would give
    // (0, -1).
    EXPECT_EQ(TileOfPixel({-1, -33}), QPoint(-1, -2));
}

TEST_F(Editing, RightDragErasesAlongThePath) {
    core.choices().layer = EditorLayer::Mask;
    core.pressAt(Qt::RightButton, {}, px(2, 0));
    core.moveTo(Qt::RightButton, px(2, 6));
    core.release();
    for (int y = 0; y <= 6; ++y)
        EXPECT_EQ(tile(2, y).Mask, 0) << y;
    // The stroke ends at row 6, so row 7 keeps its mask of 2.
    EXPECT_EQ(tile(2, 7).Mask, 2);
}

TEST_F(Editing, ShiftDragFillsTheRectangleAsOneStep) {
    core.choices().PaletteColumn = 6;
    core.pressAt(Qt::LeftButton, Qt::ShiftModifier, px(5, 4));
    core.moveTo(Qt::LeftButton, px(9, 9)); // a preview that the final rectangle replaces
    // From anchor (5, 4) to (3, 6) the rectangle is x 3–5 by y 4–6. The larger preview to (9, 9)
    // must leave nothing behind.
    core.moveTo(Qt::LeftButton, px(3, 6));
    core.release();
    EXPECT_EQ(count([](const TileRecord& t) { return t.Ground == 6; }), 3 * 3);
    for (int y = 4; y <= 6; ++y)
        for (int x = 3; x <= 5; ++x)
            EXPECT_EQ(tile(x, y).Ground, 6);
    EXPECT_EQ(core.undoStack().count(), 1);
    // In attribute mode it lays the chosen attribute.
    core.choices().attributeMode = true;
    core.choices().attribute = EditorAttribute::Heal;
    core.pressAt(Qt::LeftButton, Qt::ShiftModifier, px(0, 0));
    core.moveTo(Qt::LeftButton, px(1, 1));
    core.release();
    EXPECT_EQ(count([](const TileRecord& t) { return t.Attribute == TileHeal; }), 4);
    core.undo();
    core.undo();
    // Two undos remove the attribute rectangle and then the ground rectangle, and every tile is
    // back to ground 1 with attribute 2.
    EXPECT_EQ(count([](const TileRecord& t) { return t.Ground == 1 && t.Attribute == 2; }),
              MapTileCount);
}

TEST_F(Editing, FillSetsTheWholeLayerOnlyInLayerMode) {
    core.choices().layer = EditorLayer::Fringe;
    core.choices().PaletteColumn = 6;
    core.fillSelectedLayer();
    // All 192 tiles get fringe 6 while ground stays 1.
    EXPECT_EQ(count([](const TileRecord& t) { return t.Fringe == 6 && t.Ground == 1; }), 192);
    const MapRecord filled = state.CurrentMap;
    core.choices().attributeMode = true;
    // In attribute mode fill does nothing and adds no step.
    core.fillSelectedLayer();
    EXPECT_EQ(state.CurrentMap, filled);
    EXPECT_EQ(core.undoStack().count(), 1);
}

TEST_F(Editing, ClearsEmptyOneLayerOrTheAttributesKeepingArguments) {
    core.clearLayer(EditorLayer::Anim);
    EXPECT_EQ(count([](const TileRecord& t) { return t == TileRecord{1, 2, 0, 4, 2, 7, 8, 9}; }),
              192);
    core.clearAllAttributes();
    // Clearing attributes zeroes only the attribute byte; the arguments 7, 8, 9 stay.
    EXPECT_EQ(count([](const TileRecord& t) { return t == TileRecord{1, 2, 0, 4, 0, 7, 8, 9}; }),
              192);
    EXPECT_EQ(core.undoStack().count(), 2);
}

TEST_F(Editing, PaletteCellAfterScrollingGivesTheSheetNumber) {
    // Row 3, column 2 of the picker scrolled to 10: the sheet pixel already counts the rows.
    core.pickPalette(Qt::LeftButton, {2 * 32 + 20, (10 + 3) * 32 + 1});
    EXPECT_EQ(core.choices().paletteTile(), 93);
    core.pickPalette(Qt::RightButton, {0, 0}); // only the left button chooses
    EXPECT_EQ(core.choices().paletteTile(), 93);
}

TEST_F(Editing, CancelRestoresTilesAndHeaderAndSendSendsTheEditedMap) {
    const MapRecord original = state.CurrentMap;
    click(Qt::LeftButton, 1, 1);
    MapHeader h = HeaderOf(state.CurrentMap);
    h.Name = QStringLiteral("Changed");
    h.Up = 12;
    core.setHeader(h);
    // Header changes take effect on the current map right away, so close has to restore them too.
    EXPECT_EQ(state.CurrentMap.Up, 12);
    core.close();
    EXPECT_EQ(state.CurrentMap, original);
    EXPECT_FALSE(state.EditorActive);
    EXPECT_TRUE(sent.empty());

    core.open();
    click(Qt::LeftButton, 1, 1);
    MapRecord edited = state.CurrentMap;
    ASSERT_TRUE(core.upload());
    ASSERT_EQ(sent.size(), 1u);
    // Upload sends the edited map for map 7 and then puts the backup back on screen.
    EXPECT_EQ(sent[0], req::MapData(7, edited));
    EXPECT_EQ(state.CurrentMap, original); // shown as before until the server sends it again
    EXPECT_FALSE(state.EditorActive);
}

TEST_F(Editing, UndoAndRedoStrokeFillAndProperties) {
    const MapRecord original = state.CurrentMap;
    core.pressAt(Qt::LeftButton, {}, px(0, 0));
    core.moveTo(Qt::LeftButton, px(3, 0));
    core.release();
    const MapRecord afterStroke = state.CurrentMap;
    core.choices().layer = EditorLayer::Mask;
    core.fillSelectedLayer();
    const MapRecord afterFill = state.CurrentMap;
    MapHeader h = HeaderOf(state.CurrentMap);
    h.Music = 4;
    core.setHeader(h);
    // Setting a header equal to the current one adds no step, which keeps the count at three.
    core.setHeader(h); // no change, no step
    const MapRecord afterHeader = state.CurrentMap;
    ASSERT_EQ(core.undoStack().count(), 3);

    core.undo();
    EXPECT_EQ(state.CurrentMap, afterFill);
    core.undo();
    EXPECT_EQ(state.CurrentMap, afterStroke);
    core.undo();
    EXPECT_EQ(state.CurrentMap, original);
    core.redo();
    core.redo();
    core.redo();
    EXPECT_EQ(state.CurrentMap, afterHeader);
    core.undo();
    EXPECT_EQ(state.CurrentMap.Music, original.Music);
    // Sending after an undo sends the undone map.
    ASSERT_TRUE(core.upload());
    // Upload takes the map as it stands after undo, not the last map redo reached.
    EXPECT_EQ(sent.back(), req::MapData(7, afterFill));
}

TEST_F(Editing, AMapArrivingUnderTheEditorDropsTheStepsOfTheOldOne) {
    click(Qt::LeftButton, 1, 1);
    MapRecord arrived;
    arrived.Name.assign(std::string_view("Cave"));
    // Replacing the map from outside the editor invalidates the old steps, so undo must not apply
    // them to the new map.
    state.CurrentMap = arrived; // the cached copy of the next map came in
    core.undo();
    EXPECT_EQ(state.CurrentMap, arrived);
    EXPECT_EQ(core.undoStack().count(), 0);
}

TEST_F(Editing, ASecondOpeningKeepsTheFirstBackup) {
    const MapRecord original = state.CurrentMap;
    click(Qt::LeftButton, 1, 1);
    // Opening again while already open must not replace the backup with the edited map, or close
    // would keep the click.
    core.open();
    core.close();
    EXPECT_EQ(state.CurrentMap, original);
}

TEST_F(Editing, ControlDoesNotAttackWhileEditing) {
    ManualClock clock{100000};
    PlayContext play{state, clock, [this](const QByteArray& m) { sent.push_back(m); }};
    // With Control held, TryMeleeAttack sends nothing while the editor is open and sends one
    // Attack request once it is closed.
    state.ControlHeld = true;
    TryMeleeAttack(play);
    EXPECT_TRUE(sent.empty());
    core.close();
    TryMeleeAttack(play);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], req::Attack());
}

} // namespace
} // namespace halvora
