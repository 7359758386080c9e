/*
 * Checks the fixed 2934-byte little-endian map record and the map cache files built on it.
 * EncodeMapRecord and DecodeMapRecord are tested byte by byte at known offsets and for a lossless
 * round trip. The MapCache fixture gives each test a temporary folder, an AppPaths rooted there
 * and a ClientState, and SaveMapFile writes that state's IncomingMap while LoadMapFile fills only
 * IncomingMap. Files shorter than a record count as absent, longer ones are read, and failed or
 * repeated saves leave no stray files behind.
 */
#include "data/map_file.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora;

namespace {

// An unreadable or missing file gives an empty array, so comparisons against it fail instead of
// throwing.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first so a shorter write fully replaces the old contents, and asserts that every byte
// went out.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Only the name, revision, moral and up link are set; every other field keeps its zero default.
MapRecord TownMap() {
    MapRecord m;
    m.Name.assign(std::string_view("Town"));
    m.Revision = 3;
    m.Moral = 1;
    m.Up = 2;
    return m;
}

// Every field distinct, so a field written to the wrong place shows.
MapRecord BusyMap() {
    // The link fields reach the int16 extremes (32767, -32768) and the shop reaches the byte
    // maximum 255. Every tile field is derived from the tile index, so both a misplaced field and
    // a misplaced tile change the bytes.
    MapRecord m = TownMap();
    m.Down = -4;
    m.Left = 300;
    m.Right = 32767;
    m.Music = 200;
    m.BootMap = -32768;
    m.BootX = 15;
    m.BootY = 11;
    m.Shop = 255;
    m.Inside = 1;
    for (int i = 0; i < MapTileCount; ++i) {
        auto& t = m.Tiles[static_cast<std::size_t>(i)];
        t.Ground = static_cast<std::int16_t>(i);
        t.Mask = static_cast<std::int16_t>(i + 1000);
        t.Anim = static_cast<std::int16_t>(-i);
        t.Fringe = static_cast<std::int16_t>(i * 7);
        t.Attribute = static_cast<std::uint8_t>(i % 9);
        t.Arg1 = static_cast<std::int16_t>(i + 1);
        t.Arg2 = static_cast<std::int16_t>(i + 2);
        t.Arg3 = static_cast<std::int16_t>(i + 3);
    }
    // NPC slots are filled from index 1 to MapNpcCapacity; index 0 is left at its default.
    for (int n = 1; n <= MapNpcCapacity; ++n)
        m.Npcs[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(n * 100);
    m.Trailer = -123456789;
    return m;
}

class MapCache : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Relies on dir being declared before paths, so the temporary folder exists when AppPaths is
    // built from its path.
    AppPaths paths{dir.path()};
    ClientState state;
    QString mapsDir() const { return dir.path() + "/maps"; }
};

} // namespace

// The name is padded with spaces to 20 bytes, the revision is an int32 at offset 20, moral is one
// byte at 24 and up is an int16 at 25. Every byte from 27 onward is zero.
TEST(MapLayout, TownExampleBytes) {
    const QByteArray b = EncodeMapRecord(TownMap());
    ASSERT_EQ(b.size(), 2934);
    EXPECT_EQ(b.left(20), QByteArray("Town") + QByteArray(16, ' '));
    EXPECT_EQ(b.mid(20, 4), QByteArray("\x03\x00\x00\x00", 4));
    EXPECT_EQ(b.at(24), '\x01');
    EXPECT_EQ(b.mid(25, 2), QByteArray("\x02\x00", 2));
    EXPECT_EQ(b.mid(27), QByteArray(2934 - 27, '\0'));
}

// Tiles start at offset 40 and take 15 bytes each in row-major order, so tile (15, 11) is index 11
// * 16 + 15 = 191 at 40 + 191 * 15 = 2905. The NPC numbers follow at 2920 as five int16 values,
// and the int32 trailer ends the record at 2930 + 4 = 2934.
TEST(MapLayout, TileAndNpcOffsets) {
    MapRecord m;
    auto& t = m.tile(15, 11);
    t.Ground = 0x0102;
    t.Attribute = 0xAB;
    t.Arg3 = 0x0C0D;
    m.Npcs[1] = 0x0304;
    m.Npcs[5] = -2;
    m.Trailer = 0x05060708;
    const QByteArray b = EncodeMapRecord(m);
    EXPECT_EQ(b.mid(2905, 2), QByteArray("\x02\x01", 2));
    EXPECT_EQ(b.at(2905 + 8), '\xAB');
    EXPECT_EQ(b.mid(2918, 2), QByteArray("\x0D\x0C", 2)); // last bytes of the tile: 2919
    EXPECT_EQ(b.mid(2920, 2), QByteArray("\x04\x03", 2));
    EXPECT_EQ(b.mid(2928, 2), QByteArray("\xFE\xFF", 2));
    EXPECT_EQ(b.mid(2930, 4), QByteArray("\x08\x07\x06\x05", 4));
    // Tile (1, 0) follows tile (0, 0): x varies fastest.
    MapRecord n;
    n.tile(1, 0).Ground = 9;
    EXPECT_EQ(EncodeMapRecord(n).at(40 + 15), '\x09');
}

TEST(MapLayout, EveryFieldAtItsOffset) {
    const QByteArray b = EncodeMapRecord(BusyMap());
    // Tile 5 sits at offset 115. Its fields hold Ground 5, Mask 1005 (0x03ED), Anim -5 (0xFFFB),
    // Fringe 35 (0x23), Attribute 5 and Arg1 to Arg3 6, 7, 8. Before it come Down -4 at 27, Left
    // 300 (0x012C) at 29, Right at 31, Music as a single byte at 33, BootMap at 34, then BootX,
    // BootY, Shop and Inside as one byte each from 36.
    const int tile5 = 40 + 5 * 15; // tile (5, 0): every field holds a value of its own
    struct Case {
        int offset;
        QByteArray bytes;
    } cases[] = {
        {27, QByteArray("\xFC\xFF", 2)},
        {29, QByteArray("\x2C\x01", 2)},
        {31, QByteArray("\xFF\x7F", 2)},
        {33, QByteArray("\xC8", 1)},
        {34, QByteArray("\x00\x80", 2)},
        {36, QByteArray("\x0F\x0B\xFF\x01", 4)},
        {tile5, QByteArray("\x05\x00", 2)},
        {tile5 + 2, QByteArray("\xED\x03", 2)},
        {tile5 + 4, QByteArray("\xFB\xFF", 2)},
        {tile5 + 6, QByteArray("\x23\x00", 2)},
        {tile5 + 8, QByteArray("\x05", 1)},
        {tile5 + 9, QByteArray("\x06\x00\x07\x00\x08\x00", 6)},
        {2920, QByteArray("\x64\x00\xC8\x00\x2C\x01\x90\x01\xF4\x01", 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.mid(c.offset, c.bytes.size()).toHex(), c.bytes.toHex()) << c.offset;
}

TEST(MapLayout, RoundTripKeepsEveryField) {
    const MapRecord m = BusyMap();
    MapRecord back;
    ASSERT_TRUE(DecodeMapRecord(EncodeMapRecord(m), back));
    EXPECT_EQ(back, m);
}

// One byte short of a full record is refused, and the target record is left as it was; an empty
// input is refused too.
TEST(MapLayout, ShortInputIsRefusedUntouched) {
    const QByteArray b = EncodeMapRecord(BusyMap());
    MapRecord m = TownMap();
    EXPECT_FALSE(DecodeMapRecord(QByteArrayView(b).first(2933), m));
    EXPECT_EQ(m, TownMap());
    EXPECT_FALSE(DecodeMapRecord(QByteArrayView(), m));
}

// A name longer than twenty characters keeps only its first twenty in the encoding.
TEST(MapLayout, LongNameKeepsFirstTwenty) {
    MapRecord m;
    m.Name.assign(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(EncodeMapRecord(m).left(20), QByteArray("ABCDEFGHIJKLMNOPQRST"));
}

// The relative name uses a backslash separator, yet the file lands in the maps folder under the
// temporary root. Loading fills only IncomingMap and leaves CurrentMap alone. ReadMapName returns
// the raw padded twenty characters without trimming.
TEST_F(MapCache, SaveThenLoadIntoIncomingMapOnly) {
    state.IncomingMap = BusyMap();
    ASSERT_TRUE(SaveMapFile(state, paths, 12));
    EXPECT_TRUE(QFileInfo::exists(mapsDir() + "/map12.dat"));
    EXPECT_TRUE(paths.AppFileExists(MapFileRelativeName(12)));
    EXPECT_EQ(MapFileRelativeName(12), "maps\\map12.dat");

    ClientState other;
    other.CurrentMap = TownMap();
    ASSERT_TRUE(LoadMapFile(other, paths, 12));
    EXPECT_EQ(other.IncomingMap, BusyMap());
    EXPECT_EQ(other.CurrentMap, TownMap());
    EXPECT_EQ(ReadMapRevision(paths, 12), 3);
    EXPECT_EQ(ReadMapName(paths, 12), "Town                ");
}

// The second save replaces the first record, and the folder holds nothing but the map file
// afterwards.
TEST_F(MapCache, SavingTwiceLeavesOneRecordAndNoTemporaries) {
    state.IncomingMap = BusyMap();
    ASSERT_TRUE(SaveMapFile(state, paths, 7));
    state.IncomingMap = TownMap();
    state.IncomingMap.Revision = 4;
    ASSERT_TRUE(SaveMapFile(state, paths, 7));
    EXPECT_EQ(ReadAll(mapsDir() + "/map7.dat"), EncodeMapRecord(state.IncomingMap));
    EXPECT_EQ(QDir(mapsDir()).entryList(QDir::Files), QStringList{"map7.dat"});
}

// A 5000-byte file is cut down to exactly one record, not overwritten only at its start.
TEST_F(MapCache, SaveReplacesAnOverlongFile) {
    ASSERT_TRUE(paths.EnsureMapsFolder());
    WriteAll(mapsDir() + "/map7.dat", QByteArray(5000, 'x'));
    state.IncomingMap = TownMap();
    ASSERT_TRUE(SaveMapFile(state, paths, 7));
    EXPECT_EQ(QFileInfo(mapsDir() + "/map7.dat").size(), 2934);
}

// The fixture's folder has no maps folder, so SaveMapFile must create it.
TEST_F(MapCache, SaveRecreatesAMissingMapsFolder) {
    state.IncomingMap = TownMap();
    ASSERT_TRUE(SaveMapFile(state, paths, 1));
    EXPECT_EQ(ReadMapRevision(paths, 1), 3);
}

// A file one byte short is treated as missing: it is not usable, loading refuses it without
// touching IncomingMap, and the revision and name read as 0 and empty. Bytes past a full record,
// by contrast, are accepted and ignored.
TEST_F(MapCache, TruncatedFileCountsAsAbsent) {
    state.IncomingMap = BusyMap();
    ASSERT_TRUE(SaveMapFile(state, paths, 5));
    const QString path = mapsDir() + "/map5.dat";
    WriteAll(path, ReadAll(path).left(2933));

    EXPECT_FALSE(MapFileIsUsable(paths, 5));
    ClientState other;
    other.IncomingMap = TownMap();
    EXPECT_FALSE(LoadMapFile(other, paths, 5));
    EXPECT_EQ(other.IncomingMap, TownMap());
    EXPECT_EQ(ReadMapRevision(paths, 5), 0);
    EXPECT_EQ(ReadMapName(paths, 5), QString());

    WriteAll(path, EncodeMapRecord(BusyMap()) + "extra");
    EXPECT_TRUE(MapFileIsUsable(paths, 5));
    EXPECT_TRUE(LoadMapFile(other, paths, 5));
    EXPECT_EQ(other.IncomingMap, BusyMap());
}

// None of the read calls may create the maps folder. Even once the folder exists, reading a
// missing map adds no file.
TEST_F(MapCache, MissingMapReadsEmptyAndCreatesNothing) {
    EXPECT_EQ(ReadMapName(paths, 9), QString());
    EXPECT_EQ(ReadMapRevision(paths, 9), 0);
    EXPECT_FALSE(MapFileIsUsable(paths, 9));
    EXPECT_FALSE(LoadMapFile(state, paths, 9));
    EXPECT_FALSE(QFileInfo::exists(mapsDir())); // not even the folder

    ASSERT_TRUE(paths.EnsureMapsFolder());
    EXPECT_EQ(ReadMapName(paths, 9), QString());
    EXPECT_TRUE(QDir(mapsDir()).isEmpty());
}

// An existing upper-case MAPS folder is reused instead of a second, lower-case one being created.
// The backslash relative name still finds files stored in it.
TEST_F(MapCache, UpperCaseMapsFolderIsUsed) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("MAPS"));
    ASSERT_TRUE(paths.EnsureMapsFolder());
    EXPECT_FALSE(QFileInfo::exists(mapsDir()));

    state.IncomingMap = TownMap();
    ASSERT_TRUE(SaveMapFile(state, paths, 3));
    EXPECT_EQ(QFileInfo(dir.path() + "/MAPS/map3.dat").size(), 2934);
    EXPECT_TRUE(paths.AppFileExists("maps\\map3.dat"));
    EXPECT_EQ(ReadMapRevision(paths, 3), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"MAPS"});
}

// A negative map number is refused by save, load and the usability check alike.
TEST_F(MapCache, NegativeMapNumberIsRefused) {
    state.IncomingMap = TownMap();
    EXPECT_FALSE(SaveMapFile(state, paths, -1));
    EXPECT_FALSE(LoadMapFile(state, paths, -1));
    EXPECT_FALSE(MapFileIsUsable(paths, -1));
}

// A folder in the file's place makes the save fail. The folder stays, and no temporary or other
// file is left in the maps folder.
TEST_F(MapCache, FailedSaveIsReportedAndLeavesNoTemporary) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("maps/map4.dat")); // a folder where the file belongs
    state.IncomingMap = TownMap();
    EXPECT_FALSE(SaveMapFile(state, paths, 4));
    EXPECT_TRUE(QFileInfo(mapsDir() + "/map4.dat").isDir());
    EXPECT_EQ(QDir(mapsDir()).entryList(QDir::Files), QStringList{});
    EXPECT_FALSE(MapFileIsUsable(paths, 4));
}
