// Selecting, copying, cutting and pasting pieces of a map, the flips, and a piece carried from
// one map to the next, driven as the play screen drives the editor.
#include "edit_fixture.h"
#include "net/requests.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace halvora {
namespace {

// A tile that says where it came from.
TileRecord Marked(int x, int y) {
    // Every field is derived from the tile's position, so any copy can be traced back to where it
    // came from. The +1 on the first two fields keeps even the tile at (0, 0) different from a
    // default TileRecord, which is what cut writes. The fifth field makes every tile a warp whose
    // arguments are its own x and y.
    return {static_cast<std::int16_t>(x + 1),
            static_cast<std::int16_t>(y + 1),
            static_cast<std::int16_t>(100 + x),
            static_cast<std::int16_t>(200 + y),
            TileWarp,
            static_cast<std::int16_t>(x),
            static_cast<std::int16_t>(y),
            9};
}

// The tests treat the result as 16 by 12 tiles; for example, the whole-map selection is QRect(0,
// 0, 16, 12).
MapRecord MarkedMap() {
    MapRecord m;
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            m.tile(x, y) = Marked(x, y);
    return m;
}

// Only Ground is set, so a pasted Marked tile always differs from the background and every written
// tile can be checked against the expected map.
MapRecord PlainMap(std::int16_t ground) {
    MapRecord m;
    for (TileRecord& t : m.Tiles)
        t.Ground = ground;
    return m;
}

// Each test starts with the editor open on MarkedMap. select turns the select tool on only for its
// own drag and turns it off afterwards, so a later place() press puts down a floating piece
// instead of starting a new selection.
struct Pieces : EditFixture {
    void SetUp() override { openOn(MarkedMap()); }
    void select(QPoint from, QPoint to) {
        core.setSelectTool(true);
        core.pressAt(Qt::LeftButton, {}, px(from.x(), from.y()));
        core.moveTo(Qt::LeftButton, px(to.x(), to.y()));
        core.release();
        core.setSelectTool(false);
    }
    // No button is held, so a floating piece follows the pointer without being placed.
    void hover(QPoint tile) { core.moveTo(Qt::NoButton, px(tile.x(), tile.y())); }
    // A full press and release at one tile; with a piece floating, this is what places it.
    void place(QPoint tile) {
        core.pressAt(Qt::LeftButton, {}, px(tile.x(), tile.y()));
        core.release();
    }
};

// from and to may come in either order; the test normalises them into a rectangle before
// comparing.
struct PasteCase {
    const char* what;
    QPoint from, to; // the selecting drag
    QPoint at;       // where the piece is placed
    QRect placed;    // the tiles written
};

// A piece is copied from MarkedMap and pasted over PlainMap(5), and only the part that lands on
// the map is written. For example, "across the right edge" selects columns 1..4 and rows 1..2, a 4
// x 2 piece; placed at (14, 5), only columns 14 and 15 fit, giving QRect(14, 5, 2, 2).
TEST_F(Pieces, CopyAndPasteWriteThePieceCutAtTheEdges) {
    const PasteCase cases[] = {
        {"inside the map", {2, 3}, {4, 5}, {8, 6}, QRect(8, 6, 3, 3)},
        {"across the right edge", {4, 2}, {1, 1}, {14, 5}, QRect(14, 5, 2, 2)},
        {"across the bottom edge", {0, 0}, {2, 3}, {5, 10}, QRect(5, 10, 3, 2)},
        {"past the corner", {0, 0}, {2, 3}, {15, 11}, QRect(15, 11, 1, 1)},
        {"one tile", {7, 7}, {7, 7}, {0, 0}, QRect(0, 0, 1, 1)},
        {"the whole map", {0, 0}, {15, 11}, {0, 0}, QRect(0, 0, 16, 12)},
        {"the whole map, moved", {15, 11}, {0, 0}, {3, 2}, QRect(3, 2, 13, 10)},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing and reopening resets the map for each case, while the clipboard carries over
        // between openings.
        core.close();
        state.CurrentMap = MarkedMap();
        core.open();
        select(c.from, c.to);
        // Both corners are inclusive, so a drag from (4, 2) to (1, 1) becomes QRect(1, 1, 4, 2).
        const QRect area(QPoint(std::min(c.from.x(), c.to.x()), std::min(c.from.y(), c.to.y())),
                         QPoint(std::max(c.from.x(), c.to.x()), std::max(c.from.y(), c.to.y())));
        EXPECT_EQ(core.selection(), area);
        ASSERT_TRUE(core.copySelection());
        EXPECT_EQ(core.clipboard().size(), area.size());
        // Pasted over a plain map, so every written tile shows.
        core.close();
        state.CurrentMap = PlainMap(5);
        core.open();
        // Hovering first sets where paste puts the floating piece.
        hover(c.at);
        ASSERT_TRUE(core.paste());
        place(c.at);
        EXPECT_FALSE(core.isFloating());
        MapRecord want = PlainMap(5);
        // The tile at (x, y) comes from the source at area + (x, y) - at. In "inside the map",
        // tile (9, 7) gets Marked(2 + 1, 3 + 1).
        for (int y = c.placed.top(); y <= c.placed.bottom(); ++y)
            for (int x = c.placed.left(); x <= c.placed.right(); ++x)
                want.tile(x, y) = Marked(area.x() + x - c.at.x(), area.y() + y - c.at.y());
        EXPECT_EQ(state.CurrentMap, want);
        // Showing the floating piece added no step; only placing it did, and undoing that one step
        // restores the plain map.
        EXPECT_EQ(core.undoStack().count(), 1);
        core.undo();
        EXPECT_EQ(state.CurrentMap, PlainMap(5));
        core.redo();
        EXPECT_EQ(state.CurrentMap, want);
    }
}

TEST_F(Pieces, SelectingPastTheEdgesKeepsToTheMapAndPaintsNothing) {
    core.setSelectTool(true);
    // The press lands in the editor's border, and the drag ends past the bottom-right corner; the
    // selection is clamped to all 16 x 12 tiles.
    core.pressAt(Qt::LeftButton, {}, {-20, -40}); // in the border above and left of the map
    core.moveTo(Qt::LeftButton, px(3, 2));
    core.moveTo(Qt::LeftButton, px(20, 30));
    core.release();
    EXPECT_EQ(core.selection(), QRect(0, 0, 16, 12));
    EXPECT_EQ(state.CurrentMap, MarkedMap());
    EXPECT_EQ(core.undoStack().count(), 0);
    // A new drag replaces it; Esc clears it.
    core.pressAt(Qt::LeftButton, {}, px(5, 5));
    core.release();
    EXPECT_EQ(core.selection(), QRect(5, 5, 1, 1));
    EXPECT_TRUE(core.escape());
    EXPECT_TRUE(core.selection().isEmpty());
    // With nothing left to clear, escape reports false, and copy and cut refuse an empty
    // selection.
    EXPECT_FALSE(core.escape());
    EXPECT_FALSE(core.copySelection());
    EXPECT_FALSE(core.cutSelection());
}

// Cutting puts the source tiles on the clipboard and writes default tiles over the area, all in a
// single undo step.
TEST_F(Pieces, CutCopiesAndClearsAsOneStep) {
    select({3, 3}, {5, 4});
    ASSERT_TRUE(core.cutSelection());
    EXPECT_EQ(core.clipboard().size(), QSize(3, 2));
    EXPECT_EQ(core.clipboard().at(0, 0), Marked(3, 3));
    EXPECT_EQ(core.clipboard().at(2, 1), Marked(5, 4));
    MapRecord cleared = MarkedMap();
    for (int y = 3; y <= 4; ++y)
        for (int x = 3; x <= 5; ++x)
            cleared.tile(x, y) = TileRecord{};
    EXPECT_EQ(state.CurrentMap, cleared);
    EXPECT_EQ(core.undoStack().count(), 1);
    core.undo();
    EXPECT_EQ(state.CurrentMap, MarkedMap());
    core.redo();
    EXPECT_EQ(state.CurrentMap, cleared);
    // Moving it: paste where it came from plus one, place, and both steps undo in turn.
    hover({4, 3});
    ASSERT_TRUE(core.paste());
    place({4, 3});
    EXPECT_EQ(core.undoStack().count(), 2);
    EXPECT_EQ(state.CurrentMap.tile(4, 3), Marked(3, 3));
    EXPECT_EQ(state.CurrentMap.tile(3, 3), TileRecord{});
    core.undo();
    EXPECT_EQ(state.CurrentMap, cleared);
    core.undo();
    EXPECT_EQ(state.CurrentMap, MarkedMap());
}

// While floating, the piece is written into CurrentMap as a preview, and moving it puts back the
// tiles it covered. At (9, 2), the 2 x 1 piece covers (9, 2) and (10, 2), so (10, 2) shows
// Marked(1, 0).
TEST_F(Pieces, TheFloatingPieceFollowsThePointerUntilPlacedOrDropped) {
    select({0, 0}, {1, 0});
    ASSERT_TRUE(core.copySelection());
    hover({6, 6});
    ASSERT_TRUE(core.paste());
    EXPECT_TRUE(core.isFloating());
    EXPECT_EQ(core.floatingArea(), QRect(6, 6, 2, 1));
    EXPECT_EQ(state.CurrentMap.tile(6, 6), Marked(0, 0)); // shown where it would land
    hover({9, 2});
    EXPECT_EQ(state.CurrentMap.tile(6, 6), Marked(6, 6)); // the old place is as it was
    EXPECT_EQ(state.CurrentMap.tile(10, 2), Marked(1, 0));
    // Off the map it is still carried; only what lands on the map shows.
    core.moveTo(Qt::NoButton, {-40, 100});
    // The piece's area can run off the map to negative tile positions; no tile lands, so the map
    // is unchanged.
    EXPECT_EQ(core.floatingArea(), QRect(-2, 3, 2, 1));
    EXPECT_EQ(state.CurrentMap, MarkedMap());
    // The right button neither places nor paints.
    core.pressAt(Qt::RightButton, {}, px(2, 2));
    core.release();
    EXPECT_TRUE(core.isFloating());
    EXPECT_TRUE(core.escape());
    EXPECT_FALSE(core.isFloating());
    EXPECT_EQ(state.CurrentMap, MarkedMap());
    EXPECT_EQ(core.undoStack().count(), 0);
    EXPECT_FALSE(core.hasUnsentChanges());
}

// The piece is dropped rather than placed: tile (4, 4) keeps MarkedMap's own Mask, not the copied
// tile's.
TEST_F(Pieces, OtherOperationsDropTheFloatingPieceFirst) {
    select({0, 0}, {0, 0});
    ASSERT_TRUE(core.copySelection());
    hover({4, 4});
    ASSERT_TRUE(core.paste());
    core.fillSelectedLayer();
    EXPECT_FALSE(core.isFloating());
    EXPECT_EQ(state.CurrentMap.tile(4, 4).Mask, Marked(4, 4).Mask);
    // Sending sends the map without the piece that was never placed.
    core.undo();
    hover({4, 4});
    ASSERT_TRUE(core.paste());
    ASSERT_TRUE(core.upload());
    ASSERT_EQ(sent.size(), 1u);
    // The upload carries the fixture's map without the unplaced preview tiles.
    EXPECT_EQ(sent[0], req::MapData(7, MarkedMap()));
}

// The left-right flip maps x to width-1-x, and the top-bottom flip maps y to height-1-y. Applying
// either flip twice gives back the piece, and a 1 x 1 piece is unchanged by both.
TEST(PieceFlips, MirrorPositionsAndKeepEveryTileAsItIs) {
    MapRecord m = MarkedMap();
    const MapPiece p = CopyPiece(m, QRect(2, 1, 3, 2));
    const MapPiece lr = FlipLeftRight(p);
    const MapPiece tb = FlipTopBottom(p);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(lr.at(x, y), p.at(2 - x, y));
            EXPECT_EQ(tb.at(x, y), p.at(x, 1 - y));
        }
    EXPECT_EQ(FlipLeftRight(lr), p);
    EXPECT_EQ(FlipTopBottom(tb), p);
    const MapPiece one = CopyPiece(m, QRect(4, 4, 1, 1));
    EXPECT_EQ(FlipLeftRight(one), one);
    EXPECT_EQ(FlipTopBottom(one), one);
}

// The piece covers columns 2..4 and rows 1..2. After the horizontal flip, its top-left is
// Marked(4, 1); after the vertical flip too, it is Marked(4, 2). The flips and the placing
// together make one undo step.
TEST_F(Pieces, FlippingTheFloatingPieceShowsAndPlacesItMirrored) {
    select({2, 1}, {4, 2});
    ASSERT_TRUE(core.copySelection());
    hover({8, 8});
    ASSERT_TRUE(core.paste());
    core.flipFloating(Qt::Horizontal);
    EXPECT_EQ(state.CurrentMap.tile(8, 8), Marked(4, 1));
    core.flipFloating(Qt::Vertical);
    EXPECT_EQ(state.CurrentMap.tile(8, 8), Marked(4, 2));
    place({8, 8});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            // A warp's arguments are kept as they are: the tile is the same record.
            EXPECT_EQ(state.CurrentMap.tile(8 + x, 8 + y), Marked(4 - x, 2 - y));
    EXPECT_EQ(core.undoStack().count(), 1);
}

// The clipboard outlives closing the editor, and the upload uses the map number now set for the
// player (8).
TEST_F(Pieces, APieceIsCarriedToTheNextMap) {
    select({1, 1}, {3, 2});
    ASSERT_TRUE(core.copySelection());
    core.close();
    // The player walks on: another map, the editor opened again there.
    state.SetPlayerMap(Me, 8);
    state.CurrentMap = PlainMap(3);
    core.open();
    hover({10, 9});
    ASSERT_TRUE(core.paste());
    place({10, 9});
    MapRecord want = PlainMap(3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            want.tile(10 + x, 9 + y) = Marked(1 + x, 1 + y);
    EXPECT_EQ(state.CurrentMap, want);
    ASSERT_TRUE(core.upload());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], req::MapData(8, want));
}

// Paste fails with an empty clipboard, and also while the editor is closed even when the clipboard
// is filled.
TEST_F(Pieces, NothingToPasteOrWhileClosed) {
    EXPECT_FALSE(core.paste());
    select({0, 0}, {0, 0});
    ASSERT_TRUE(core.copySelection());
    core.close();
    EXPECT_FALSE(core.paste());
    EXPECT_FALSE(core.isFloating());
}

// The pointer shown is the last one moved to, which is the end of the selecting drag (6, 4), not
// the earlier hover. StatusLine joins the parts with three spaces and is empty when there is
// nothing to show.
TEST_F(Pieces, StatusNamesThePointerTheSelectionAndUnsentChanges) {
    EXPECT_EQ(StatusLine(core.status()), QString());
    hover({3, 4});
    select({2, 2}, {6, 4});
    const EditorStatus s = core.status();
    ASSERT_TRUE(s.pointer);
    EXPECT_EQ(*s.pointer, QPoint(6, 4));
    EXPECT_EQ(s.selection, QSize(5, 3));
    EXPECT_FALSE(s.unsent);
    EXPECT_EQ(StatusLine(s), QStringLiteral("At 6, 4   5 x 3 selected"));
    core.cutSelection();
    // After the pointer leaves, the position part is dropped. The cut made the map unsent, and
    // undoing the only step clears that again.
    core.pointerLeft();
    EXPECT_EQ(StatusLine(core.status()), QStringLiteral("5 x 3 selected   unsent changes"));
    core.undo();
    EXPECT_FALSE(core.status().unsent);
}

} // namespace
} // namespace halvora
