#include "net/map_wire.h"
#include "net/message.h"
#include "net/requests.h"
#include <gtest/gtest.h>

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
    m.Right = 32767;
    m.Music = 12;
    m.BootMap = 1;
    m.BootX = 15;
    m.BootY = 11;
    m.Shop = 255;
    m.Inside = 1;
    for (int i = 0; i < MapTileCount; ++i) {
        auto& t = m.Tiles[static_cast<std::size_t>(i)];
        t.Ground = static_cast<std::int16_t>(i);
        t.Mask = static_cast<std::int16_t>(-i);
        t.Anim = static_cast<std::int16_t>(i * 3);
        t.Fringe = static_cast<std::int16_t>(i * 100);
        t.Attribute = static_cast<std::uint8_t>(i % 9);
        t.Arg1 = static_cast<std::int16_t>(i + 1);
        t.Arg2 = static_cast<std::int16_t>(i + 2);
        t.Arg3 = -32768;
    }
    m.tile(2, 1).Attribute = 2;
    for (int i = 1; i <= 5; ++i)
        m.Npcs[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(100 * i);
    m.Trailer = 99;
    return m;
}

// The upload without its terminator, as the server's "mapdata" has the same fields.
QByteArray Body(const QByteArray& framed) {
    return framed.left(framed.size() - 1);
}

TEST(MapWire, UploadHasEveryFieldInOrder) {
    const MapRecord m = SampleMap();
    const QByteArray framed = req::MapData(3, m);
    ASSERT_FALSE(framed.isEmpty());
    EXPECT_EQ(framed.back(), '\xED');
    const MessageReader r(Body(framed));
    ASSERT_EQ(r.count(), 1 + 1 + MapWireFieldCount);
    EXPECT_EQ(r.count(), 1556);
    EXPECT_EQ(r.raw(0), "MAPDATA");
    EXPECT_EQ(r.i32(1), 3);
    EXPECT_EQ(r.raw(2), "Town"); // trimmed
    EXPECT_EQ(r.i32(3), 7);
    EXPECT_EQ(r.raw(14), "1"); // Inside
    EXPECT_EQ(MapWireTileField(2, 1) + 4, 163);
    EXPECT_EQ(r.i32(163), 2); // Attribute of tile (2, 1)
    EXPECT_EQ(r.i32(MapWireTileField(15, 11)), 191);
    EXPECT_EQ(r.i32(1551), 100);
    EXPECT_EQ(r.i32(1555), 500);
}

TEST(MapWire, RoundTripKeepsEverythingButTheTrailer) {
    const MapRecord m = SampleMap();
    const MessageReader r(Body(req::MapData(3, m)));
    MapRecord back;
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
    bad.replace(bad.lastIndexOf("500"), 3, "99999");
    EXPECT_THROW(DecodeMapFields(MessageReader(bad), 2, target), BadMessage);
    EXPECT_EQ(target, before);

    EXPECT_THROW(DecodeMapFields(MessageReader(QByteArrayView("mapdata")), 2, target), BadMessage);
}

TEST(MapWire, IncomingNameIsCutToTwentyCharacters) {
    QByteArray body = Body(req::MapData(3, SampleMap()));
    body.replace(QByteArray("\0Town\0", 6), QByteArray("\0A name of 25 characters!!\0", 27));
    MapRecord back;
    DecodeMapFields(MessageReader(body), 2, back);
    EXPECT_EQ(back.Name.raw(), "A name of 25 charact");
}

} // namespace
