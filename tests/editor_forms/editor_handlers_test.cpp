/*
 * Tests the handlers that react to editor messages from the server. Each test feeds framed
 * messages into a Dispatcher wired by RegisterEditorHandlers and then checks ClientState and the
 * calls recorded by Recorder. List messages such as "itemeditor" or "mapreport" must show numbered
 * rows and switch on one index mode, so IndexRequests yields only that list's request. Map reports
 * must read saved map files without creating any. Definition messages such as "edititem" must
 * store the record and open the matching editor, while short, out-of-range or malformed ones must
 * leave the state and the UI as they were.
 */
#include "data/app_paths.h"
#include "data/client_state.h"
#include "data/map_file.h"
#include "handlers/hostile_messages.h"
#include "net/editor_handlers.h"
#include "net/record_wire.h"
#include "net/requests.h"
#include "support/message_bytes.h"
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace halvora;

namespace {

// Implements EditorUi by keeping the caption and rows of the latest showIndex call, counting those
// calls in lists, and appending every openEditor call in order so tests can check both count and
// sequence.
struct Recorder : EditorUi {
    QString caption;
    QStringList rows;
    int lists = 0;
    std::vector<std::pair<EditorKind, int>> opened;
    void showIndex(const QString& okCaption, const QStringList& r) override {
        caption = okCaption;
        rows = r;
        ++lists;
    }
    void openEditor(EditorKind kind, int number) override { opened.emplace_back(kind, number); }
};

// Declaration order matters: dir comes before paths because paths is built from dir.path(). The
// constructor registers the handlers only after state, paths and ui exist, and passes those three
// to them.
struct Editors {
    QTemporaryDir dir;
    AppPaths paths{dir.path()};
    ClientState state;
    Recorder ui;
    Dispatcher dispatcher;
    Editors() { RegisterEditorHandlers(dispatcher, state, paths, ui); }
    // The first overload frames a list of fields with Framed. The second feeds bytes that are
    // already framed, such as the output of MessageBuilder::take.
    void receive(std::initializer_list<QByteArray> elements) { dispatcher.feed(Framed(elements)); }
    void receive(const QByteArray& framed) { dispatcher.feed(framed); }
};

// Walks the folder recursively and lists every entry, hidden files and directories included but
// not "." or "..". Sorting makes two listings of the same tree compare equal whatever order the
// iterator used.
QStringList FilesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(it.next());
    out.sort();
    return out;
}

} // namespace

TEST(EditorMessages, EachListShowsItsRowsAndSetsOnlyItsOwnMode) {
    struct Case {
        const char* message;
        int rows;
        const char* request;
    };
    // Table sizes per list are 1000 for items, NPCs and maps, 255 for shops and 500 for spells.
    // The request name is what gets sent with the picked row number.
    const Case cases[] = {{"itemeditor", 1000, "EDITITEM"},
                          {"npceditor", 1000, "EDITNPC"},
                          {"shopeditor", 255, "EDITSHOP"},
                          {"spelleditor", 500, "EDITSPELL"},
                          {"mapreport", 1000, "REPORTMAP"}};
    Editors e;
    // The padded name lets the upper-case "ITEMEDITOR" check below show that rows carry the
    // trimmed name.
    e.state.ItemTable[1].Name.assign(QStringLiteral("  Dagger "));
    e.state.NpcTable[1].Name.assign(QStringLiteral("Rat"));
    // Every list after every other, without Done: only the latest list's request goes out.
    for (const Case& c : cases) {
        e.receive({c.message});
        ASSERT_EQ(e.ui.rows.size(), c.rows) << c.message;
        EXPECT_TRUE(e.ui.rows[0].startsWith(QStringLiteral("1: "))) << c.message;
        // The last row reads "N: " with nothing after it because that record has no name.
        EXPECT_EQ(e.ui.rows.last(), QString::number(c.rows) + QStringLiteral(": ")) << c.message;
        const bool map = std::string_view(c.message) == "mapreport";
        // Only the map report labels its button "Warp"; the other lists use "Edit".
        EXPECT_EQ(e.ui.caption, QLatin1String(map ? "Warp" : "Edit"));
        // Exactly one request for row 5 means that each new list switched off the previous list's
        // mode.
        const auto requests = IndexRequests(e.state, 5);
        ASSERT_EQ(requests.size(), 1) << c.message;
        EXPECT_EQ(requests[0], Framed({c.request, "5"})) << c.message;
    }
    // An upper-case message name reaches the same handler as the lower-case one.
    e.receive({"ITEMEDITOR"});
    EXPECT_EQ(e.ui.rows[0], QStringLiteral("1: Dagger"));
    // This clears the modes the same way Done does, after which picking a row produces no request.
    ClearIndexModes(e.state);
    EXPECT_TRUE(IndexRequests(e.state, 5).isEmpty());
}

// IndexRowAfterSave gives a replacement row only while the list of that kind is shown and the
// number is in the table. For NPC 7 it gives nothing before "npceditor" and "7: Dire Wolf" after
// it. It also gives nothing for the Item kind and for number 1001, which is past the 1000-row
// table.
TEST(EditorMessages, ASavedRecordsRowIsRewrittenOnlyWhileItsListIsShown) {
    Editors e;
    e.state.NpcTable[7].Name.assign(QStringLiteral(" Dire Wolf "));
    EXPECT_EQ(IndexRowAfterSave(e.state, EditorKind::Npc, 7), std::nullopt);
    e.receive({"npceditor"});
    EXPECT_EQ(IndexRowAfterSave(e.state, EditorKind::Npc, 7), QStringLiteral("7: Dire Wolf"));
    EXPECT_EQ(IndexRowAfterSave(e.state, EditorKind::Item, 7), std::nullopt);
    EXPECT_EQ(IndexRowAfterSave(e.state, EditorKind::Npc, 1001), std::nullopt);
}

// Two maps are saved first so the report has real files to read, and the directory listing taken
// before the report must match the one taken after it.
TEST(EditorMessages, MapReportReadsTheCacheAndCreatesNothing) {
    Editors e;
    ASSERT_TRUE(e.paths.EnsureMapsFolder());
    for (auto [n, name] : {std::pair{1, "Meadow"}, std::pair{700, "Deep Cave"}}) {
        e.state.IncomingMap = MapRecord{};
        e.state.IncomingMap.Name.assign(QLatin1String(name));
        ASSERT_TRUE(SaveMapFile(e.state, e.paths, n));
    }
    const QStringList before = FilesUnder(e.dir.path());
    ASSERT_EQ(before.size(), 3); // the folder and two maps
    e.receive({"mapreport"});
    ASSERT_EQ(e.ui.rows.size(), 1000);
    EXPECT_EQ(e.ui.rows[0], QStringLiteral("1: Meadow              ")); // not trimmed
    EXPECT_EQ(e.ui.rows[1], QStringLiteral("2: "));
    // Row index 699 holds map 700 because rows are numbered from 1.
    EXPECT_EQ(e.ui.rows[699], QStringLiteral("700: Deep Cave           "));
    EXPECT_EQ(FilesUnder(e.dir.path()), before);

    Editors bare; // no maps folder at all: none appears
    bare.receive({"mapreport"});
    EXPECT_EQ(bare.ui.rows.size(), 1000);
    EXPECT_TRUE(FilesUnder(bare.dir.path()).isEmpty());
}

TEST(EditorMessages, AWholeDefinitionIsStoredThenItsEditorOpens) {
    Editors e;
    ItemRecord sword;
    sword.Name.assign(QStringLiteral("Sword"));
    sword.Kind = ItemWeapon;
    sword.Arg1 = 40;
    sword.BonusAmount = -3;
    // The message is built with the same field encoder used on the wire, so the stored record must
    // equal the original field for field, negative BonusAmount included.
    MessageBuilder m("edititem");
    m.num(12);
    EncodeItemFields(m, sword);
    e.state.EditNumber = 3; // Edit asked for another record: the one that came is edited
    e.receive(m.take());
    EXPECT_EQ(e.state.ItemTable[12], sword);
    EXPECT_EQ(e.state.EditNumber, 12);
    ASSERT_EQ(e.ui.opened.size(), 1u);
    EXPECT_EQ(e.ui.opened[0], (std::pair{EditorKind::Item, 12}));

    e.receive({"editspell", "4", "Heal", "0", "3", "0", "20", "0", "0"});
    // After the shop's three texts come a flag and then four numbers per trade line. The first
    // line, 5, 10, 7, 1, must land in Trades[1].
    e.receive({"editshop", "2", "Smith", "Hi", "Bye", "1", "5", "10", "7", "1", "0", "0", "0",
               "0",        "0", "0",     "0",  "0",   "0", "0", "0",  "0", "0", "0", "0", "0",
               "0",        "0", "0",     "0",  "0",   "0", "0", "0",  "0", "0", "0", "0"});
    ASSERT_EQ(e.ui.opened.size(), 3u);
    EXPECT_EQ(e.ui.opened[1], (std::pair{EditorKind::Spell, 4}));
    EXPECT_EQ(e.ui.opened[2], (std::pair{EditorKind::Shop, 2}));
    EXPECT_EQ(e.state.SpellTable[4].Name.trimmed(), QStringLiteral("Heal"));
    EXPECT_EQ(e.state.ShopTable[2].Trades[1], (TradeOffer{5, 10, 7, 1}));
}

TEST(EditorMessages, ABadDefinitionChangesNothingAndOpensNothing) {
    Editors e;
    e.state.NpcTable[5].Name.assign(QStringLiteral("Rat"));
    const NpcRecord rat = e.state.NpcTable[5];
    // Four kinds of bad definition: too few fields, a number past the table, record 0, and a kind
    // of 300, which does not fit an unsigned byte.
    e.receive({"editnpc", "5", "Wolf", "Grr", "3"});                           // short
    e.receive({"editnpc", "1001", "Wolf"});                                    // outside the table
    e.receive({"edititem", "0", "A", "1", "1", "0", "0", "0", "0", "0", "0"}); // record 0
    e.receive({"edititem", "1", "A", "1", "300", "0", "0", "0", "0", "0", "0"}); // kind > u8
    EXPECT_EQ(e.state.NpcTable[5], rat);
    EXPECT_TRUE(e.ui.opened.empty());

    const char* names[] = {"itemeditor", "npceditor", "shopeditor", "spelleditor", "mapreport",
                           "edititem",   "editnpc",   "editshop",   "editspell"};
    // Edge values for every field: table bounds, a number past int32, a non-number, an empty
    // field, a huge float and bytes that are not text. FeedHostileMessages combines them with each
    // message name and feeds the results through the dispatcher.
    const std::vector<QByteArray> values = {"1",           "0",   "-1", "1000",  "1001",    "255",
                                            "99999999999", "abc", "",   "1e308", "\xff\xfe"};
    FeedHostileMessages(e.dispatcher, names, values, 7u, 60, 40);
}
