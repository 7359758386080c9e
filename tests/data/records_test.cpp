/*
 * Checks the plain record types: fixed-width text fields, trade lines, direction steps, the
 * all-zero map record and the caption tables indexed by each enum code.
 */
#include "data/records.h"
#include <gtest/gtest.h>

using namespace halvora;

TEST(FixedText, PadsCutsAndTrims) {
    Name20 n;
    n.assign(std::string_view("Bob"));
    // Short text is padded with spaces to the full 20 bytes, and trimmed drops that padding again.
    EXPECT_EQ(n.raw(), "Bob" + std::string(17, ' '));
    EXPECT_EQ(n.trimmed(), "Bob");
    n.assign(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    // The 25 letters are cut to the first 20.
    EXPECT_EQ(n.raw(), "ABCDEFGHIJKLMNOPQRST");
    n.assign(QString::fromUtf8("Zoë→"));
    EXPECT_EQ(n.trimmed(), QString::fromUtf8("Zoë?")); // Latin-1 kept, others replaced
    Say100 say;
    EXPECT_TRUE(say.isBlank());
    EXPECT_EQ(say.raw().size(), 100u);
}

TEST(Records, TradeLineIsEmptyWhenEitherItemIsMissing) {
    // An item field at zero or below on either side marks the line empty, whatever the counts are;
    // zero counts alone, as in the third case, leave it filled.
    EXPECT_TRUE((TradeOffer{0, 1, 5, 1}.isEmpty()));
    EXPECT_TRUE((TradeOffer{5, 1, -1, 1}.isEmpty()));
    EXPECT_FALSE((TradeOffer{1, 0, 1, 0}.isEmpty()));
}

TEST(Records, DirectionsStepAndStartOneTileBack) {
    struct Case {
        // Each direction steps one tile and starts 32 pixels, one tile, the opposite way; code 4
        // is out of range and yields zero for both.
        int dir, dx, dy, ox, oy;
    } cases[] = {{DirUp, 0, -1, 0, 32},
                 {DirDown, 0, 1, 0, -32},
                 {DirLeft, -1, 0, 32, 0},
                 {DirRight, 1, 0, -32, 0},
                 {4, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(StepOf(c.dir).dx, c.dx) << c.dir;
        EXPECT_EQ(StepOf(c.dir).dy, c.dy) << c.dir;
        EXPECT_EQ(StartOffsetOf(c.dir).dx, c.ox) << c.dir;
        EXPECT_EQ(StartOffsetOf(c.dir).dy, c.oy) << c.dir;
    }
}

TEST(Records, AllZeroMapIsWalkableAndAlone) {
    const MapRecord m;
    EXPECT_EQ(m.Up | m.Down | m.Left | m.Right | m.Music | m.Shop, 0);
    for (const auto& t : m.Tiles)
        EXPECT_EQ(t, TileRecord{});
    // Column 15 and row 11 are inside the map, while column 16 is already outside it.
    EXPECT_TRUE(MapRecord::InBounds(15, 11));
    EXPECT_FALSE(MapRecord::InBounds(16, 0));
}

TEST(Records, CaptionTablesMatchTheirCodes) {
    EXPECT_EQ(ItemKindCaptions[ItemNecklace], "Necklace");
    EXPECT_EQ(ItemKindCaptions[ItemPotionSubSP], "Potion Sub SP");
    EXPECT_EQ(TileAttributeCaptions[TileKill], "Death (Kill)");
    EXPECT_EQ(BonusStatCaptions[BonusMovingSpeed], "Moving Speed");
    EXPECT_EQ(NpcBehaviorCaptions[NpcGuard], "Guard");
    EXPECT_EQ(SpellKindCaptions[SpellGiveItem], "Give Item");
    EXPECT_EQ(MoralCaptions[MoralWar], "War");
    EXPECT_EQ(EquipmentSlotCaptions[EquipNecklace], "Necklace");
}
