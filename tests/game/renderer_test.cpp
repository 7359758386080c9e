// The frame as pixels: test sheets whose cells are solid numbered colours.
#include "data/client_state.h"
#include "game/renderer.h"
#include "game/text_palette.h"
#include "test_sheets.h"
#include <gtest/gtest.h>

namespace halvora {
namespace {

using testing::ItemColor;
using testing::NightColor;
using testing::SpriteColor;
using testing::TileColor;

// Every tile has ground cell 1, and the local player stands at tile (8, 8), whose pixels start at
// 256, 256. Inside is set so that night shading is off unless a test clears it.
class Renderer : public ::testing::Test {
protected:
    Renderer() {
        for (auto& t : state.CurrentMap.Tiles)
            t.Ground = 1;
        state.LocalPlayer = 1;
        AddPlayer(1, "Me", 8, 8, DirDown, 0);
        state.CurrentMap.Inside = 1;
    }

    void AddPlayer(int i, const char* name, int x, int y, int dir, int sprite, int map = 1) {
        state.SetPlayerName(i, QString::fromLatin1(name));
        PlayerRecord& p = *state.player(i);
        p.X = static_cast<std::uint8_t>(x);
        p.Y = static_cast<std::uint8_t>(y);
        p.Dir = static_cast<std::uint8_t>(dir);
        p.Sprite = sprite;
        p.Map = static_cast<std::int16_t>(map);
    }

    // The scene is composed first and the overlay (bars, names, text) over it. The default time of
    // 100000 ms is well past any attack start the tests set.
    void Compose(std::int32_t now = 100000, int phase = 0) {
        Frame f{back, state, sheets, text, now, phase};
        ComposeScene(f);
        ComposeOverlay(f);
    }

    // Alpha is forced on, so comparisons depend only on the colour channels.
    QRgb At(int x, int y) const { return back.pixel(x, y) | 0xff000000u; }

    // Bounding box of the pixels of one colour inside a region.
    QRect Find(QRgb c, QRect region = QRect(0, 0, 512, 384)) const {
        // A null box means the colour is nowhere in the region, and the tests rely on that. United
        // with single pixels, the box grows to the outermost matches.
        QRect box;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (At(x, y) == (c | 0xff000000u))
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }

    ClientState state;
    Sheets sheets = testing::TestSheets();
    QImage back = MakeBackBuffer();
    ScreenFont font;
    ShadowedTextCache text{font};
};

TEST_F(Renderer, GroundZeroIsCellZeroDrawnOpaquely) {
    // Tile (2, 3) covers pixels 64 to 95 by 96 to 127. Its top-left pixel carries cell 0's marker
    // colour, the next pixel is cell 0's black, and x = 96 is already tile (3, 3) with ground 1.
    state.CurrentMap.tile(2, 3).Ground = 0;
    Compose();
    EXPECT_EQ(At(64, 96), NightColor);
    EXPECT_EQ(At(65, 96), qRgb(0, 0, 0)); // black of cell 0 paints black
    EXPECT_EQ(At(96, 96), TileColor(1));
}

TEST_F(Renderer, MaskIsKeyedOverTheGround) {
    state.CurrentMap.tile(0, 0).Mask = 5; // left half black
    Compose();
    // In the mask cell, black is keyed out: the left half shows the ground and the right half
    // shows cell 5.
    EXPECT_EQ(At(4, 10), TileColor(1));
    EXPECT_EQ(At(20, 10), TileColor(5));
}

TEST_F(Renderer, AnimationAlternatesWithMaskAndAnOpenDoorHidesTheMask) {
    TileRecord& t = state.CurrentMap.tile(1, 1);
    t.Mask = 4;
    t.Anim = 9;
    struct Case {
        int phase;
        bool open;
        QRgb expected;
    };
    // Phase 1 always shows the animation cell, even with the door open. Phase 0 shows the mask, or
    // only the ground when the door at that tile is open.
    const Case cases[] = {{0, false, TileColor(4)},
                          {1, false, TileColor(9)},
                          {0, true, TileColor(1)},
                          {1, true, TileColor(9)}};
    for (const Case& c : cases) {
        state.door(1, 1)->DoorOpen = c.open ? 1 : 0;
        Compose(100000, c.phase);
        EXPECT_EQ(At(40, 40), c.expected) << "phase " << c.phase << " open " << c.open;
    }
}

TEST_F(Renderer, LayerOrderItemsUnderNpcsUnderPlayersUnderFringe) {
    // The item, the NPC and both players share tile (4, 4), pixels 128 to 159, so each check shows
    // which layer ends up on top.
    state.MapItems[1] = {3, 1, 0, 4, 4};
    state.ItemTable[3].Pic = 2;
    state.NpcTable[7].Sprite = 2;
    state.MapNpcs[1].NpcNum = 7;
    state.MapNpcs[1].X = 4;
    state.MapNpcs[1].Y = 4;
    state.MapNpcs[1].Dir = DirDown;
    state.CurrentMap.Npcs[1] = 7;
    Compose();
    EXPECT_EQ(At(130, 140), SpriteColor(2, 3)); // NPC over the item
    AddPlayer(2, "Two", 4, 4, DirDown, 1);
    AddPlayer(3, "Three", 4, 4, DirDown, 3);
    Compose();
    EXPECT_EQ(At(130, 140), SpriteColor(3, 3)); // the higher slot on top
    // Figures are drawn 4 px higher (124 to 155), so at y = 157 the item below shows through.
    EXPECT_EQ(At(130, 157), ItemColor(2));      // below the lifted figure the item shows
    state.CurrentMap.tile(4, 4).Fringe = 6;
    Compose();
    EXPECT_EQ(At(130, 140), TileColor(6));
}

TEST_F(Renderer, PlayersOnOtherMapsAreNotDrawn) {
    AddPlayer(2, "Far", 3, 3, DirDown, 2, /*map=*/2);
    Compose();
    // Tile (3, 3), where the figure would stand, still shows bare ground.
    EXPECT_EQ(At(100, 100), TileColor(1));
}

TEST_F(Renderer, FigureFrameByDirectionOffsetAndAttack) {
    struct Case {
        int dir, offsetX, offsetY;
        int sinceAttack; // -1: not attacking
        int column;
    };
    // The standing columns are 7, 9, 1 and 3. With an offset of more than half a tile, the next
    // stride frame is used (column 0 going up, column 4 going down); with 12 px left of the tile,
    // the standing frame remains. Within an attack, down uses column 5 and left uses column 8; 700
    // ms after the start, down is back to 3.
    const Case cases[] = {
        {DirLeft, 0, 0, -1, 7},   {DirRight, 0, 0, -1, 9},   {DirUp, 0, 0, -1, 1},
        {DirDown, 0, 0, -1, 3},   {DirUp, 0, 20, -1, 0},     {DirUp, 0, 12, -1, 1},
        {DirDown, 0, -20, -1, 4}, {DirRight, -12, 0, -1, 9}, {DirDown, 0, 0, 300, 5},
        {DirDown, 0, 0, 700, 3},  {DirLeft, 0, 0, 499, 8},
    };
    for (const Case& c : cases) {
        PlayerRecord& p = *state.player(1);
        p.Dir = static_cast<std::uint8_t>(c.dir);
        p.OffsetX = static_cast<std::int16_t>(c.offsetX);
        p.OffsetY = static_cast<std::int16_t>(c.offsetY);
        p.Attacking = c.sinceAttack >= 0 ? 1 : 0;
        // The start tick is set so that now minus the start equals the case's time since the
        // attack.
        p.AttackStartTick = c.sinceAttack >= 0 ? 100000 - c.sinceAttack : 0;
        Compose(100000);
        // The figure sits at its tile plus its offset, lifted 4 px; the check samples its centre.
        const int left = 8 * 32 + c.offsetX, top = 8 * 32 + c.offsetY - 4;
        EXPECT_EQ(At(left + 16, top + 16), SpriteColor(0, c.column))
            << "dir " << c.dir << " offset " << c.offsetX << "," << c.offsetY << " attack "
            << c.sinceAttack;
    }
}

TEST_F(Renderer, AttackFlagIsClearedAfterASecond) {
    PlayerRecord& p = *state.player(1);
    p.Attacking = 1;
    p.AttackStartTick = 50000;
    // 1000 ms after the start the attack still holds; 1 ms later composing clears both the flag
    // and the tick, so composing writes to the state.
    Compose(51000);
    EXPECT_EQ(p.Attacking, 1);
    Compose(51001);
    EXPECT_EQ(p.Attacking, 0);
    EXPECT_EQ(p.AttackStartTick, 0);
}

TEST_F(Renderer, FiguresAreLiftedButNotAboveTheTopRow) {
    state.player(1)->Y = 0;
    AddPlayer(2, "Two", 2, 1, DirDown, 1);
    Compose();
    // On row 0 the figure is not lifted: it fills y = 0 to 31 and y = 32 is ground. Player 2 on
    // row 1 is lifted to y = 28 to 59.
    EXPECT_EQ(At(8 * 32 + 5, 0), SpriteColor(0, 3));
    EXPECT_EQ(At(8 * 32 + 5, 31), SpriteColor(0, 3));
    EXPECT_EQ(At(8 * 32 + 5, 32), TileColor(1));
    EXPECT_EQ(At(2 * 32 + 5, 28), SpriteColor(1, 3));
    EXPECT_EQ(At(2 * 32 + 5, 60), TileColor(1));
}

TEST_F(Renderer, NightShadesOverTheFringeUnlessTheMapIsLit) {
    state.CurrentMap.tile(3, 3).Fringe = 6;
    state.CurrentMap.Inside = 0;
    state.TimeOfDay = 1;
    Compose();
    // Night draws a shade over every layer, fringe and figures included. The shade's marker pixel
    // is at the tile corner, and the fringe and ground stay visible beside it. A lit map, or a
    // TimeOfDay of 0, draws no shade.
    EXPECT_EQ(At(96, 96), NightColor);
    EXPECT_EQ(At(97, 96), TileColor(6));
    EXPECT_EQ(At(129, 96), TileColor(1));
    EXPECT_EQ(At(8 * 32 + 16, 8 * 32 + 10), NightColor); // players are shaded too
    state.CurrentMap.Inside = 1;
    Compose();
    EXPECT_EQ(At(96, 96), TileColor(6));
    state.CurrentMap.Inside = 0;
    state.TimeOfDay = 0;
    Compose();
    EXPECT_EQ(At(96, 96), TileColor(6));
}

TEST_F(Renderer, CellsOutsideTheSheetsAreSkipped) {
    state.CurrentMap.tile(0, 0).Ground = 32767;
    state.CurrentMap.tile(1, 0).Ground = -3;
    state.CurrentMap.tile(2, 0).Mask = 500;
    state.CurrentMap.tile(3, 0).Fringe = 32767;
    state.player(1)->Sprite = 5000;
    AddPlayer(2, "Two", 5, 5, 200, 1); // direction beyond the sheet's columns
    AddPlayer(3, "Three", 6, 6, DirDown, 1024);
    state.ItemTable[1].Pic = 2000;
    state.ItemTable[2].Pic = 8; // one past the last picture
    state.MapItems[1] = {1, 1, 0, 9, 9};
    state.MapItems[2] = {2, 1, 0, 10, 9};
    state.MapItems[3] = {1001, 1, 0, 11, 9};
    state.MapNpcs[1] = {1500, 3, 3, 0, 0, 0, 0, 0, 0};
    Compose();
    // Ground cells out of range are skipped, which leaves tiles (0, 0) and (1, 0) black. The
    // out-of-range mask at (2, 0) is skipped over ground that is drawn. The bad sprite, item
    // pictures and NPC leave the ground visible at the sampled centres.
    EXPECT_EQ(At(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(At(37, 5), qRgb(0, 0, 0));
    EXPECT_EQ(At(70, 5), TileColor(1));
    EXPECT_EQ(At(8 * 32 + 16, 8 * 32 + 16), TileColor(1));
    EXPECT_EQ(At(9 * 32 + 16, 9 * 32 + 16), TileColor(1));
    EXPECT_EQ(At(10 * 32 + 16, 9 * 32 + 16), TileColor(1));
}

TEST_F(Renderer, VitalBarsFilledForTheLocalPlayerAndThePartner) {
    PlayerRecord& me = *state.player(1);
    me.MaxHP = 60;
    // The bar is 32 px wide, so the fill is 45 * 32 / 60 = 24 px of green; past it the bar is red.
    // MP fills 5 * 32 / 10 = 16 px of blue.
    me.HP = 45; // 24 of 32
    me.MaxMP = 10;
    me.MP = 5; // 16
    me.MaxSP = 0;
    me.SP = 7; // no maximum yet: no filled bar
    Compose();
    // The bars sit just below the figure's tile: HP at +33, MP at +36 and SP at +40, with ground
    // again at +42.
    const int left = 256, top = 256;
    EXPECT_EQ(At(left + 23, top + 33), qRgb(0, 255, 0));
    EXPECT_EQ(At(left + 24, top + 33), qRgb(255, 0, 0));
    EXPECT_EQ(At(left + 15, top + 36), qRgb(0, 0, 255));
    EXPECT_EQ(At(left + 16, top + 36), qRgb(255, 0, 0));
    EXPECT_EQ(At(left + 1, top + 40), qRgb(255, 0, 0));
    EXPECT_EQ(At(left + 1, top + 42), TileColor(1));

    AddPlayer(2, "Pal", 2, 2, DirDown, 1);
    AddPlayer(3, "Other", 4, 2, DirDown, 1);
    for (int i : {2, 3}) {
        state.player(i)->HP = 10;
        state.player(i)->MaxHP = 10;
    }
    me.PartyPartner = 2;
    Compose();
    // The partner's bar at tile (2, 2) is filled. Player 3's bar at tile (4, 2) is red at that
    // spot, and it is gone once its HP is 0.
    EXPECT_EQ(At(64 + 5, 64 + 33), qRgb(0, 255, 0));
    EXPECT_EQ(At(128 + 5, 64 + 33), qRgb(255, 0, 0));
    state.player(3)->HP = 0;
    Compose();
    EXPECT_EQ(At(128 + 5, 64 + 33), TileColor(1));
}

TEST_F(Renderer, NamesAreCentredWithAccessAndKillerColours) {
    struct Case {
        int access, killer;
        int color;
    };
    // The colour follows the access level from 0 to 4, and the killer flag overrides it to bright
    // red at level 4.
    const Case cases[] = {{0, 0, ColorBrown}, {1, 0, ColorDarkGrey}, {2, 0, ColorCyan},
                          {3, 0, ColorBlue},  {4, 0, ColorPink},     {4, 1, ColorBrightRed}};
    AddPlayer(2, "Bob", 5, 5, DirDown, 1);
    for (const Case& c : cases) {
        state.player(2)->Access = static_cast<std::uint8_t>(c.access);
        state.player(2)->PlayerKiller = static_cast<std::uint8_t>(c.killer);
        Compose();
        const QRect box = Find(PaletteColor(c.color), QRect(100, 100, 140, 60));
        ASSERT_FALSE(box.isNull()) << "access " << c.access;
        // "Bob": x = 5 * 32 + 16 - 3 * 4 = 164, y = 5 * 32 - 20 = 140.
        EXPECT_GE(box.left(), 164);
        // The glyphs may start up to 2 px inside the computed left edge, and three 8 px characters
        // end before 164 + 24.
        EXPECT_LE(box.left(), 166);
        EXPECT_LT(box.right(), 164 + 24);
        EXPECT_GE(box.top(), 140);
        EXPECT_LT(box.bottom(), 140 + font.height());
    }
}

TEST_F(Renderer, NamesFollowTheStepOffset) {
    AddPlayer(2, "Bob", 5, 5, DirLeft, 1);
    state.player(2)->OffsetX = 16;
    Compose();
    const QRect box = Find(PaletteColor(ColorBrown), QRect(100, 100, 160, 60));
    // The 16 px offset moves the name from 164 to 180.
    EXPECT_GE(box.left(), 180);
    EXPECT_LE(box.left(), 182);
}

TEST_F(Renderer, AnAccessLevelBeyondFourDrawsABlackName) {
    AddPlayer(2, "Bob", 5, 5, DirDown, 1);
    state.player(2)->Access = 5;
    Compose();
    const QRect region(150, 130, 60, 26); // above the figure
    // Only black, or the ground behind it, may appear in the region, so a black name leaves no
    // pixel of another colour.
    int black = 0, other = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb c = At(x, y);
            black += c == qRgb(0, 0, 0);
            other += c != qRgb(0, 0, 0) && c != TileColor(1);
        }
    EXPECT_GT(black, 0);
    EXPECT_EQ(other, 0);
}

TEST_F(Renderer, NpcNamesAreWhite) {
    state.NpcTable[7].Name.assign(QStringLiteral("Rat"));
    state.MapNpcs[2] = {7, 5, 5, DirDown, 0, 0, 0, 0, 0};
    Compose();
    const QRect box = Find(qRgb(255, 255, 255), QRect(100, 100, 140, 60));
    // NPC names are centred the same way as player names, at 164.
    EXPECT_GE(box.left(), 164);
    EXPECT_LE(box.left(), 166);
}

TEST_F(Renderer, MapNamePositionAndMoralColour) {
    struct Case {
        const char* name;
        int moral;
        QRgb color;
        int left;
    };
    // An unknown moral value, such as 9, is drawn in white, as the safe zone is. The expected left
    // edges come from the drawn names: 240 for four or five letters and 248 for "Pit".
    const Case cases[] = {{"Town", MoralNone, PaletteColor(ColorBrightRed), 240},
                          {"Woods", MoralSafeZone, PaletteColor(ColorWhite), 240},
                          {"Pit", MoralArena, qRgb(255, 150, 0), 248},
                          {"Fort", MoralWar, qRgb(160, 160, 160), 240},
                          {"Isle", 9, PaletteColor(ColorWhite), 240}};
    for (const Case& c : cases) {
        state.CurrentMap.Name.assign(QString::fromLatin1(c.name));
        state.CurrentMap.Moral = static_cast<std::uint8_t>(c.moral);
        Compose();
        const QRect box = Find(c.color, QRect(200, 0, 112, 24));
        ASSERT_FALSE(box.isNull()) << c.name;
        EXPECT_GE(box.left(), c.left) << c.name;
        EXPECT_LE(box.left(), c.left + 2) << c.name;
        EXPECT_GE(box.top(), 1) << c.name;
    }
}

TEST_F(Renderer, EditorLettersOnlyWhileTheEditorIsActive) {
    state.CurrentMap.tile(1, 1).Attribute = TileKey;
    state.CurrentMap.tile(3, 1).Attribute = TileKill;
    state.CurrentMap.tile(5, 1).Attribute = 9;
    const QRect keyCell(32 + 8, 32 + 8, 16, 20), killCell(96 + 8, 32 + 8, 16, 20);
    Compose();
    // Attribute letters are drawn only in editor mode: key in white and kill in bright red.
    // Attribute 9 has no letter, so no black text appears in its cell.
    EXPECT_TRUE(Find(PaletteColor(ColorWhite), keyCell).isNull());
    state.EditorActive = true;
    Compose();
    EXPECT_FALSE(Find(PaletteColor(ColorWhite), keyCell).isNull());
    EXPECT_FALSE(Find(PaletteColor(ColorBrightRed), killCell).isNull());
    EXPECT_TRUE(Find(qRgb(0, 0, 0), QRect(160 + 8, 32 + 8, 16, 20)).isNull());
}

TEST_F(Renderer, ChatLineAtTheBottomLeftInWhite) {
    state.ChatLine = QStringLiteral("hello");
    Compose();
    const QRect box = Find(qRgb(255, 255, 255), QRect(0, 350, 100, 34));
    ASSERT_FALSE(box.isNull());
    // The line sits in the bottom rows, from y = 364 down, flush at the left edge.
    EXPECT_GE(box.top(), 364);
    EXPECT_LE(box.left(), 2);
}

TEST_F(Renderer, TheLineBeingTypedHasAStripAndABlinkingCaret) {
    Compose();
    const QRgb ground = At(300, 375); // far right of the bottom row, where no text reaches
    EXPECT_EQ(At(300, 360), ground);
    state.ChatLine = QStringLiteral("hi");
    Compose(100000); // 100000 ms: the caret's lit half
    const QRgb strip = At(300, 375);
    // The strip darkens the ground without painting it black.
    EXPECT_LT(qGray(strip), qGray(ground)); // darker, the ground still showing through
    EXPECT_GT(qGray(strip), 0);
    EXPECT_EQ(At(300, 360), ground); // only the bottom strip
    const QRect caret = Find(qRgb(255, 255, 255), QRect(16, 362, 8, 22));
    ASSERT_FALSE(caret.isNull());
    // Two 8 px characters put the caret one pixel past them, at x = 17.
    EXPECT_EQ(caret.left(), 2 * 8 + 1);
    // 500 ms later the caret is in its dark half and is not drawn.
    Compose(100500); // the dark half
    EXPECT_TRUE(Find(qRgb(255, 255, 255), QRect(16, 362, 8, 22)).isNull());
    // Cleared: no strip.
    state.ChatLine.clear();
    Compose();
    EXPECT_EQ(At(300, 375), ground);
}

TEST_F(Renderer, ALineLongerThanTheScreenShowsItsEnd) {
    // 103 characters of 8 px need 824 px, more than the 512 px screen, so the text is shifted
    // until its end and the caret fall in the last 8 px column.
    state.ChatLine = QString(100, QLatin1Char('-')) + QStringLiteral("END");
    Compose(100000);
    // The caret follows the last character, inside the screen.
    const QRect caret = Find(qRgb(255, 255, 255), QRect(504, 362, 8, 22));
    EXPECT_FALSE(caret.isNull());
}

} // namespace
} // namespace halvora

namespace halvora {
namespace {

// Any state the server can leave behind is drawn without reading or writing outside memory
// (the sanitizer build checks it).
TEST_F(Renderer, AnyStateDrawsSafely) {
    std::uint32_t seed = 4242;
    // A fixed seed makes the linear congruential sequence the same on every run, so a failure can
    // be reproduced. The helpers take the high bits of each value, which vary most.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    auto i16 = [&] { return static_cast<std::int16_t>(next() >> 16); };
    auto u8 = [&] { return static_cast<std::uint8_t>(next() >> 24); };
    for (int round = 0; round < 30; ++round) {
        for (TileRecord& t : state.CurrentMap.Tiles)
            t = {i16(), i16(), i16(), i16(), u8(), 0, 0, 0};
        for (int i = 1; i <= MapItemCapacity; ++i) {
            state.MapItems[i] = {i16(), 0, 0, u8(), u8()};
            state.ItemTable[i].Pic = i16();
        }
        for (int i = 1; i <= MapNpcCapacity; ++i) {
            state.MapNpcs[i] = {i16(), u8(),  u8(),
                                u8(),  i16(), i16(),
                                u8(),  u8(),  static_cast<std::int32_t>(next())};
            state.NpcTable[i].Sprite = i16();
        }
        for (int i = 1; i <= PlayerCapacity; ++i) {
            // Every player is put on map 1, so each one is drawn, with random position, direction
            // and a full 32-bit sprite number.
            AddPlayer(i, "Name", u8(), u8(), u8(), static_cast<int>(next()), 1);
            PlayerRecord& p = *state.player(i);
            p.OffsetX = i16();
            p.OffsetY = i16();
            p.HP = static_cast<double>(i16());
            p.MaxHP = static_cast<double>(i16());
            p.PartyPartner = static_cast<std::int32_t>(next());
            p.Access = u8();
        }
        state.CurrentMap.Moral = u8();
        state.CurrentMap.Inside = u8() & 1;
        state.TimeOfDay = static_cast<std::int32_t>(next() & 1);
        state.EditorActive = (next() & 1) != 0;
        // A random time and phase also exercise the attack expiry, the caret blink and the
        // animation choice.
        Compose(static_cast<std::int32_t>(next()), static_cast<int>(next() & 1));
    }
    // The test asserts nothing itself; it passes if composing 30 random states completes.
    SUCCEED();
}

} // namespace
} // namespace halvora
