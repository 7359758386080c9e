// The editors over TCP: each definition's round trip kept across a kill -9, refusals with their
// reason, "MAPDATA" stored with a new revision and sent again, and the world written back as
// text that loads into the same world.
#include "database.h"
#include "staff_client.h"
#include "world.h"
#include "world_edits.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace halvora;
using namespace halvora::test;

namespace {

// One row of the protocol names for one editor kind: the request and reply that carry a record,
// the upload that stores it, the broadcast of the change, and the word that opens the answering
// line.
struct EditorCase {
    const char* edit;   // request for the record
    const char* reply;  // the record's message
    const char* save;   // upload
    const char* update; // what every player is told
    const char* what;   // as the answer names it
};

// The tests index this table directly (Bad::editor, Editors[0] for items, the loop up to 4), so
// the order of the rows must stay item, NPC, shop, spell.
const EditorCase Editors[] = {
    {"EDITITEM", "edititem", "SAVEITEM", "updateitem", "Item"},
    {"EDITNPC", "editnpc", "SAVENPC", "updatenpc", "NPC"},
    {"EDITSHOP", "editshop", "SAVESHOP", "updateshop", "Shop"},
    {"EDITSPELL", "editspell", "SAVESPELL", "updatespell", "Spell"},
};

// The record of number 1, renamed: the upload's fields.
QList<QByteArray> Renamed(Client& c, const EditorCase& e, const QByteArray& name) {
    // Asks for record 1 and waits up to 10 s for it. Field 0 of the reply is the message name,
    // field 1 the record number and field 2 the name.
    c.send(e.edit, {"1"});
    Fields f = c.waitFor(e.reply, 10000);
    // A reply too short to hold a name yields an empty list, which the first test asserts against.
    if (f.size() < 3)
        return {};
    // Reply field 2 becomes upload index 1 once mid(1) drops the message name, which is why the
    // refusal cases call the name field 2.
    f[2] = name;
    return f.mid(1);
}

// The record as the server holds it now.
Fields Record(Client& c, const EditorCase& e) {
    c.send(e.edit, {"1"});
    // Dropping field 0 makes the result the same shape as an upload, so it can be compared with
    // the fields that were sent or edited and sent back.
    return c.waitFor(e.reply, 10000).mid(1);
}

// Copies every file below `from` to the same relative path below `to`, creating folders as needed.
// It stops with false at the first folder or copy that fails; QFile::copy also fails when the
// target already exists. An empty tree gives true.
bool CopyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = QDir(to).filePath(QDir(from).relativeFilePath(src));
        if (!QDir().mkpath(QFileInfo(dst).path()) || !QFile::copy(src, dst))
            return false;
    }
    return true;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Editors, EachRoundTripIsAnnouncedAndSurvivesAKillNine) {
    QTemporaryDir dir;
    QList<QList<QByteArray>> saved;
    {
        ServerProcess server(dir.path());
        ASSERT_TRUE(server.start(StaffOptions()));
        Client editor, watcher;
        ASSERT_GT(Join(editor, server.port(), "levelthree", "Tri"), 0);
        ASSERT_GT(Join(watcher, server.port(), "watcher", "Wanda"), 0);
        for (const EditorCase& e : Editors) {
            SCOPED_TRACE(e.save);
            const QList<QByteArray> fields = Renamed(editor, e, "Edited");
            ASSERT_FALSE(fields.isEmpty());
            editor.send(e.save, fields);
            // Editing record 1 with the name "Edited" must give e.g. "Item 1 (Edited) saved.".
            EXPECT_EQ(AnswerText(editor, "saved"), QByteArray(e.what) + " 1 (Edited) saved.");
            const Fields update = watcher.waitFor(e.update, 10000);
            EXPECT_EQ(update.value(1), "1");
            EXPECT_EQ(update.value(2), "Edited");
            saved << fields;
        }
        // Killed without a chance to save, so every edit must already be stored by the time its
        // "saved" answer arrives.
        server.kill();
    }
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client editor, fresh;
    ASSERT_GT(Join(editor, server.port(), "levelthree", "Tri"), 0);
    // The uploads were kept in table order, so saved[i] belongs to Editors[i].
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Record(editor, Editors[i]), saved[i]) << Editors[i].edit;
    // A player entering the game is told the new names.
    QList<Fields> entering;
    // Join fills `entering` with what the newcomer is sent on entering; Find takes the first
    // message of that name.
    ASSERT_GT(Join(fresh, server.port(), "newcomer", "Nell", &entering), 0);
    EXPECT_EQ(Find(entering, "updateitem").value(2), "Edited");
}

TEST(Editors, AnUploadTheWorldCannotHoldIsRefusedWithItsReason) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client editor;
    ASSERT_GT(Join(editor, server.port(), "levelthree", "Tri"), 0);
    struct Bad {
        int editor; // index into Editors
        int field;  // upload field to change (1 is the record number)
        QByteArray value;
        QByteArray answer;
    };
    // The field number is 1-based in the upload. Some refusals carry the rule's own reason (kind
    // 20, which is out of range). Others use the generic malformed line (kind 300 and an overlong
    // name). The class answer is matched only up to "to ", so the class count is left open.
    const Bad cases[] = {
        {0, 2, "", "Item 1 was not saved: An item needs a name."},
        {0, 4, "20", "Item 1 was not saved: The kind must be from 0 to 19."},
        {0, 4, "300", "Item 1 was not saved: a field of it is malformed."},
        {0, 2, "Far too long a name for it", "Item 1 was not saved: a field of it is malformed."},
        {1, 4, "9999", "NPC 1 was not saved: There is no sprite 9999."},
        {1, 9, "999", "NPC 1 was not saved: Drop 1: item 999 does not exist."},
        {1, 27, "0", "NPC 1 was not saved: The start HP must be from 1 to 32767."},
        {2, 6, "5000", "Shop 1 was not saved: Trade line 1: its items must exist (or be None)."},
        {3, 5, "9", "Spell 1 was not saved: The kind must be from 0 to 6."},
        {3, 3, "99", "Spell 1 was not saved: The class must be from 0 to "},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.answer.constData());
        const EditorCase& e = Editors[b.editor];
        // Each case edits the record as the server holds it now. A refused upload leaves it
        // unchanged, so the cases do not build on one another.
        QList<QByteArray> fields = Record(editor, e);
        // The field to change must exist in the record before it is overwritten.
        ASSERT_GT(fields.size(), b.field - 1);
        fields[b.field - 1] = b.value;
        editor.send(e.save, fields);
        EXPECT_TRUE(AnswerText(editor, "not saved").startsWith(b.answer))
            << AnswerText(editor, "not saved").constData();
    }
}

TEST(Editors, MapDataIsStoredWithANewRevisionAndSentAgainToEveryoneOnTheMap) {
    QTemporaryDir dir;
    QByteArray revision;
    {
        ServerProcess server(dir.path());
        ASSERT_TRUE(server.start(StaffOptions()));
        Client editor, watcher;
        QList<Fields> first;
        ASSERT_GT(Join(editor, server.port(), "leveltwo", "Duo", &first), 0);
        ASSERT_GT(Join(watcher, server.port(), "watcher", "Wanda"), 0);
        const Fields map = Find(first, "mapdata");
        // 1556 fields: the message name plus the 1555 an upload carries. Reply field 3 (upload
        // index 2) is the revision.
        ASSERT_EQ(map.size(), 1556);
        QList<QByteArray> upload = map.mid(1);
        // Upload index 1 is the map's name, which comes back as reply field 2.
        upload[1] = "Halvora Square";
        upload[14] = "2"; // tile (0, 0): its ground
        // The test has the editor opened, and its ">editmap" answer received, before any MAPDATA
        // is sent.
        editor.send("REQUESTEDITMAP");
        ASSERT_FALSE(Answer(editor, ">editmap").isEmpty());
        editor.send("MAPDATA", upload);
        const QList<Fields> got = Answer(editor, "saved as revision");
        ASSERT_FALSE(got.isEmpty());
        // The revision is the last word of the answer with its final character chopped, e.g.
        // "saved as revision 42." gives "42".
        revision = got.back().value(1).split(' ').last().chopped(1);
        EXPECT_NE(revision, map[3]);
        // The watcher, on the same map, is told the map number and the new revision.
        const Fields check = watcher.waitFor("checkformap", 10000);
        EXPECT_EQ(check.value(1), "1");
        EXPECT_EQ(check.value(2), revision);
        const Fields again = Find(AnswerMap(watcher), "mapdata");
        EXPECT_EQ(again.value(2), "Halvora Square");
        EXPECT_EQ(again.value(3), revision);
        EXPECT_EQ(again.value(15), "2");
        // A normal stop this time, before a restart on the same folder must show the stored
        // revision and tile.
        server.terminate();
    }
    // A player entering after the restart gets the stored revision and the changed tile.
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client watcher;
    QList<Fields> entering;
    ASSERT_GT(Join(watcher, server.port(), "watcher", "Wanda", &entering), 0);
    EXPECT_EQ(Find(entering, "checkformap").value(2), revision);
    EXPECT_EQ(Find(entering, "mapdata").value(15), "2");
}

// Every click of the map editor's brush searches its tile: an empty one is not answered while
// the editor is open, and is again once a map has come (the editor closes with it).
TEST(Editors, SearchesOfEmptyTilesAreQuietWhileTheMapEditorIsOpen) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client editor;
    QList<Fields> first;
    ASSERT_GT(Join(editor, server.port(), "leveltwo", "Duo", &first), 0);
    const QByteArray nothing = "You see nothing special there.";
    // The searches are answered in order, before the statistics asked for after them.
    auto searchAnswers = [&] {
        editor.send("search", {"8", "7"});
        editor.send("getstats");
        QList<QByteArray> said;
        for (const Fields& f : editor.until("picrstats"))
            if (f[0] == "playermsg")
                said << f.value(1);
        return said;
    };
    // The check runs three times: before the editor opens, while it is open, and after a map has
    // been sent.
    EXPECT_TRUE(searchAnswers().contains(nothing));
    editor.send("REQUESTEDITMAP");
    ASSERT_FALSE(Answer(editor, ">editmap").isEmpty());
    EXPECT_FALSE(searchAnswers().contains(nothing));

    // Sending the unchanged map back is enough to close the editor.
    editor.send("MAPDATA", Find(first, "mapdata").mid(1));
    ASSERT_FALSE(Answer(editor, "saved as revision").isEmpty());
    EXPECT_TRUE(searchAnswers().contains(nothing));
}

TEST(Editors, MapDataThatDoesNotFitIsRefusedWithItsReason) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client editor;
    QList<Fields> first;
    ASSERT_GT(Join(editor, server.port(), "leveltwo", "Duo", &first), 0);
    const QList<QByteArray> map = Find(first, "mapdata").mid(1);
    ASSERT_EQ(map.size(), 1555);
    // Tiles are 16 to a row and 8 fields each, after 14 header fields. Tile (5,5) is number 16·5+5
    // = 85, so 14 + 8·85 = 694. The attribute sits at +4 and its first value at +5.
    const int tile = 14 + 8 * (16 * 5 + 5); // upload index of tile (5, 5)'s ground
    struct Bad {
        int index;
        QByteArray value;
        QByteArray answer;
    };
    // Index 0 is the map number, 1 its name and 4 a neighbour map.
    const Bad cases[] = {
        {0, "2", "Map 2 was not saved: you can only send the map you stand on (map 1)."},
        {tile + 4, "9", "Map 1 was not saved: Tile 5,5: unknown attribute 9."},
        {tile, "5000", "Map 1 was not saved: Tile 5,5: there is no tile picture 5000."},
        {tile + 4, "256", "Map 1 was not saved: a field of it is malformed."},
        {1, "", "Map 1 was not saved: A map needs a name."},
        {4, "1000", "Map 1 was not saved: Neighbour map 1000 does not exist."},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.answer.constData());
        // Each case changes one field of an untouched copy, so only its own reason can come back.
        QList<QByteArray> upload = map;
        upload[b.index] = b.value;
        editor.send("MAPDATA", upload);
        EXPECT_EQ(AnswerText(editor, "not saved"), b.answer);
    }
    // A warp to a map that does not exist: the world's own link check.
    QList<QByteArray> upload = map;
    // Attribute 2 with 999 as its first value: a warp to a map that is not there.
    upload[tile + 4] = "2";
    upload[tile + 5] = "999";
    editor.send("MAPDATA", upload);
    EXPECT_TRUE(AnswerText(editor, "not saved").contains("leads nowhere"));
}

TEST(Editors, TheExportedWorldLoadsAsTheSameWorld) {
    QTemporaryDir dir, out, copy;
    {
        ServerProcess server(dir.path());
        ASSERT_TRUE(server.start(StaffOptions()));
        Client editor;
        QList<Fields> first;
        // Level four is used, since this test uploads to every editor and also warps.
        ASSERT_GT(Join(editor, server.port(), "levelfour", "Quad", &first), 0);
        for (const EditorCase& e : Editors) {
            // All four records get the name "Exported", so the exported item text has to carry the
            // edit.
            editor.send(e.save, Renamed(editor, e, "Exported"));
            ASSERT_FALSE(Answer(editor, "saved").isEmpty()) << e.save;
        }
        // Map 1: one tile changed.
        QList<QByteArray> town = Find(first, "mapdata").mid(1);
        ASSERT_EQ(town.size(), 1555);
        town[14] = "2"; // tile (0, 0): its ground
        editor.send("MAPDATA", town);
        SettleMap(editor, Answer(editor, "saved as revision"));
        // Map 2: 150 different tiles, more than printable ASCII has legend keys for.
        editor.send("WARPTO", {"2"});
        const QList<Fields> there = Answer(editor, "You warped");
        ASSERT_FALSE(there.isEmpty());
        editor.send("needmap", {"yes"});
        QList<QByteArray> fields = Find(editor.until("mapdone", 10000), "mapdata").mid(1);
        editor.send("GmTime", {"0"});
        ASSERT_EQ(fields.size(), 1555);
        // Offset 3 of each of the 192 tiles gets t % 150 + 1. That is 1..150 for tiles 0 to 149,
        // and 1 again from tile 150, so 150 distinct values appear.
        for (int t = 0; t < 192; ++t)
            fields[14 + 8 * t + 3] = QByteArray::number(t % 150 + 1); // the fringes
        editor.send("MAPDATA", fields);
        ASSERT_FALSE(Answer(editor, "saved as revision").isEmpty());
        server.terminate();
    }
    QProcess exporter;
    // Runs the server binary as an exporter of the data folder. It must finish within 20 s with
    // exit code 0; otherwise its error output is shown.
    exporter.start(ServerBinary(), {"--data", dir.path(), "--export-world", out.path()});
    ASSERT_TRUE(exporter.waitForFinished(20000));
    ASSERT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().constData();

    // The world as the server had it: text plus stored edits.
    server::World before, after;
    QStringList problems;
    ASSERT_TRUE(server::LoadWorld(QDir(dir.path()).filePath("world"), server::BuiltinCatalogue(),
                                  before, problems));
    server::Database db;
    // The database path of the world that was edited, with no text wanted on failure.
    ASSERT_TRUE(db.open(QDir(dir.path()).filePath("halvora.db"), nullptr));
    ASSERT_TRUE(server::ApplyWorldEdits(db.worldEdits(), before, problems))
        << problems.join('\n').toStdString();
    ASSERT_TRUE(server::LoadWorld(out.path(), server::BuiltinCatalogue(), after, problems))
        << problems.join('\n').toStdString();
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.npcs, before.npcs);
    EXPECT_EQ(after.shops, before.shops);
    EXPECT_EQ(after.spells, before.spells);
    EXPECT_EQ(after.classes, before.classes);
    ASSERT_EQ(after.maps.size(), before.maps.size());
    // at() throws when `after` lacks a map number that `before` has, which fails the test.
    for (auto& [n, m] : before.maps) {
        MapRecord a = after.maps.at(n), b = m;
        a.Revision = b.Revision = 0; // the revision of a text map comes from its bytes
        EXPECT_TRUE(a == b) << "map " << n;
    }
    // The name is trimmed before the comparison with "Exported".
    EXPECT_EQ(before.items[1].Name.trimmed(), QLatin1String("Exported"));
    // Files without edits are copied as they were.
    EXPECT_EQ(ReadAll(QDir(out.path()).filePath("classes.txt")),
              ReadAll(QDir(dir.path()).filePath("world/classes.txt")));
    EXPECT_EQ(ReadAll(QDir(out.path()).filePath("maps/03-forest.txt")),
              ReadAll(QDir(dir.path()).filePath("world/maps/03-forest.txt")));
    // An edited map keeps its comments and legend keys: only the edited row changes.
    const QList<QByteArray> was =
        ReadAll(QDir(dir.path()).filePath("world/maps/01-town.txt")).split('\n');
    // Both files are split into lines so the header and the 12 layout rows can be compared one by
    // one.
    const QList<QByteArray> is = ReadAll(QDir(out.path()).filePath("maps/01-town.txt")).split('\n');
    ASSERT_GE(is.size(), 13);
    EXPECT_EQ(is[0], was[0]);
    // Takes the 12 lines after "layout:", one per tile row.
    const auto layout = [](const QList<QByteArray>& f) {
        return f.mid(f.indexOf("layout:") + 1, 12);
    };
    // Tile (0,0) lies in the first row, so only that row may differ.
    EXPECT_NE(layout(is)[0], layout(was)[0]);
    EXPECT_EQ(layout(is).mid(1), layout(was).mid(1));

    // A fresh sandbox starts from the exported world.
    ASSERT_TRUE(CopyTree(out.path(), QDir(copy.path()).filePath("world")));
    ServerProcess server(copy.path());
    ASSERT_TRUE(server.start(StaffOptions()));
    Client editor;
    ASSERT_GT(Join(editor, server.port(), "levelthree", "Tri"), 0);
    // Field 1 of the record is its name. It can only be "Exported" here if the exported text
    // carried the edit.
    EXPECT_EQ(Record(editor, Editors[0]).value(1), "Exported");
}
