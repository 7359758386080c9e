// Drafts of the unsent map: written after every change, offered and restored after the editor
// was closed without sending, gone once the server sends the map back, and a damaged file
// ignored without harm.
#include "data/map_file.h"
#include "mapeditor/map_edit.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace halvora {
namespace {

// The local player's number, which is also the player SetPlayerMap places on map `Here`.
constexpr int Me = 1;
constexpr int Here = 7;

struct Drafts : ::testing::Test {
    QTemporaryDir dir;
    // Each test writes its cache and draft files into its own temporary directory, which is
    // removed afterwards.
    AppPaths paths{dir.path()};
    ClientState state;
    std::vector<QByteArray> sent;
    // Maps the core uploads are collected here rather than sent over a network.
    MapEditCore core{state, [this](const QByteArray& m) { sent.push_back(m); }};
    MapRecord original;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state.LocalPlayer = Me;
        state.SetPlayerMap(Me, Here);
        state.CurrentMap.Name.assign(std::string_view("Meadow"));
        state.CurrentMap.Revision = 4;
        for (TileRecord& t : state.CurrentMap.Tiles)
            t.Ground = 1;
        // `original` is the unedited map that undo, close and the stale check compare against.
        original = state.CurrentMap;
        // The map as the cache holds it, written before any draft.
        state.IncomingMap = original;
        // The cache file has to exist before any draft, because a cache file newer than the draft
        // marks the draft as Stale.
        ASSERT_TRUE(SaveMapFile(state, paths, Here));
        core.setPaths(paths);
        core.open();
    }
    void paint(int tx, int ty, int tile) {
        // A tile number is split across the seven-column palette: tile 9 is column 2, row 1.
        core.choices().PaletteColumn = tile % 7;
        core.choices().PaletteRow = tile / 7;
        // One pixel inside the tile's top-left corner, so tile (2, 2) is clicked at (65, 65).
        core.pressAt(Qt::LeftButton, {}, {tx * 32 + 1, ty * 32 + 1});
        core.release();
    }
    bool draftExists() const { return QFile::exists(DraftFilePath(paths, Here)); }
    // The server stores the sent map under a new revision and the client's cache holds it.
    void serverSendsBack(const MapRecord& map) {
        state.IncomingMap = map;
        // The revision one higher than the sent map's is what marks the map as stored by the
        // server.
        state.IncomingMap.Revision = map.Revision + 1;
        ASSERT_TRUE(SaveMapFile(state, paths, Here));
        core.mapArrived(Here);
    }
};

TEST_F(Drafts, EveryChangeIsWrittenAndUndoingAllRemovesIt) {
    EXPECT_FALSE(draftExists());
    for (int i = 1; i <= 3; ++i) {
        paint(i, i, 10 + i);
        const DraftLookup d = FindDraft(paths, Here);
        ASSERT_EQ(d.state, DraftState::Offered) << i;
        EXPECT_EQ(d.draft.map, state.CurrentMap) << "after change " << i;
        EXPECT_EQ(d.draft.number, Here);
    }
    core.undo();
    EXPECT_EQ(FindDraft(paths, Here).draft.map, state.CurrentMap);
    core.undo();
    core.undo();
    EXPECT_EQ(state.CurrentMap, original);
    // Undoing every step brings back `original`, so the draft file is deleted rather than
    // rewritten.
    EXPECT_FALSE(draftExists()); // nothing is unsent any more
}

TEST_F(Drafts, OfferedAndRestoredAsOneStepAfterClosingWithoutSending) {
    paint(2, 2, 9);
    paint(3, 2, 9);
    const MapRecord painted = state.CurrentMap;
    core.close();
    EXPECT_EQ(state.CurrentMap, original);
    core.open();
    const DraftLookup d = core.findDraft();
    ASSERT_EQ(d.state, DraftState::Offered);
    // Within an hour of now, to tolerate clock and time-zone differences.
    EXPECT_LE(std::abs(d.draft.written.secsTo(QDateTime::currentDateTimeUtc())), 3600);
    core.restoreDraft(d.draft);
    EXPECT_EQ(state.CurrentMap, painted);
    // A restored draft is one undo step, so a single undo goes back to the cached map.
    EXPECT_EQ(core.undoStack().count(), 1);
    EXPECT_TRUE(core.hasUnsentChanges());
    core.undo();
    EXPECT_EQ(state.CurrentMap, original);
    core.redo();
    EXPECT_EQ(state.CurrentMap, painted);
}

TEST_F(Drafts, RefusingTheOfferRemovesIt) {
    paint(2, 2, 9);
    core.close();
    core.open();
    ASSERT_EQ(core.findDraft().state, DraftState::Offered);
    core.discardDraft();
    EXPECT_EQ(core.findDraft().state, DraftState::None);
}

TEST_F(Drafts, RestoringKeepsTheRevisionTheServerHolds) {
    MapRecord edited = original;
    edited.tile(0, 0).Fringe = 5;
    edited.Revision = 99;
    core.restoreDraft({Here, QDateTime::currentDateTimeUtc(), edited});
    EXPECT_EQ(state.CurrentMap.tile(0, 0).Fringe, 5);
    // The draft's own revision of 99 is ignored and the current map keeps 4.
    EXPECT_EQ(state.CurrentMap.Revision, original.Revision);
}

TEST_F(Drafts, ANewerCacheFileMeansTheMapChangedSinceAndNothingIsOffered) {
    paint(2, 2, 9);
    core.close();
    QFile cache(MapFilePath(paths, Here));
    ASSERT_TRUE(cache.open(QIODevice::ReadWrite));
    // Moving the cache's modification time a minute into the future makes it newer than the draft
    // just written.
    ASSERT_TRUE(cache.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60),
                                  QFileDevice::FileModificationTime));
    cache.close();
    core.open();
    EXPECT_EQ(core.findDraft().state, DraftState::Stale);
    // Without a cache file at all, the draft is all there is.
    ASSERT_TRUE(QFile::remove(MapFilePath(paths, Here)));
    EXPECT_EQ(core.findDraft().state, DraftState::Offered);
}

TEST_F(Drafts, TheServersCopyOfTheSentMapRemovesTheDraft) {
    paint(2, 2, 9);
    const MapRecord painted = state.CurrentMap;
    ASSERT_TRUE(core.upload());
    // Upload alone keeps the draft; only the server's newer copy removes it.
    EXPECT_TRUE(draftExists()); // until the server has it
    // Coming back to the map with the old revision: the upload was not stored.
    core.mapArrived(Here);
    EXPECT_TRUE(draftExists());
    serverSendsBack(painted);
    EXPECT_FALSE(draftExists());
}

TEST_F(Drafts, ADraftEditedAgainAfterTheSendIsKept) {
    paint(2, 2, 9);
    ASSERT_TRUE(core.upload());
    const MapRecord sentMap = [&] {
        MapRecord m = original;
        m.tile(2, 2).Ground = 9;
        return m;
    }();
    core.open();
    // This second change after the upload means the draft no longer equals what the server sends
    // back, so it has to stay.
    paint(4, 4, 12);
    serverSendsBack(sentMap);
    EXPECT_TRUE(draftExists());
}

TEST_F(Drafts, OnePerMapNumber) {
    paint(1, 1, 3);
    core.close();
    state.SetPlayerMap(Me, Here + 1);
    core.open();
    paint(1, 1, 4);
    // Each map number has its own file, so the second edit leaves map 7's draft untouched.
    EXPECT_EQ(FindDraft(paths, Here).draft.map.tile(1, 1).Ground, 3);
    EXPECT_EQ(FindDraft(paths, Here + 1).draft.map.tile(1, 1).Ground, 4);
}

TEST_F(Drafts, ADamagedFileIsReportedNeverTrusted) {
    paint(2, 2, 9);
    QFile f(DraftFilePath(paths, Here));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    // The case names say what each altered copy stands for; every one must read as Damaged and
    // never as Offered.
    QByteArray otherMap = whole;
    otherMap[8] = static_cast<char>(Here + 1);
    QByteArray wrongMark = whole;
    wrongMark[0] = 'X';
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated in the header", whole.left(10)},
        {"truncated in the map", whole.left(whole.size() - 1)},
        {"longer", whole + 'x'},
        {"another map's draft", otherMap},
        {"not a draft", wrongMark},
    };
    for (const auto& c : cases) {
        QFile w(DraftFilePath(paths, Here));
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(c.bytes);
        w.close();
        EXPECT_EQ(core.findDraft().state, DraftState::Damaged) << c.what;
    }
    // A folder where the file should be is no draft either.
    ASSERT_TRUE(QFile::remove(DraftFilePath(paths, Here)));
    // A directory at the draft's path cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(DraftFilePath(paths, Here)));
    EXPECT_EQ(core.findDraft().state, DraftState::Damaged);
    // Editing goes on; the next change cannot replace a folder, and nothing breaks.
    paint(3, 3, 9);
    // The failed draft write does not stop the edit from reaching the map.
    EXPECT_EQ(state.CurrentMap.tile(3, 3).Ground, 9);
}

TEST(DraftFile, RoundTripsTheMapTheNumberAndTheTime) {
    MapDraft d;
    d.number = 12;
    // A time with milliseconds checks that the encoding keeps them.
    d.written = QDateTime::fromMSecsSinceEpoch(1'790'000'000'123, Qt::UTC);
    d.map.Name.assign(std::string_view("Shore"));
    d.map.tile(15, 11) = {1, 2, 3, 4, TileKey, 5, 1, 0};
    d.map.Npcs[5] = 3;
    MapDraft back;
    ASSERT_TRUE(DecodeDraft(EncodeDraft(d), 12, back));
    EXPECT_EQ(back.number, 12);
    EXPECT_EQ(back.written, d.written);
    EXPECT_EQ(back.map, d.map);
    // The same bytes decoded as map 13 fail because they belong to map 12.
    EXPECT_FALSE(DecodeDraft(EncodeDraft(d), 13, back));
}

} // namespace
} // namespace halvora
