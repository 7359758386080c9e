// World-state messages against a fresh state and a recording user interface.
#include "data/client_state.h"
#include "data/clock.h"
#include "hostile_messages.h"
#include "net/world_handlers.h"
#include "support/message_bytes.h"
#include <QByteArray>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace halvora {
namespace {

// Collects every call on the world interface. AdvancePlayerStep reads the moving player's offsets
// through state, which the fixture must point at its own state before any move arrives.
struct RecordingWorldUi : WorldUi {
    int inventoryUpdates = 0;
    std::vector<std::pair<VitalKind, VitalDisplay>> vitals;
    std::vector<int> advanced;
    ClientState* state = nullptr;
    std::vector<std::pair<int, int>> offsetsWhenAdvanced; // the step as it started
    void UpdateInventoryList() override { ++inventoryUpdates; }
    void showVital(VitalKind k, const VitalDisplay& d) override { vitals.emplace_back(k, d); }
    void AdvancePlayerStep(int index) override {
        advanced.push_back(index);
        const PlayerRecord* p = state->player(index);
        offsetsWhenAdvanced.emplace_back(p->OffsetX, p->OffsetY);
    }
};

class WorldHandlers : public ::testing::Test {
protected:
    // Player 2 is the local player. Handlers that apply only to the local player write to player
    // 2, which Me() returns.
    WorldHandlers() {
        ui.state = &state;
        state.LocalPlayer = 2;
        state.SetPlayerName(2, QStringLiteral("Me"));
        RegisterWorldHandlers(dispatcher, state, clock, ui);
    }
    void Send(std::initializer_list<QByteArray> fields) {
        dispatcher.handleMessage(MessageBytes(fields));
    }
    PlayerRecord& Me() { return *state.player(2); }

    ClientState state;
    // The manual clock stays at 777000, so attack start ticks can be checked exactly.
    ManualClock clock{777000};
    RecordingWorldUi ui;
    Dispatcher dispatcher;
};

// A caption is value/max, three spaces, then the percentage; the bar is value / max × 1815, so 45
// of 60 gives 75% and 0.75 × 1815 = 1361.25. The percentage is rounded down: 1 of 3 shows 33%, and
// -5 of 60, about -8.3%, shows -9%. A maximum of 0 or below gives no display.
TEST_F(WorldHandlers, FormatVitalCaptionsAndBars) {
    struct Case {
        int value, max;
        const char* caption;
        double bar;
    };
    const Case cases[] = {{45, 60, "45/60   75%", 1361.25},
                          {100, 100, "100/100   100%", 1815},
                          {29, 100, "29/100   29%", 29.0 / 100 * 1815},
                          {1, 3, "1/3   33%", 605},
                          {-5, 60, "-5/60   -9%", -5.0 / 60 * 1815}};
    for (const Case& c : cases) {
        const auto d = FormatVital(c.value, c.max);
        ASSERT_TRUE(d) << c.caption;
        EXPECT_EQ(d->caption, QString::fromLatin1(c.caption));
        EXPECT_DOUBLE_EQ(d->barUnits, c.bar) << c.caption;
    }
    EXPECT_FALSE(FormatVital(5, 0));
    EXPECT_FALSE(FormatVital(5, -1));
}

TEST_F(WorldHandlers, PlayerHpClampsAndCaptions) {
    // The first field is the maximum and the second the current value, which is clamped to the
    // maximum, so 150 against 100 stores 100.
    Send({"playerhp", "100", "150"});
    EXPECT_EQ(state.GetPlayerHP(2), 100);
    ASSERT_EQ(ui.vitals.size(), 1u);
    EXPECT_EQ(ui.vitals[0].first, VitalKind::HP);
    EXPECT_EQ(ui.vitals[0].second.caption, QStringLiteral("100/100   100%"));

    // A maximum of 0 clamps the value to 0, and FormatVital refuses a zero maximum, so no vital is
    // shown.
    Send({"playerhp", "0", "5"});
    EXPECT_EQ(state.GetPlayerHP(2), 0);
    EXPECT_EQ(ui.vitals.size(), 1u); // caption and bar untouched

    // MaxHP keeps 99.5 as a fraction, but the caption shows the maximum as 100 against the current
    // 99, giving 99%.
    Send({"playerhp", "99.5", "99"});
    EXPECT_DOUBLE_EQ(Me().MaxHP, 99.5);
    ASSERT_EQ(ui.vitals.size(), 2u);
    EXPECT_EQ(ui.vitals[1].second.caption, QStringLiteral("99/100   99%"));
}

TEST_F(WorldHandlers, ManaAndStaminaGoToTheirOwnVitals) {
    // Mana of 45 is under its maximum of 60 and is kept; stamina of 30 over a maximum of 20 is
    // clamped to 20.
    Send({"playermp", "60", "45"});
    Send({"playersp", "20", "30"});
    EXPECT_EQ(state.GetPlayerMP(2), 45);
    EXPECT_EQ(state.GetPlayerSP(2), 20);
    ASSERT_EQ(ui.vitals.size(), 2u);
    EXPECT_EQ(ui.vitals[0].first, VitalKind::MP);
    EXPECT_EQ(ui.vitals[1].first, VitalKind::SP);
    EXPECT_EQ(ui.vitals[1].second.caption, QStringLiteral("20/20   100%"));
}

TEST_F(WorldHandlers, InventoryMessagesWriteTheLocalPlayerAndRefreshTheList) {
    // Each of the fifty entries has three fields, item number, value and durability, so entry s
    // becomes {s, 10s, s + 1}.
    QByteArray m = MessageBytes({"playerinv"});
    for (int s = 1; s <= 50; ++s)
        m += MessageBytes(
            {QByteArray::number(s), QByteArray::number(s * 10), QByteArray::number(s + 1)});
    dispatcher.handleMessage(m);
    EXPECT_EQ(Me().Inventory[1], (InventorySlot{1, 10, 2}));
    EXPECT_EQ(Me().Inventory[50], (InventorySlot{50, 500, 51}));
    // Item number, value and durability each in its own field, the value 32 bits wide.
    Send({"playerinvupdate", "7", "812", "70000", "-45"});
    EXPECT_EQ(Me().Inventory[7], (InventorySlot{812, 70000, -45}));
    // An update replaces only the slot it names; slots 6 and 8 keep what the full list gave them.
    EXPECT_EQ(Me().Inventory[6], (InventorySlot{6, 60, 7}));
    EXPECT_EQ(Me().Inventory[8], (InventorySlot{8, 80, 9}));
    // All zeros empty the slot.
    Send({"playerinvupdate", "7", "0", "0", "0"});
    EXPECT_EQ(Me().Inventory[7], InventorySlot{});
    Send({"playerinvupdate", "51", "3", "3", "3"}); // no such slot: refused
    // The full list and the two valid updates each refresh the list; the update for slot 51 does
    // not.
    EXPECT_EQ(ui.inventoryUpdates, 3);
}

TEST_F(WorldHandlers, AShortInventoryIsRefusedWhole) {
    // A list of one entry instead of fifty changes no slot and does not refresh the list.
    Me().Inventory[1] = {9, 9, 9};
    Send({"playerinv", "1", "1", "1"});
    EXPECT_EQ(Me().Inventory[1], (InventorySlot{9, 9, 9}));
    EXPECT_EQ(ui.inventoryUpdates, 0);
}

TEST_F(WorldHandlers, WornEquipmentInWireOrder) {
    // Ten fields in the order armour, weapon, helmet, shield, boots, gloves, legs, wristband,
    // ring, necklace; the whole set triggers a single refresh.
    Send({"playerworneq", "1", "2", "3", "300", "5", "6", "7", "8", "9", "10"});
    EXPECT_EQ(Me().WornArmor, 1);
    EXPECT_EQ(Me().WornWeapon, 2);
    EXPECT_EQ(Me().WornHelmet, 3);
    EXPECT_EQ(Me().WornShield, 300); // the one 32-bit slot
    EXPECT_EQ(Me().WornBoots, 5);
    EXPECT_EQ(Me().WornGloves, 6);
    EXPECT_EQ(Me().WornLegs, 7);
    EXPECT_EQ(Me().WornWristband, 8);
    EXPECT_EQ(Me().WornRing, 9);
    EXPECT_EQ(Me().WornNecklace, 10);
    EXPECT_EQ(ui.inventoryUpdates, 1);
}

TEST_F(WorldHandlers, StatsAreStored) {
    Send({"playerstats", "4", "5", "6", "7"});
    EXPECT_EQ(Me().Stats, (std::array<std::int32_t, 4>{4, 5, 6, 7}));
}

// The local player is mid-step with Up and Shift held. After its own "playerdata" it stands with
// zero offsets and Up is released, while Shift stays held.
TEST_F(WorldHandlers, PlayerDataStandsThePlayerAndStopsHeldArrows) {
    Me().OffsetY = 20;
    Me().MoveMode = MoveWalking;
    state.UpHeld = true;
    state.ShiftHeld = true;
    // Fields: index, name, sprite, map, x, y, direction, access, then a last field that becomes
    // PlayerKiller, as the second message shows.
    Send({"playerdata", "2", "Aria", "6", "3", "4", "5", "2", "1", "0"});
    EXPECT_EQ(state.GetPlayerName(2), QStringLiteral("Aria"));
    EXPECT_EQ(Me().Sprite, 6);
    EXPECT_EQ(Me().Map, 3);
    EXPECT_EQ(Me().X, 4);
    EXPECT_EQ(Me().Y, 5);
    EXPECT_EQ(Me().Dir, 2);
    EXPECT_EQ(Me().Access, 1);
    EXPECT_EQ(Me().OffsetY, 0);
    EXPECT_EQ(Me().MoveMode, MoveStanding);
    EXPECT_FALSE(state.UpHeld);
    EXPECT_TRUE(state.ShiftHeld);

    state.UpHeld = true;
    Send({"playerdata", "9", "Bo", "1", "3", "0", "0", "0", "0", "1"});
    EXPECT_TRUE(state.UpHeld); // another player's data leaves the keys alone
    EXPECT_EQ(state.player(9)->PlayerKiller, 1);
}

TEST_F(WorldHandlers, PlayerMoveStartsTheSlideAtOnce) {
    // Fields: index, x, y, direction, move mode and a sixth field. Direction 3 is DirRight, and
    // the step starts with an X offset of -32 before AdvancePlayerStep is called once.
    Send({"playermove", "4", "6", "3", "3", "1", "0"});
    const PlayerRecord& p = *state.player(4);
    EXPECT_EQ(p.X, 6);
    EXPECT_EQ(p.Y, 3);
    EXPECT_EQ(p.Dir, DirRight);
    EXPECT_EQ(p.MoveMode, MoveWalking);
    ASSERT_EQ(ui.advanced, std::vector<int>{4});
    EXPECT_EQ(ui.offsetsWhenAdvanced[0], (std::pair<int, int>{-32, 0}));
}

// The sixth field is not checked: "abc" and "0" give the same Y offset of 32 for direction 0, and
// both moves advance.
TEST_F(WorldHandlers, PlayerMoveIgnoresItsSixthField) {
    Send({"playermove", "4", "6", "3", "0", "1", "abc"});
    Send({"playermove", "5", "6", "3", "0", "1", "0"});
    EXPECT_EQ(state.player(4)->OffsetY, state.player(5)->OffsetY);
    EXPECT_EQ(state.player(4)->OffsetY, 32);
    EXPECT_EQ(ui.advanced.size(), 2u);
}

// A turn and a new position both stop any step in progress: the offset goes to 0 and the mode to
// standing. "playerxy" carries no index and applies to the local player.
TEST_F(WorldHandlers, PlayerDirAndXYStandTheFigure) {
    PlayerRecord& p = *state.player(4);
    p.OffsetX = 12;
    p.MoveMode = MoveRunning;
    Send({"playerdir", "4", "1"});
    EXPECT_EQ(p.Dir, DirDown);
    EXPECT_EQ(p.OffsetX, 0);
    EXPECT_EQ(p.MoveMode, MoveStanding);
    Me().OffsetY = -8;
    Me().MoveMode = MoveWalking;
    Send({"playerxy", "9", "10"});
    EXPECT_EQ(Me().X, 9);
    EXPECT_EQ(Me().Y, 10);
    EXPECT_EQ(Me().OffsetY, 0);
    EXPECT_EQ(Me().MoveMode, MoveStanding);
}

// Each attack takes its start tick from the clock. The messages for player 71 and NPC 0 at the end
// need only be handled without crashing.
TEST_F(WorldHandlers, AttacksStartAtTheCurrentTick) {
    Send({"attack", "5"});
    EXPECT_EQ(state.player(5)->Attacking, 1);
    EXPECT_EQ(state.player(5)->AttackStartTick, 777000);
    Send({"npcattack", "3"});
    EXPECT_EQ(state.MapNpcs[3].Attacking, 1);
    EXPECT_EQ(state.MapNpcs[3].AttackStartTick, 777000);
    Send({"attack", "71"});
    Send({"npcattack", "0"});
}

TEST_F(WorldHandlers, NpcMoveSetsTheStartingOffsetOfItsDirection) {
    struct Case {
        const char* dir;
        int offsetX, offsetY;
    };
    // Each of the four directions sets an offset of 32 on one axis, with the sign shown in the
    // table. Direction 7 leaves both offsets 0, while position and mode are still set.
    const Case cases[] = {{"0", 0, 32}, {"1", 0, -32}, {"2", 32, 0}, {"3", -32, 0}, {"7", 0, 0}};
    for (const Case& c : cases) {
        Send({"npcmove", "2", "5", "4", c.dir, "1"});
        const MapNpcSlot& n = state.MapNpcs[2];
        EXPECT_EQ(n.X, 5);
        EXPECT_EQ(n.Y, 4);
        EXPECT_EQ(n.OffsetX, c.offsetX) << c.dir;
        EXPECT_EQ(n.OffsetY, c.offsetY) << c.dir;
        EXPECT_EQ(n.MoveMode, 1);
    }
}

TEST_F(WorldHandlers, NpcSpawnDirAndDeath) {
    state.MapNpcs[1].Attacking = 1;
    state.MapNpcs[1].AttackStartTick = 5;
    state.MapNpcs[1].OffsetX = 16;
    state.MapNpcs[1].MoveMode = MoveRunning;
    // Fields: slot, NPC number, x, y, direction. Spawning resets the offset and mode but keeps the
    // attack flag and tick.
    Send({"spawnnpc", "1", "12", "3", "4", "2"});
    MapNpcSlot& n = state.MapNpcs[1];
    EXPECT_EQ(n.NpcNum, 12);
    EXPECT_EQ(n.X, 3);
    EXPECT_EQ(n.Y, 4);
    EXPECT_EQ(n.Dir, DirLeft);
    EXPECT_EQ(n.OffsetX, 0);
    EXPECT_EQ(n.MoveMode, MoveStanding);
    EXPECT_EQ(n.Attacking, 1); // attack state left as it was
    n.OffsetY = 10;
    n.MoveMode = MoveWalking;
    Send({"npcdir", "1", "3"});
    EXPECT_EQ(n.Dir, DirRight);
    EXPECT_EQ(n.OffsetY, 0);
    EXPECT_EQ(n.MoveMode, MoveStanding);
    Send({"npcdead", "1"});
    // All fields are 0 except a 1 and a 5, which match the attack values set at the start.
    EXPECT_EQ(n, (MapNpcSlot{0, 0, 0, 0, 0, 0, 0, 1, 5}));
    Send({"npcdead", "6"}); // no such slot
}

TEST_F(WorldHandlers, SpawnItemFillsAndEmptiesASlot) {
    // Fields: the slot, then five values stored in order.
    Send({"spawnitem", "3", "8", "250", "4", "7", "9"});
    EXPECT_EQ(state.MapItems[3], (MapItemSlot{8, 250, 4, 7, 9}));
    Send({"spawnitem", "3", "0", "0", "0", "0", "0"});
    EXPECT_EQ(state.MapItems[3], MapItemSlot{});
    // Slot 21 is out of range; the message need only be handled without crashing.
    Send({"spawnitem", "21", "8", "1", "1", "1", "1"});
}

TEST_F(WorldHandlers, MalformedMessagesChangeNothing) {
    // A copy of the whole state, taken to compare against once the bad messages are in.
    const ClientState before = state;
    Send({"playerdata", "2", "Aria", "6", "3", "4", "5", "2", "1"}); // one field short
    Send({"playermove", "0", "1", "1", "1", "1", "0"});              // no slot 0
    Send({"npcmove", "2", "300", "4", "0", "1"});                    // x beyond a byte
    Send({"spawnitem", "3", "8", "250", "4", "7"});
    // 1e999 is beyond the range of a double, so the message is refused and MaxHP stays at its
    // default 0.
    Send({"playerhp", "1e999", "5"});
    EXPECT_EQ(state.GetPlayerName(2), before.GetPlayerName(2));
    EXPECT_EQ(state.MapNpcs[2], before.MapNpcs[2]);
    EXPECT_EQ(state.MapItems[3], before.MapItems[3]);
    EXPECT_EQ(Me().MaxHP, 0);
    EXPECT_TRUE(ui.advanced.empty());
    EXPECT_TRUE(ui.vitals.empty());
}

// With no local player, messages about the local player show no vital; the others need only run
// without crashing.
TEST_F(WorldHandlers, NoLocalPlayerYetIsHarmless) {
    state.LocalPlayer = 0;
    Send({"playerhp", "10", "5"});
    Send({"playerxy", "1", "1"});
    Send({"playerinvupdate", "1", "1", "1", "1"});
    Send({"playerworneq", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    EXPECT_TRUE(ui.vitals.empty());
}

} // namespace
} // namespace halvora

namespace halvora {
namespace {

// Hostile values in every field position of every world message: nothing may crash, and the
// arrays stay whole (the sanitizer build checks the memory).
TEST_F(WorldHandlers, HostileFieldsNeverCrash) {
    const char* names[] = {
        "playerinv",   "playerinvupdate", "playerworneq", "playerhp",  "playermp", "playersp",
        "playerstats", "playerdata",      "playermove",   "playerdir", "playerxy", "attack",
        "npcmove",     "npcdir",          "npcattack",    "spawnnpc",  "npcdead",  "spawnitem"};
    const QByteArray values[] = {"",       "0",   "-1",         "1",           "5",      "70",
                                 "71",     "255", "256",        "32768",       "-32769", "1e300",
                                 "&HFFFF", "abc", "2147483648", "-2147483649", "0.5",    "\xED",
                                 "1e999"};
    FeedHostileMessages(dispatcher, names, values, 12345, 200, 160);
    SUCCEED();
}

} // namespace
} // namespace halvora
