/*
 * Checks the map message in both directions. req::MapData builds a "MAPDATA" upload with a map
 * number, the name, twelve header fields, eight fields per tile and five NPC numbers;
 * DecodeMapFields reads those fields back into a MapRecord, starting at a given field index.
 * SampleMap and the PinnedFields table give fields distinct values so that positions can be
 * checked one by one. Body strips the terminator so MessageReader parses the upload as it would a
 * server "mapdata". Decoding is expected to be all or nothing: a short or out-of-range message
 * throws BadMessage and leaves the target as it was. The name is cut to twenty characters, and
 * Trailer is never carried.
 */
#include "net/map_wire.h"
#include "net/message.h"
#include "net/requests.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace halvora;

namespace {

MapRecord SampleMap() {
    MapRecord m;
    m.Name.assign(std::string_view("Town"));
    m.Revision = 7;
    m.Moral = 1;
    m.Up = 2;
    m.Down = -3;
    m.Left = 4;
    // 32767 and, on Arg3 below, -32768 are the ends of the int16 range.
    m.Right = 32767;
    m.Music = 12;
    m.BootMap = 1;
    m.BootX = 15;
    m.BootY = 11;
    m.Shop = 255;
    m.Inside = 1;
    for (int i = 0; i < MapTileCount; ++i) {
        auto& t = m.Tiles[static_cast<std::size_t>(i)];
        // Ground equals the tile's index, so tile (15, 11), index 16 × 11 + 15 = 191, must read
        // 191.
        t.Ground = static_cast<std::int16_t>(i);
        t.Mask = static_cast<std::int16_t>(-i);
        t.Anim = static_cast<std::int16_t>(i * 3);
        t.Fringe = static_cast<std::int16_t>(i * 100);
        t.Attribute = static_cast<std::uint8_t>(i % 9);
        t.Arg1 = static_cast<std::int16_t>(i + 1);
        t.Arg2 = static_cast<std::int16_t>(i + 2);
        t.Arg3 = -32768;
    }
    // Tile (2, 1) is index 18, whose default Attribute 18 % 9 would be 0. Setting it to 2 gives a
    // value that shows the field was read.
    m.tile(2, 1).Attribute = 2;
    for (int i = 1; i <= 5; ++i)
        m.Npcs[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(100 * i);
    m.Trailer = 99;
    return m;
}

// The upload without its terminator, as the server's "mapdata" has the same fields.
QByteArray Body(const QByteArray& framed) {
    // Drops only the final 0xED byte.
    return framed.left(framed.size() - 1);
}

TEST(MapWire, UploadHasEveryFieldInOrder) {
    const MapRecord m = SampleMap();
    const QByteArray framed = req::MapData(3, m);
    ASSERT_FALSE(framed.isEmpty());
    EXPECT_EQ(framed.back(), '\xED');
    const MessageReader r(Body(framed));
    // Field 0 is the name and field 1 the map number, then the map's own fields.
    ASSERT_EQ(r.count(), 1 + 1 + MapWireFieldCount);
    EXPECT_EQ(r.count(), 1556);
    EXPECT_EQ(r.raw(0), "MAPDATA");
    EXPECT_EQ(r.i32(1), 3);
    EXPECT_EQ(r.raw(2), "Town"); // trimmed
    EXPECT_EQ(r.i32(3), 7);
    EXPECT_EQ(r.raw(14), "1"); // Inside
    // Tile (2, 1) starts at 15 + 8 × 18 = 159, and Attribute is its fifth field, at 163.
    EXPECT_EQ(MapWireTileField(2, 1) + 4, 163);
    EXPECT_EQ(r.i32(163), 2); // Attribute of tile (2, 1)
    EXPECT_EQ(r.i32(MapWireTileField(15, 11)), 191);
    // NPC numbers sit at 1551 to 1555, after 192 tiles of eight fields starting at 15.
    EXPECT_EQ(r.i32(1551), 100);
    EXPECT_EQ(r.i32(1555), 500);
}

// Every header field and every field of one tile at its field number, each with a value no
// other field holds, so two fields swapped in the encoder or the decoder cannot go unseen.
struct PinnedField {
    int field;
    const char* wire;
    std::function<long long(const MapRecord&)> value;
    std::function<void(MapRecord&, long long)> set;
};

// Pairs a field number and its expected text with a getter and a setter that cast to the member's
// own type, so one table drives both directions.
#define PIN(n, text, member)                                                                       \
    PinnedField {                                                                                  \
        n, text, [](const MapRecord& m) { return static_cast<long long>(m.member); },              \
            [](MapRecord& m, long long v) {                                                        \
                m.member = static_cast<std::remove_reference_t<decltype(m.member)>>(v);            \
            }                                                                                      \
    }

// Tile (x = 5, y = 3) starts at field 15 + 8 x (16 x 3 + 5) = 439.
const PinnedField PinnedFields[] = {
    PIN(3, "70001", Revision),
    PIN(4, "3", Moral),
    PIN(5, "11", Up),
    PIN(6, "12", Down),
    PIN(7, "13", Left),
    PIN(8, "14", Right),
    PIN(9, "15", Music),
    PIN(10, "16", BootMap),
    PIN(11, "17", BootX),
    PIN(12, "18", BootY),
    PIN(13, "19", Shop),
    PIN(14, "20", Inside),
    PIN(439, "21", Tiles[53].Ground),
    PIN(440, "22", Tiles[53].Mask),
    PIN(441, "23", Tiles[53].Anim),
    PIN(442, "24", Tiles[53].Fringe),
    PIN(443, "25", Tiles[53].Attribute),
    PIN(444, "26", Tiles[53].Arg1),
    PIN(445, "27", Tiles[53].Arg2),
    PIN(446, "28", Tiles[53].Arg3),
    PIN(1551, "31", Npcs[1]),
    PIN(1552, "32", Npcs[2]),
    PIN(1553, "33", Npcs[3]),
    PIN(1554, "34", Npcs[4]),
    PIN(1555, "35", Npcs[5]),
};
#undef PIN

TEST(MapWire, EveryHeaderFieldAndATileSitAtTheirFieldNumbers) {
    ASSERT_EQ(MapWireTileField(5, 3), 439);
    MapRecord pinned;
    pinned.Name.assign(std::string_view("Pinned"));
    for (const PinnedField& p : PinnedFields)
        p.set(pinned, std::stoll(p.wire));
    // Tiles are stored row by row, 16 to a row: (5, 3) is 16 × 3 + 5 = 53.
    ASSERT_EQ(&pinned.tile(5, 3), &pinned.Tiles[53]);

    // The upload puts each value at its number.
    const MessageReader up(Body(req::MapData(9, pinned)));
    ASSERT_EQ(up.count(), 1556);
    EXPECT_EQ(up.raw(1), "9");
    EXPECT_EQ(up.raw(2), "Pinned");
    for (const PinnedField& p : PinnedFields)
        EXPECT_EQ(up.raw(p.field), QByteArrayView(p.wire)) << "field " << p.field;

    // The reader takes each field into its place: a message of zeros but for the pinned fields.
    QByteArray message = "mapdata";
    message += '\0';
    // Fields 1 to 1555. The map number is 0, the name "Pinned" sits at field 2, the pinned values
    // go in their places, and every other field is "0".
    for (int f = 1; f <= 1555; ++f) {
        QByteArray value = f == 2 ? QByteArray("Pinned") : QByteArray("0");
        for (const PinnedField& p : PinnedFields)
            if (p.field == f)
                value = p.wire;
        message += value + '\0';
    }
    MapRecord back;
    // Decoding starts at the name, field 2, as the map fields begin there.
    DecodeMapFields(MessageReader(message), 2, back);
    // The whole record must match, which catches a value read into the wrong place. The loop then
    // names the pinned field that differs.
    EXPECT_EQ(back, pinned);
    for (const PinnedField& p : PinnedFields)
        EXPECT_EQ(p.value(back), std::stoll(p.wire)) << "field " << p.field;
}

TEST(MapWire, RoundTripKeepsEverythingButTheTrailer) {
    const MapRecord m = SampleMap();
    const MessageReader r(Body(req::MapData(3, m)));
    MapRecord back;
    // A preset value, to show that decoding leaves Trailer alone.
    back.Trailer = 5;
    DecodeMapFields(r, 2, back);
    MapRecord expected = m;
    expected.Trailer = 5; // not carried: left as it was
    EXPECT_EQ(back, expected);
}

TEST(MapWire, ShortOrOutOfRangeMessageIsRefusedAndChangesNothing) {
    const QByteArray body = Body(req::MapData(3, SampleMap()));
    MapRecord target;
    target.Name.assign(std::string_view("Old"));
    const MapRecord before = target;

    // Cut after the fourth NPC number: one field short.
    const QByteArray shorter = body.left(body.lastIndexOf('\0', body.size() - 2) + 1);
    EXPECT_EQ(MessageReader(shorter).count(), 1555);
    EXPECT_THROW(DecodeMapFields(MessageReader(shorter), 2, target), BadMessage);
    EXPECT_EQ(target, before);

    // A value out of its range late in the message: nothing of the early fields is kept.
    QByteArray bad = body;
    // The last "500" is the fifth NPC number. 99999 does not fit its int16 type.
    bad.replace(bad.lastIndexOf("500"), 3, "99999");
    EXPECT_THROW(DecodeMapFields(MessageReader(bad), 2, target), BadMessage);
    EXPECT_EQ(target, before);

    // A message holding only the name has no fields to read.
    EXPECT_THROW(DecodeMapFields(MessageReader(QByteArrayView("mapdata")), 2, target), BadMessage);
}

TEST(MapWire, IncomingNameIsCutToTwentyCharacters) {
    QByteArray body = Body(req::MapData(3, SampleMap()));
    // The separators on both sides make sure only the name field is replaced, with a name of 25
    // characters.
    body.replace(QByteArray("\0Town\0", 6), QByteArray("\0A name of 25 characters!!\0", 27));
    MapRecord back;
    DecodeMapFields(MessageReader(body), 2, back);
    EXPECT_EQ(back.Name.raw(), "A name of 25 charact");
}

} // namespace
