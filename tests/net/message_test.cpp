/*
 * Checks MessageReader, MessageBuilder and CanTravel. MessageReader splits a message at zero bytes
 * and reads fields by index, as raw bytes, as text, or as numbers that must fit their type; a
 * missing field or a value out of range throws BadMessage. MessageBuilder writes a name and
 * fields, each followed by a zero byte, then a closing 0xED; once any text that cannot be sent was
 * given, it reports not ok and yields empty bytes. MessageBytes builds message bytes from a list
 * of fields.
 */
#include "net/message.h"
#include "net/message_builder.h"
#include "net/text_check.h"
#include "support/message_bytes.h"
#include <gtest/gtest.h>
#include <string>

using namespace halvora;

namespace {

template <std::size_t N> QByteArray Bytes(const char (&s)[N]) {
    return QByteArray(s, N - 1);
}

TEST(MessageReader, ReadsFieldsByPosition) {
    const QByteArray m = MessageBytes({"PlayerHP", "3", "2.5", "-7", "255", "caf\xE9", "1e3x"});
    const MessageReader r(m);
    EXPECT_EQ(r.count(), 7); // the empty piece after the last separator is no field
    EXPECT_EQ(r.raw(0), "PlayerHP");
    EXPECT_EQ(r.i32(1), 3);
    // 2.5 rounds half to even, giving 2.
    EXPECT_EQ(r.i32(2), 2);
    EXPECT_EQ(r.dbl(2), 2.5);
    EXPECT_EQ(r.i16(3), -7);
    EXPECT_EQ(r.u8(4), 255);
    // Field 5 holds Latin-1 byte 0xE9, which text() decodes to é.
    EXPECT_EQ(r.text(5), QString::fromUtf8("café"));
    EXPECT_EQ(r.latin1(5), "caf\xE9");
    // Only the leading number of "1e3x" is read, giving 1000.
    EXPECT_EQ(r.i32(6), 1000);
    EXPECT_THROW(r.i32(7), BadMessage);
    // The value 3 lies within the bounds 1 to 70.
    EXPECT_EQ(r.index(1, 1, 70), 3);
}

TEST(MessageReader, EmptyFieldsReadZeroAndTheSeparatorAfterTheLastIsOptional) {
    const MessageReader withEmpty(MessageBytes({"x", "", "5"}));
    EXPECT_EQ(withEmpty.count(), 3);
    EXPECT_EQ(withEmpty.i32(1), 0);
    EXPECT_EQ(withEmpty.i32(2), 5);
    const MessageReader noTrailing(Bytes("x\0"
                                         "5"));
    EXPECT_EQ(noTrailing.count(), 2);
    EXPECT_EQ(noTrailing.i32(1), 5);
    const MessageReader nameOnly(Bytes("x\0"));
    EXPECT_EQ(nameOnly.count(), 1);
    EXPECT_EQ(nameOnly.raw(0), "x");
}

TEST(MessageReader, RefusesMissingFieldsAndValuesOutOfRange) {
    // Each value lies just outside the type it is read as: 256 and -1 for u8, 40000 for i16,
    // 3000000000 for i32, an infinite 1e400 for dbl. 71 exceeds the bound 70 but meets 71, so the
    // upper bound is inclusive.
    const QByteArray m = MessageBytes({"x", "256", "-1", "40000", "3000000000", "1e400", "71"});
    const MessageReader r(m);
    EXPECT_THROW(r.raw(8), BadMessage);
    EXPECT_THROW(r.text(-1), BadMessage);
    EXPECT_THROW(r.i32(100), BadMessage);
    EXPECT_THROW(r.u8(1), BadMessage);
    EXPECT_THROW(r.u8(2), BadMessage);
    EXPECT_THROW(r.i16(3), BadMessage);
    EXPECT_THROW(r.i32(4), BadMessage);
    EXPECT_THROW(r.dbl(5), BadMessage);
    EXPECT_THROW(r.index(6, 1, 70), BadMessage);
    EXPECT_EQ(r.index(6, 1, 71), 71);
}

TEST(MessageBuilder, FramesNameAndFields) {
    const QByteArray got = MessageBuilder("usechar").num(2).take();
    EXPECT_EQ(got, Bytes("usechar\0"
                         "2\0"
                         "\xED"));
    EXPECT_EQ(MessageBuilder("getclasses").take(), Bytes("getclasses\0\xED"));
    // The lowest int32 is written in full. trimmed() drops the outer spaces but keeps the inner
    // one.
    EXPECT_EQ(MessageBuilder("n").num(-2147483648LL).num(0).trimmed(QString("  a b  ")).take(),
              Bytes("n\0-2147483648\0"
                    "0\0a b\0\xED"));
}

TEST(MessageBuilder, RefusesTextThatCannotTravel) {
    // ü and ß are written as their single Latin-1 bytes, 0xFC and 0xDF.
    EXPECT_TRUE(MessageBuilder("saymsg").text(QString::fromUtf8("Grüße")).ok());
    EXPECT_EQ(MessageBuilder("saymsg").text(QString::fromUtf8("Grüße")).take(),
              Bytes("saymsg\0Gr\xFC\xDF"
                    "e\0\xED"));
    // í is code 237, the same value as the terminator byte. Code 0 is the separator, and € has no
    // Latin-1 code.
    for (const QString& bad :
         {QString::fromUtf8("caf\u00ED"), QString(QChar(0)), QString::fromUtf8("\u20AC5")}) {
        MessageBuilder b("saymsg");
        b.text(bad);
        EXPECT_FALSE(b.ok());
        EXPECT_TRUE(b.take().isEmpty());
    }
    // Raw bytes are checked too: a 0xED inside them empties the message.
    EXPECT_TRUE(MessageBuilder("x").text(QByteArrayView("a\xEDz")).take().isEmpty());
}

TEST(TextCheck, CodeZeroCode237AndNonLatin1CannotTravel) {
    // ÿ, code 255, is the highest code that can be sent. Empty text can be sent as well.
    EXPECT_TRUE(CanTravel(QString::fromUtf8("plain ÿ text")));
    EXPECT_TRUE(CanTravel(QString()));
    EXPECT_FALSE(CanTravel(QString::fromUtf8("í")));
    EXPECT_FALSE(CanTravel(QString(QChar(0))));
    EXPECT_FALSE(CanTravel(QString::fromUtf8("日本")));
    EXPECT_EQ(CannotTravelMessage(),
              "That text holds a character that cannot be sent to the server.");
}

} // namespace
