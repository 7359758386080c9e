// Map transfer against a fresh state, a temporary program folder and a recording interface.
#include "data/app_paths.h"
#include "data/client_state.h"
#include "data/map_file.h"
#include "hostile_messages.h"
#include "net/map_handlers.h"
#include "net/map_wire.h"
#include "net/requests.h"
#include "support/message_bytes.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>

namespace halvora {
namespace {

// Records every call the handlers make on the map interface, so a test can check what went to the
// server, how often the editor was closed and in what order music started and stopped.
struct RecordingMapUi : MapUi {
    std::vector<QByteArray> sent;
    int editorClosed = 0;
    std::vector<int> music; // 0 for a stop
    void SendToServer(const QByteArray& m) override { sent.push_back(m); }
    void closeMapEditor() override { ++editorClosed; }
    void startMusic(int n) override { music.push_back(n); }
    void stopMusic() override { music.push_back(0); }
};

// MessageBuilder::take returns the message with one extra trailing byte, and the dispatcher is
// handed messages without it. AShortMapDataIsRefusedWhole relies on the result ending in its last
// field's '\0'.
QByteArray Unframed(QByteArray framed) {
    framed.chop(1); // the terminator
    return framed;
}

// Values differ from the defaults in the header, in a tile near the start, in the far-corner tile
// (15, 11) and in an NPC slot, so a round trip that dropped or shifted any part would break
// equality. The revision is a parameter so a cached copy can match or miss the revision a
// "checkformap" names.
MapRecord SampleMap(int revision) {
    MapRecord map;
    map.Name.assign(QStringLiteral("Harbour"));
    map.Revision = revision;
    map.Moral = MoralSafeZone;
    map.Music = 3;
    map.Inside = 1;
    map.tile(2, 1).Attribute = TileWarp;
    map.tile(2, 1).Arg1 = 4;
    map.tile(15, 11).Fringe = 33;
    map.Npcs[5] = 12;
    return map;
}

class MapHandlers : public ::testing::Test {
protected:
    // paths is built from dir.path(), which works only because dir is declared before paths; each
    // test so starts with an empty map folder. The checkformap test relies on player 1, set here
    // before registration, being the one who keeps their map.
    MapHandlers() : paths(dir.path()) {
        state.LocalPlayer = 1;
        RegisterMapHandlers(dispatcher, state, paths, ui);
    }
    void Send(const QByteArray& message) { dispatcher.handleMessage(message); }
    // SaveMapFile writes whatever is in state.IncomingMap, so the map is put there for the save
    // and the buffer is reset afterwards; the checks that expect an empty incoming map depend on
    // that reset.
    void Cache(int number, const MapRecord& map) {
        state.IncomingMap = map;
        ASSERT_TRUE(SaveMapFile(state, paths, number));
        state.IncomingMap = MapRecord{};
    }
    // Builds a "mapdata" message as the server sends it: the map number, then every map field in
    // EncodeMapFields order.
    QByteArray MapData(int number, const MapRecord& map) {
        MessageBuilder b("mapdata");
        b.num(number);
        EncodeMapFields(b, map);
        return Unframed(b.take());
    }

    QTemporaryDir dir;
    AppPaths paths;
    ClientState state;
    RecordingMapUi ui;
    Dispatcher dispatcher;
};

// The cached revision 7 equals the one asked for, so the file is loaded into the incoming buffer
// and the answer is that no map is needed.
TEST_F(MapHandlers, ACurrentCacheIsLoadedAndNeedmapSaysNo) {
    Cache(3, SampleMap(7));
    Send(MessageBytes({"checkformap", "3", "7"}));
    ASSERT_EQ(ui.sent.size(), 1u);
    EXPECT_EQ(ui.sent[0], req::NeedMap(false));
    EXPECT_EQ(state.IncomingMap.Name.trimmed(), QStringLiteral("Harbour"));
    EXPECT_EQ(state.CurrentMap, MapRecord{}); // current only at "mapdone"
}

TEST_F(MapHandlers, AnythingElseAsksForTheMapAndLeavesTheCacheAlone) {
    Cache(3, SampleMap(7));
    Send(MessageBytes({"checkformap", "3", "8"}));
    Send(MessageBytes({"checkformap", "9", "0"})); // no file at all
    // The QFile only holds the path here; resizing it after Cache has written map 4 cuts that file
    // to one byte below MapFileSize.
    QFile short4(MapFilePath(paths, 4));
    Cache(4, SampleMap(2));
    ASSERT_TRUE(short4.resize(MapFileSize - 1));
    Send(MessageBytes({"checkformap", "4", "2"})); // a short file counts as absent
    ASSERT_EQ(ui.sent.size(), 3u);
    for (const QByteArray& m : ui.sent)
        EXPECT_EQ(m, req::NeedMap(true));
    // None of the three requests rewrote the cached map 3, and nothing was loaded into the
    // incoming buffer.
    EXPECT_EQ(ReadMapRevision(paths, 3), 7);
    EXPECT_EQ(state.IncomingMap, MapRecord{});
}

// Players 1, 2 and 70 start on map 5; after a check for map 6 the local player keeps map 5,
// players 2 and 70 drop to map 0, and the open door is shut.
TEST_F(MapHandlers, CheckForMapHidesOtherPlayersAndClosesDoors) {
    for (int i : {1, 2, 70})
        state.SetPlayerMap(i, 5);
    state.door(3, 3)->DoorOpen = 1;
    Send(MessageBytes({"checkformap", "6", "1"}));
    EXPECT_EQ(state.GetPlayerMap(1), 5);
    EXPECT_EQ(state.GetPlayerMap(2), 0);
    EXPECT_EQ(state.GetPlayerMap(70), 0);
    EXPECT_EQ(state.door(3, 3)->DoorOpen, 0);
}

TEST_F(MapHandlers, MapDataIsSavedWithTheRightBytes) {
    const MapRecord map = SampleMap(11);
    const QByteArray message = MapData(8, map);
    // Tile (2, 1)'s attribute travels in field 163.
    std::vector<QByteArrayView> fields;
    SplitFields(message, fields);
    // SampleMap puts TileWarp on that tile, so "2" is how TileWarp travels.
    EXPECT_EQ(fields[163], QByteArrayView("2"));
    Send(message);
    EXPECT_EQ(state.IncomingMap, map);
    // The saved file must equal EncodeMapRecord of the same map, so decoding the message and
    // encoding the file agree byte for byte.
    QFile f(MapFilePath(paths, 8));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), EncodeMapRecord(map));
}

TEST_F(MapHandlers, AShortMapDataIsRefusedWhole) {
    state.IncomingMap.Name.assign(QStringLiteral("Before"));
    QByteArray message = MapData(8, SampleMap(11));
    // Searching back from the second-to-last byte skips the '\0' that ends the last field and
    // finds the one ending the field before it. Keeping the bytes through that '\0' removes
    // exactly one field.
    message.truncate(message.lastIndexOf('\0', message.size() - 2) + 1); // drop the last field
    Send(message);
    EXPECT_EQ(state.IncomingMap.Name.trimmed(), QStringLiteral("Before"));
    EXPECT_FALSE(QFile::exists(MapFilePath(paths, 8)));
}

// The first "mapdata" finds EditorActive set, closes the editor and clears the flag; the second
// finds it clear and does not close it again.
TEST_F(MapHandlers, MapDataClosesAnOpenEditor) {
    state.EditorActive = true;
    Send(MapData(8, SampleMap(1)));
    EXPECT_FALSE(state.EditorActive);
    EXPECT_EQ(ui.editorClosed, 1);
    Send(MapData(8, SampleMap(1)));
    EXPECT_EQ(ui.editorClosed, 1);
}

TEST_F(MapHandlers, ItemAndNpcListsFillTheIncomingBuffers) {
    QByteArray items = MessageBytes({"mapitemdata"});
    // Each of the 20 entries has five fields; entry 20 becomes {20, 2000, 5, 4, 2}, the 4 being 20
    // % 16.
    for (int i = 1; i <= 20; ++i)
        items += MessageBytes({QByteArray::number(i), QByteArray::number(i * 100), "5",
                               QByteArray::number(i % 16), "2"});
    Send(items);
    EXPECT_EQ(state.IncomingMapItems[20], (MapItemSlot{20, 2000, 5, 4, 2}));
    state.IncomingMapNpcs[2].OffsetX = 9; // not carried, not touched
    QByteArray npcs = MessageBytes({"mapnpcdata"});
    for (int i = 1; i <= 5; ++i)
        npcs += MessageBytes({QByteArray::number(i + 10), "3", "4", "1"});
    Send(npcs);
    EXPECT_EQ(state.IncomingMapNpcs[2].NpcNum, 12);
    EXPECT_EQ(state.IncomingMapNpcs[2].Dir, DirDown);
    EXPECT_EQ(state.IncomingMapNpcs[2].OffsetX, 9);
    EXPECT_EQ(state.MapItems[20], MapItemSlot{}); // current only at "mapdone"
}

TEST_F(MapHandlers, MapDoneMakesTheMapCurrentPlaysItsMusicAndSendsTheTime) {
    struct Case {
        int music;
        int expected; // 0: stopped
    };
    // A map music of 12 must record exactly one 12, and a music of 0 exactly one 0.
    for (const Case& c : {Case{12, 12}, Case{0, 0}}) {
        ui.sent.clear();
        ui.music.clear();
        // These are set again on each pass because "mapdone" clears AwaitingMap, and the sent time
        // is checked against 1.
        state.AwaitingMap = true;
        state.TimeOfDay = 1;
        MapRecord map = SampleMap(1);
        map.Music = static_cast<std::uint8_t>(c.music);
        state.IncomingMap = map;
        state.IncomingMapItems[4] = {5, 1, 0, 2, 2};
        state.IncomingMapNpcs[1] = {7, 1, 1, 0, 0, 0, 0, 0, 0};
        Send(MessageBytes({"mapdone"}));
        EXPECT_EQ(state.CurrentMap, map);
        EXPECT_EQ(state.MapItems[4], state.IncomingMapItems[4]);
        EXPECT_EQ(state.MapNpcs[1].NpcNum, 7);
        EXPECT_FALSE(state.AwaitingMap);
        EXPECT_EQ(ui.music, std::vector<int>{c.expected});
        EXPECT_EQ(ui.sent, std::vector<QByteArray>{req::GmTime(1)});
    }
}

// A check without a revision sends nothing and leaves other players' maps alone. An item list with
// one entry instead of twenty leaves slot 1 empty, and so does an NPC list whose first number is
// 999.
TEST_F(MapHandlers, MalformedChecksAndListsChangeNothing) {
    state.SetPlayerMap(2, 5);
    Send(MessageBytes({"checkformap", "3"}));
    EXPECT_TRUE(ui.sent.empty());
    EXPECT_EQ(state.GetPlayerMap(2), 5);
    Send(MessageBytes({"mapitemdata", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(state.IncomingMapItems[1], MapItemSlot{});
    Send(MessageBytes({"mapnpcdata", "1", "999", "1", "1"}));
    EXPECT_EQ(state.IncomingMapNpcs[1], MapNpcSlot{});
}

} // namespace
} // namespace halvora

namespace halvora {
namespace {

// The values cover empty and non-numeric text, zero, negatives, byte and 16-bit limits, 32-bit
// limits and beyond, and a huge exponent; the test asserts only that the handlers return.
TEST_F(MapHandlers, HostileFieldsNeverCrash) {
    const QByteArray values[] = {"",    "0",          "-1",          "7",
                                 "255", "256",        "-32769",      "1e300",
                                 "abc", "2147483647", "-2147483648", "99999999999"};
    const char* names[] = {"checkformap", "mapdata", "mapitemdata", "mapnpcdata", "mapdone"};
    FeedHostileMessages(dispatcher, names, values, 99, 40, 1600);
    SUCCEED();
}

} // namespace
} // namespace halvora
