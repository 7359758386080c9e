/*
 * Checks ClientState's bounded access to players, items, doors and map tables: each test builds a
 * fresh ClientState and uses its setters and getters, and out-of-range indices are ignored on
 * write and read as zero, empty or null. Vitals are clamped to the rounded maximum only when
 * written, and are read with round-half-to-even and saturation to 32 bits. The movement step
 * counts worn items whose bonus is moving speed. ClearPlayerSlot, the door grid, the class table
 * and CommitIncomingMap are also pinned down here.
 */
#include "data/client_state.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace halvora;

// The clamp is the maximum rounded half to even, so a maximum of 98.5 rounds to 98 and a write of
// 99 reads 98, while 100.5 rounds to 100. Negative writes pass unchanged, and a NaN maximum makes
// every read 0.
TEST(Vitals, WriteClampsToTheRoundedMaximum) {
    struct Case {
        double max;
        std::int32_t written;
        std::int32_t read;
    } cases[] = {
        {100, 150, 100},
        {100, 40, 40},
        {99.5, 100, 100}, // 99.5 reads 100
        {98.5, 99, 98},
        {100.5, 101, 100}, // halves go to the even neighbour
        {0, 5, 0},
        {100, -5, -5},                                    // no lower clamp
        {std::numeric_limits<double>::quiet_NaN(), 7, 0}, // a NaN maximum reads 0
    };
    // A new state per case, so no maximum or HP carries over from the case before.
    for (const auto& c : cases) {
        ClientState s;
        s.player(1)->MaxHP = c.max;
        s.SetPlayerHP(1, c.written);
        EXPECT_EQ(s.GetPlayerHP(1), c.read) << c.max << " " << c.written;
    }
}

TEST(Vitals, EachVitalUsesItsOwnMaximum) {
    ClientState s;
    auto* p = s.player(3);
    p->MaxHP = 10;
    p->MaxMP = 20;
    p->MaxSP = 30;
    s.SetPlayerHP(3, 100);
    s.SetPlayerMP(3, 100);
    s.SetPlayerSP(3, 100);
    EXPECT_EQ(s.GetPlayerHP(3), 10);
    EXPECT_EQ(s.GetPlayerMP(3), 20);
    EXPECT_EQ(s.GetPlayerSP(3), 30);
}

// The clamp is applied only inside the setter: HP 80 survives the maximum dropping to 50 until the
// next SetPlayerHP rewrites it.
TEST(Vitals, LoweringTheMaximumWaitsForTheNextWrite) {
    ClientState s;
    s.player(1)->MaxHP = 100;
    s.SetPlayerHP(1, 80);
    s.player(1)->MaxHP = 50;
    EXPECT_EQ(s.GetPlayerHP(1), 80);
    s.SetPlayerHP(1, 80);
    EXPECT_EQ(s.GetPlayerHP(1), 50);
}

// Both the current value and the maximum use the same conversion. Halves go to the even neighbour
// (2.5 to 2, 3.5 to 4, -2.5 to -2), and values beyond the int32 range, infinity included, saturate
// at its bounds rather than wrapping.
TEST(Vitals, ReadsRoundHalvesToEven) {
    struct Case {
        double stored;
        std::int32_t read;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {99.5, 100},
        {0.49, 0},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        ClientState s;
        s.player(2)->HP = c.stored;
        s.player(2)->MaxMP = c.stored;
        EXPECT_EQ(s.GetPlayerHP(2), c.read) << c.stored;
        EXPECT_EQ(s.GetPlayerMaxMP(2), c.read) << c.stored;
    }
}

namespace {

// Player 1 wears the given items (by equipment slot) in inventory slots 1, 2, ...
ClientState Wearing(std::initializer_list<std::pair<EquipmentSlot, std::int16_t>> worn) {
    // Item 1 gives moving speed, item 2 has a bonus code of 6 and item 3 gives magic. Each worn
    // pair takes the next inventory slot from 1, and the equipment slot points at that inventory
    // slot.
    ClientState s;
    s.ItemTable.at(1)->BonusStat = BonusMovingSpeed;
    s.ItemTable.at(2)->BonusStat = 6; // anything from 5 up counts
    s.ItemTable.at(3)->BonusStat = BonusMagic;
    int slot = 1;
    for (const auto& [equip, item] : worn) {
        s.SetPlayerInvItemNum(1, slot, item);
        s.SetPlayerWorn(1, equip, slot);
        ++slot;
    }
    return s;
}

} // namespace

// With no speed item worn the step is 1, one item makes it 2 and two make it 4. A third speed item
// still gives 4. A magic bonus, an empty slot (item 0) and an item number past the item table add
// nothing.
TEST(PlayerMoveStep, CountsMovingSpeedItems) {
    struct Case {
        const char* what;
        ClientState state;
        int step;
    } cases[] = {
        {"nothing worn", Wearing({}), 1},
        {"ring", Wearing({{EquipRing, 1}}), 2},
        {"boots and ring", Wearing({{EquipBoots, 1}, {EquipRing, 1}}), 4},
        {"three items", Wearing({{EquipBoots, 1}, {EquipRing, 2}, {EquipShield, 1}}), 4},
        {"bonus 6", Wearing({{EquipNecklace, 2}}), 2},
        {"magic bonus", Wearing({{EquipBoots, 3}}), 1},
        {"empty slot", Wearing({{EquipBoots, 0}}), 1},
        {"unknown item", Wearing({{EquipBoots, 1001}}), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state.PlayerMoveStep(1), c.step) << c.what;
}

// Worn slots 100000 and 51 point past the inventory and are skipped, so only the boots count.
// Player indices 0 and 71 are refused and get the plain step of 1.
TEST(PlayerMoveStep, WornSlotOutsideTheInventoryIsIgnored) {
    ClientState s = Wearing({{EquipBoots, 1}});
    s.SetPlayerWorn(1, EquipShield, 100000); // the 32-bit slot can hold anything
    s.SetPlayerWorn(1, EquipRing, 51);
    EXPECT_EQ(s.PlayerMoveStep(1), 2);
    EXPECT_EQ(s.PlayerMoveStep(0), 1);
    EXPECT_EQ(s.PlayerMoveStep(71), 1);
}

// ClearPlayerSlot returns every field to its default except Spells and PartyPartner. The whole
// record is compared against a default one, so any field it forgot to reset would fail here.
TEST(ClearPlayerSlot, KeepsSpellsAndPartnerOnly) {
    ClientState s;
    PlayerRecord& p = *s.player(5);
    p.Name.assign(std::string_view("Bob"));
    p.Sprite = 3;
    p.Access = 4;
    p.PlayerKiller = 1;
    p.HP = p.MaxHP = 10.5;
    p.Stats = {1, 2, 3, 4};
    p.WornShield = 7;
    p.WornNecklace = 8;
    p.Inventory[50] = {12, 500, 9};
    p.Spells[1] = 42;
    p.Spells[20] = 500;
    p.Map = 3;
    p.X = 15;
    p.Dir = DirRight;
    p.PartyPartner = 9;
    p.OffsetX = -32;
    p.MoveMode = MoveRunning;
    p.Attacking = 1;
    p.AttackStartTick = 1234;
    p.PickUpTick = 5678;
    p.SpellCastPending = 1;

    s.ClearPlayerSlot(5);

    // Start from a default record and copy in only the two fields that must survive the clear.
    PlayerRecord expected;
    expected.Spells = p.Spells;
    expected.PartyPartner = 9;
    EXPECT_EQ(p, expected);
    EXPECT_EQ(p.Spells[1], 42);
    // The cleared name is twenty spaces, not an empty buffer, and reads back as an empty string.
    EXPECT_EQ(p.Name.raw(), std::string(20, ' '));
    EXPECT_EQ(s.GetPlayerName(5), QString());
}

// Doors form a grid in which (15, 11) is the far corner: column 16, row 12 and negative
// coordinates return null instead of an entry.
TEST(ClearDoorStates, ClosesEveryDoor) {
    ClientState s;
    s.door(0, 0)->DoorOpen = 1;
    s.door(15, 11)->DoorOpen = 1;
    s.ClearDoorStates();
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            EXPECT_EQ(s.door(x, y)->DoorOpen, 0);
    EXPECT_EQ(s.door(16, 0), nullptr);
    EXPECT_EQ(s.door(0, 12), nullptr);
    EXPECT_EQ(s.door(-1, 0), nullptr);
}

// A copy taken before the calls is compared with every player afterwards, so an out-of-range write
// that touched any record shows up.
TEST(Accessors, IndicesOutsideTheirTablesAreRefused) {
    ClientState s;
    s.player(1)->MaxHP = 100;
    const ClientState before = s;
    const auto sameAsBefore = [&] {
        for (int i = 1; i <= PlayerCapacity; ++i)
            if (!(*s.player(i) == *before.player(i)))
                return false;
        return true;
    };
    for (int i : {0, -1, 71, std::numeric_limits<int>::min()}) {
        s.SetPlayerName(i, QStringLiteral("Eve"));
        s.SetPlayerHP(i, 5);
        s.SetPlayerX(i, 3);
        s.SetPlayerWorn(i, EquipShield, 3);
        s.SetPlayerInvItemNum(i, 1, 3);
        s.ClearPlayerSlot(i);
        EXPECT_EQ(s.GetPlayerName(i), QString());
        EXPECT_EQ(s.GetPlayerHP(i), 0);
        EXPECT_EQ(s.GetPlayerInvItemNum(i, 1), 0);
        EXPECT_EQ(s.player(i), nullptr);
    }
    // Inventory slots run 1 to 50, so 0, 51 and -5 are all refused.
    for (int slot : {0, 51, -5}) {
        s.SetPlayerInvItemNum(1, slot, 3);
        s.SetPlayerInvItemValue(1, slot, 3);
        s.SetPlayerInvItemDur(1, slot, 3);
        EXPECT_EQ(s.GetPlayerInvItemNum(1, slot), 0);
        EXPECT_EQ(s.GetPlayerInvItemValue(1, slot), 0);
    }
    // Stats 0 and 5 fall outside the four stat slots.
    for (int stat : {0, 5})
        s.SetPlayerStat(1, stat, 3);
    s.SetPlayerWorn(1, static_cast<EquipmentSlot>(10), 3);
    EXPECT_TRUE(sameAsBefore());

    // Each table's at() returns null past its bounds: shops accept 255 but not 256, items refuse 0
    // and 1001, and classAt(0) is null until ResizeClassTable has run.
    EXPECT_NE(s.ShopTable.at(255), nullptr);
    EXPECT_EQ(s.ShopTable.at(256), nullptr);
    EXPECT_EQ(s.ItemTable.at(0), nullptr);
    EXPECT_EQ(s.ItemTable.at(1001), nullptr);
    EXPECT_EQ(s.SpellTable.at(501), nullptr);
    EXPECT_EQ(s.MapItems.at(21), nullptr);
    EXPECT_EQ(s.MapNpcs.at(6), nullptr);
    EXPECT_EQ(s.classAt(0), nullptr); // no class list yet
}

// Setters clamp to the width of each stored field instead of wrapping. One-byte fields such as X,
// Dir, Access and the armor slot stop at 0 and 255, and the map and inventory item number stop at
// the int16 limits 32767 and -32768. The 32-bit shield slot keeps 100000, and the PK flag clamps
// the smallest long long to 0.
TEST(Accessors, ValuesOutsideAFieldAreClampedToIt) {
    ClientState s;
    s.SetPlayerX(1, 300);
    s.SetPlayerY(1, -1);
    s.SetPlayerDir(1, 255);
    s.SetPlayerAccess(1, 256);
    s.SetPlayerPK(1, std::numeric_limits<long long>::min());
    s.SetPlayerWorn(1, EquipArmor, 300);
    s.SetPlayerWorn(1, EquipShield, 100000); // the shield slot is 32 bits wide
    s.SetPlayerMap(1, 40000);
    s.SetPlayerInvItemNum(1, 1, -40000);
    EXPECT_EQ(s.GetPlayerX(1), 255);
    EXPECT_EQ(s.GetPlayerY(1), 0);
    EXPECT_EQ(s.GetPlayerDir(1), 255);
    EXPECT_EQ(s.GetPlayerAccess(1), 255);
    EXPECT_EQ(s.GetPlayerPK(1), 0);
    EXPECT_EQ(s.GetPlayerWorn(1, EquipArmor), 255);
    EXPECT_EQ(s.GetPlayerWorn(1, EquipShield), 100000);
    EXPECT_EQ(s.GetPlayerMap(1), 32767);
    EXPECT_EQ(s.GetPlayerInvItemNum(1, 1), -32768);
}

// The name field holds exactly twenty characters, padded with spaces. A longer name is cut to its
// first twenty, leading spaces included, and the getter trims spaces on both sides.
TEST(Accessors, NameIsStoredPaddedAndReadTrimmed) {
    ClientState s;
    s.SetPlayerName(1, QStringLiteral("Bob"));
    EXPECT_EQ(s.player(1)->Name.raw(), "Bob" + std::string(17, ' '));
    EXPECT_EQ(s.GetPlayerName(1), "Bob");
    s.SetPlayerName(1, QStringLiteral("  Abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(s.player(1)->Name.raw(), "  Abcdefghijklmnopqr");
    EXPECT_EQ(s.GetPlayerName(1), "Abcdefghijklmnopqr");
}

// ResizeClassTable(n) makes classes 1 to n available and sets ClassTopIndex to n. Resizing again
// discards what the table held, so class 2's name is blank afterwards.
TEST(ClientState, StartupAndClassTable) {
    ClientState s;
    EXPECT_TRUE(s.AwaitingMap);
    EXPECT_FALSE(s.GameActive);
    s.ResizeClassTable(2);
    s.classAt(2)->Name.assign(std::string_view("Mage"));
    EXPECT_EQ(s.classAt(3), nullptr);
    s.ResizeClassTable(3); // contents discarded
    EXPECT_EQ(s.ClassTopIndex, 3);
    EXPECT_TRUE(s.classAt(2)->Name.isBlank());
    EXPECT_NE(s.classAt(3), nullptr);
}

// CommitIncomingMap copies the incoming map record, its items and its NPCs into the current ones
// together.
TEST(ClientState, CommitIncomingMapCopiesAllThree) {
    ClientState s;
    s.IncomingMap.Revision = 9;
    s.IncomingMapItems.at(20)->ItemNum = 4;
    s.IncomingMapNpcs.at(5)->NpcNum = 6;
    s.CommitIncomingMap();
    EXPECT_EQ(s.CurrentMap.Revision, 9);
    EXPECT_EQ(s.MapItems.at(20)->ItemNum, 4);
    EXPECT_EQ(s.MapNpcs.at(5)->NpcNum, 6);
}
