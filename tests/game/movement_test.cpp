// The per-pass slide of steps, and every started step finishing.
#include "data/client_state.h"
#include "game/movement.h"
#include <gtest/gtest.h>

namespace halvora {
namespace {

// Each test works on players 1 and 2 of one fresh state; player 1 is the local player, which
// matters for stamina charges, and each gets a name so that it has a record.
class Movement : public ::testing::Test {
protected:
    Movement() {
        state.LocalPlayer = 1;
        for (int i : {1, 2})
            state.SetPlayerName(i, QStringLiteral("P%1").arg(i));
    }
    // Gives player i worn items with the moving-speed bonus: 0, 1 or 2 of them.
    void WearSpeedItems(int i, int count) {
        // Item 10 carries the moving-speed bonus, and inventory slots 1 and 2 both hold it; the
        // boots and ring fields name those slots, and 0 means nothing worn. Every call sets both
        // fields, so a smaller count undoes an earlier larger one.
        state.ItemTable[10].BonusStat = BonusMovingSpeed;
        PlayerRecord& p = *state.player(i);
        p.Inventory[1].ItemNum = 10;
        p.Inventory[2].ItemNum = 10;
        p.WornBoots = count >= 1 ? 1 : 0;
        p.WornRing = count >= 2 ? 2 : 0;
    }
    int PassesToArrive(int i) {
        int passes = 0;
        // The cap of 100 ends the loop if a step stalls, so such a failure shows up as 100 passes.
        while (state.player(i)->MoveMode != MoveStanding && passes < 100) {
            AdvancePlayerStep(state, i);
            ++passes;
        }
        return passes;
    }
    ClientState state;
};

TEST_F(Movement, WalkAndRunTakeTheirPassesForEachStepFactor) {
    struct Case {
        int speedItems, mode, passes;
    };
    // Walking slides 4 px a pass, so 32 px takes 8 passes. Each speed item doubles the slide: 8 px
    // gives 4 passes and 16 px gives 2. Running doubles it again, so 2 items and running slide the
    // whole 32 px in 1 pass.
    const Case cases[] = {{0, MoveWalking, 8}, {1, MoveWalking, 4}, {2, MoveWalking, 2},
                          {0, MoveRunning, 4}, {1, MoveRunning, 2}, {2, MoveRunning, 1}};
    for (const Case& c : cases) {
        WearSpeedItems(2, c.speedItems);
        PlayerRecord& p = *state.player(2);
        // Full stamina keeps a run from turning into a walk, so the running rows measure the
        // running rate.
        p.MaxSP = 100;
        p.SP = 100;
        p.Dir = DirRight;
        p.OffsetX = -32;
        p.MoveMode = static_cast<std::uint8_t>(c.mode);
        EXPECT_EQ(PassesToArrive(2), c.passes) << c.speedItems << " items, mode " << c.mode;
        EXPECT_EQ(p.OffsetX, 0);
    }
}

TEST_F(Movement, EachDirectionSlidesTowardsItsTile) {
    struct Case {
        int dir, offsetX, offsetY, afterX, afterY;
    };
    // Each offset starts a full tile away on the side opposite the direction and shrinks towards
    // zero by the 4 px walking slide.
    const Case cases[] = {{DirUp, 0, 32, 0, 28},
                          {DirDown, 0, -32, 0, -28},
                          {DirLeft, 32, 0, 28, 0},
                          {DirRight, -32, 0, -28, 0}};
    for (const Case& c : cases) {
        PlayerRecord& p = *state.player(2);
        p.SP = 10;
        p.Dir = static_cast<std::uint8_t>(c.dir);
        p.OffsetX = static_cast<std::int16_t>(c.offsetX);
        p.OffsetY = static_cast<std::int16_t>(c.offsetY);
        p.MoveMode = MoveWalking;
        AdvancePlayerStep(state, 2);
        EXPECT_EQ(p.OffsetX, c.afterX) << c.dir;
        EXPECT_EQ(p.OffsetY, c.afterY) << c.dir;
    }
}

TEST_F(Movement, ARunWithLittleStaminaTurnsIntoAWalk) {
    PlayerRecord& p = *state.player(1);
    p.MaxSP = 50;
    p.SP = 4;
    p.Dir = DirUp;
    p.OffsetY = 32;
    p.MoveMode = MoveRunning;
    // With 4 of 50 stamina, the run is taken as a walk for this pass and the call returns false.
    EXPECT_FALSE(AdvancePlayerStep(state, 1));
    EXPECT_EQ(p.MoveMode, MoveWalking);
    EXPECT_EQ(p.OffsetY, 28);
}

TEST_F(Movement, ACompletedRunCostsTheLocalPlayerTwoStamina) {
    PlayerRecord& p = *state.player(1);
    p.MaxSP = 50;
    p.SP = 10;
    p.Dir = DirUp;
    p.OffsetY = 32;
    p.MoveMode = MoveRunning;
    // A run of 32 px at 8 px a pass returns true for each of its 4 passes, but stamina is charged
    // only on the pass that completes the step.
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_TRUE(AdvancePlayerStep(state, 1));
    EXPECT_EQ(p.SP, 10);
    EXPECT_TRUE(AdvancePlayerStep(state, 1));
    EXPECT_EQ(p.SP, 8);
    EXPECT_EQ(p.MoveMode, MoveStanding);
    EXPECT_FALSE(AdvancePlayerStep(state, 1));

    PlayerRecord& other = *state.player(2);
    // This copies the finished record of player 1, which is now standing at offset 0, so the step
    // is set up again on the copy.
    other = p;
    other.SP = 10;
    other.OffsetY = 32;
    other.MoveMode = MoveRunning;
    EXPECT_EQ(PassesToArrive(2), 4);
    EXPECT_EQ(other.SP, 10); // only the local player is charged
}

TEST_F(Movement, EveryStartedStepFinishes) {
    struct Case {
        const char* what;
        double sp, maxSp;
        int mode;
        int passes;
    };
    // Stamina or a zero maximum would stall these; they end at the walking rate.
    const Case cases[] = {{"walk without stamina", 0, 0, MoveWalking, 8},
                          {"run without a maximum", 20, 0, MoveRunning, 8},
                          {"run below the running maximum", 10, 14, MoveRunning, 8},
                          {"unknown mode", 10, 50, 7, 8}};
    for (const Case& c : cases) {
        PlayerRecord& p = *state.player(2);
        p.SP = c.sp;
        p.MaxSP = c.maxSp;
        p.Dir = DirDown;
        p.OffsetY = -32;
        p.MoveMode = static_cast<std::uint8_t>(c.mode);
        EXPECT_EQ(PassesToArrive(2), c.passes) << c.what;
        EXPECT_EQ(p.OffsetY, 0) << c.what;
    }
}

TEST_F(Movement, AStepFactorChangedMidStepDoesNotOvershoot) {
    PlayerRecord& p = *state.player(2);
    p.SP = 10;
    p.Dir = DirLeft;
    p.OffsetX = 32;
    p.MoveMode = MoveWalking;
    WearSpeedItems(2, 1);
    // 1 item slides 8 px, from 32 to 24; then 2 items slide 16 px, to 8. The third 16 px slide is
    // clamped at 0 and ends the step there.
    AdvancePlayerStep(state, 2); // 24
    WearSpeedItems(2, 2);
    AdvancePlayerStep(state, 2); // 8
    AdvancePlayerStep(state, 2); // would be -8
    EXPECT_EQ(p.OffsetX, 0);
    EXPECT_EQ(p.MoveMode, MoveStanding);
}

TEST_F(Movement, NpcsWalkFourPixelsAPass) {
    MapNpcSlot& n = state.MapNpcs[3];
    n.NpcNum = 1;
    n.Dir = DirUp;
    n.OffsetY = 32;
    n.MoveMode = MoveWalking;
    AdvanceNpcStep(state, 3);
    EXPECT_EQ(n.OffsetY, 28);
    // 32 px at 4 px a pass: the first pass and these 7 make the 8 passes.
    for (int i = 0; i < 7; ++i)
        AdvanceNpcStep(state, 3);
    EXPECT_EQ(n.OffsetY, 0);
    EXPECT_EQ(n.MoveMode, MoveStanding);

    n.OffsetX = -32;
    n.Dir = DirRight;
    n.MoveMode = MoveRunning; // NPCs never run: it walks
    AdvanceNpcStep(state, 3);
    EXPECT_EQ(n.OffsetX, -28);
    // These calls must return without touching any slot.
    AdvanceNpcStep(state, 0); // outside the table: nothing happens
    AdvanceNpcStep(state, 6);
}

} // namespace
} // namespace halvora
