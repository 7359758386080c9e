// BeginLocalStep and StepAllowed over small maps.
#include "world.h"
#include <functional>
#include <gtest/gtest.h>

using namespace halvora;
using namespace halvora::testing;

namespace {

// One row of the step table holds several things. It has the start tile and facing, the arrow
// pressed, and an optional change to the world. It also has the requests expected, whether the
// player moves one tile, and whether AwaitingMap ends up set.
struct StepCase {
    const char* name;
    int x, y, facing;
    GameKey key;
    std::function<void(World&)> setup;
    std::vector<std::string> sent;
    bool steps;
    bool awaiting;
};

} // namespace

// The map is 16 x 12, so x 15 and y 11 are the last tiles. A step off an edge moves no one. It
// sends requestnewmap with the side (0 up, 1 down, 2 left, 3 right) and sets AwaitingMap, but only
// when that side has a neighbour map. A refused step sends playerdir only when it also turns the
// player. Other players block only on the same map and with a name. NPC slots block only with a
// nonzero NpcNum. A warp tile is entered and then waits for a map.
TEST(BeginLocalStep, StepRulesOverSmallMaps) {
    // (5, 4) is the tile right above the default start (5, 5), since Up lowers y.
    const auto blockAbove = [](World& w) { w.tile(5, 4).Attribute = TileBlocked; };
    const auto keyAbove = [](World& w) { w.tile(5, 4).Attribute = TileKey; };
    const StepCase cases[] = {
        {"open floor", 5, 5, DirDown, GameKey::Up, nullptr, {"playermove|0|1"}, true, false},
        {"top edge without neighbour", 5, 0, DirDown, GameKey::Up, nullptr, {}, false, false},
        {"top edge with neighbour",
         5,
         0,
         DirDown,
         GameKey::Up,
         [](World& w) { w.state.CurrentMap.Up = 7; },
         {"requestnewmap|0"},
         false,
         true},
        {"bottom edge with neighbour",
         5,
         11,
         DirDown,
         GameKey::Down,
         [](World& w) { w.state.CurrentMap.Down = 3; },
         {"requestnewmap|1"},
         false,
         true},
        {"left edge with neighbour",
         0,
         5,
         DirDown,
         GameKey::Left,
         [](World& w) { w.state.CurrentMap.Left = 2; },
         {"requestnewmap|2"},
         false,
         true},
        {"right edge without neighbour",
         15,
         5,
         DirDown,
         GameKey::Right,
         [](World& w) { w.state.CurrentMap.Left = 2; },
         {},
         false,
         false},
        {"right edge with neighbour",
         15,
         5,
         DirDown,
         GameKey::Right,
         [](World& w) { w.state.CurrentMap.Right = 9; },
         {"requestnewmap|3"},
         false,
         true},
        {"neighbour on another side only",
         5,
         0,
         DirDown,
         GameKey::Up,
         [](World& w) { w.state.CurrentMap.Down = 7; },
         {},
         false,
         false},
        {"blocked, already facing it", 5, 5, DirUp, GameKey::Up, blockAbove, {}, false, false},
        {"blocked, turning into it",
         5,
         5,
         DirDown,
         GameKey::Up,
         blockAbove,
         {"playerdir|0"},
         false,
         false},
        {"closed key door", 5, 5, DirDown, GameKey::Up, keyAbove, {"playerdir|0"}, false, false},
        {"open key door",
         5,
         5,
         DirDown,
         GameKey::Up,
         [&](World& w) {
             // The tile must first become a key door; the door record is then opened for that same
             // tile.
             keyAbove(w);
             w.state.door(5, 4)->DoorOpen = 1;
         },
         {"playermove|0|1"},
         true,
         false},
        {"player in the way",
         5,
         5,
         DirUp,
         GameKey::Up,
         [](World& w) { w.placePlayer(9, "bob", 1, 5, 4); },
         {},
         false,
         false},
        {"player in the way while turning",
         5,
         5,
         DirLeft,
         GameKey::Up,
         [](World& w) { w.placePlayer(70, "bob", 1, 5, 4); },
         {"playerdir|0"},
         false,
         false},
        {"player on another map",
         5,
         5,
         DirDown,
         GameKey::Up,
         [](World& w) { w.placePlayer(9, "bob", 2, 5, 4); },
         {"playermove|0|1"},
         true,
         false},
        {"empty player slot",
         5,
         5,
         DirDown,
         GameKey::Up,
         [](World& w) {
             w.placePlayer(9, "bob", 1, 5, 4);
             // Clearing the name makes the slot count as empty even though its map and position
             // match the tile ahead.
             w.state.SetPlayerName(9, std::string_view());
         },
         {"playermove|0|1"},
         true,
         false},
        {"npc in the way",
         5,
         5,
         DirDown,
         GameKey::Up,
         [](World& w) { w.state.MapNpcs[5] = MapNpcSlot{.NpcNum = 3, .X = 5, .Y = 4}; },
         {"playerdir|0"},
         false,
         false},
        {"empty npc slot",
         5,
         5,
         DirDown,
         GameKey::Up,
         [](World& w) { w.state.MapNpcs[2] = MapNpcSlot{.NpcNum = 0, .X = 5, .Y = 4}; },
         {"playermove|0|1"},
         true,
         false},
        {"warp tile",
         5,
         5,
         DirDown,
         GameKey::Left,
         [](World& w) { w.tile(4, 5).Attribute = TileWarp; },
         {"playermove|2|1"},
         true,
         true},
        {"running",
         5,
         5,
         DirDown,
         GameKey::Down,
         [](World& w) { w.press(GameKey::Shift); },
         {"playermove|1|2"},
         true,
         false},
    };
    // A new World per case, built at the case's own start tile and facing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w(c.x, c.y, c.facing);
        if (c.setup)
            c.setup(w);
        // The arrow must be recorded before BeginLocalStep, which reads the held keys rather than
        // taking a direction.
        w.press(c.key);
        BeginLocalStep(w.ctx);
        EXPECT_EQ(w.sent, c.sent);
        EXPECT_EQ(w.state.AwaitingMap, c.awaiting);
        // The player faces the held direction whether it stepped or not.
        const int dir = w.me().Dir;
        // The expected facing comes from the key alone, because the player turns even when the
        // step is refused.
        EXPECT_EQ(dir, c.key == GameKey::Up     ? DirUp
                       : c.key == GameKey::Down ? DirDown
                       : c.key == GameKey::Left ? DirLeft
                                                : DirRight);
        // StepOf gives the one-tile offset for a direction, for example (0, -1) for Up.
        const DirectionStep step = StepOf(dir);
        if (c.steps) {
            EXPECT_EQ(w.me().X, c.x + step.dx);
            EXPECT_EQ(w.me().Y, c.y + step.dy);
            // The offset starts one tile (32 pixels) back toward the old tile. Stepping Up from
            // (5, 5) gives Y 4 with OffsetY +32, so the drawing slides from the old tile.
            EXPECT_EQ(w.me().OffsetX, -step.dx * 32);
            EXPECT_EQ(w.me().OffsetY, -step.dy * 32);
            EXPECT_NE(w.me().MoveMode, MoveStanding);
        } else {
            EXPECT_EQ(w.me().X, c.x);
            EXPECT_EQ(w.me().Y, c.y);
            EXPECT_EQ(w.me().MoveMode, MoveStanding);
        }
    }
}

// These attributes do not stop a step; each is placed above the player and must let Y reach 4.
TEST(BeginLocalStep, OtherAttributesCanBeEntered) {
    for (int attribute : {TileItem, TileNpcAvoid, TileKeyOpen, TileHeal, TileKill}) {
        World w;
        w.tile(5, 4).Attribute = static_cast<std::uint8_t>(attribute);
        w.press(GameKey::Up);
        BeginLocalStep(w.ctx);
        EXPECT_EQ(w.me().Y, 4) << attribute;
    }
}

// At an edge with no neighbour, the player still turns, but no playerdir is sent, unlike turning
// into a wall.
TEST(BeginLocalStep, TurnsToTheHeldDirectionEvenWhenRefused) {
    World w(5, 0, DirDown);
    w.press(GameKey::Up);
    BeginLocalStep(w.ctx);
    EXPECT_EQ(w.me().Dir, DirUp);
    EXPECT_TRUE(w.sent.empty());
}

// The first pass sets AwaitingMap, which stops the four later passes, so the map is asked for
// once.
TEST(BeginLocalStep, MapEdgeAsksForTheNewMapOnce) {
    World w(5, 0);
    w.state.CurrentMap.Up = 7;
    w.press(GameKey::Up);
    for (int pass = 0; pass < 5; ++pass)
        BeginLocalStep(w.ctx);
    EXPECT_EQ(w.sent, std::vector<std::string>{"requestnewmap|0"});
}

// After the first pass the player already faces the wall, so the later passes count as already
// facing it and send nothing.
TEST(BeginLocalStep, TurningIntoAWallSendsOnePlayerDir) {
    World w(5, 5, DirDown);
    w.tile(6, 5).Attribute = TileBlocked;
    w.press(GameKey::Right);
    for (int pass = 0; pass < 5; ++pass)
        BeginLocalStep(w.ctx);
    EXPECT_EQ(w.sent, std::vector<std::string>{"playerdir|3"});
    EXPECT_EQ(w.me().Dir, DirRight);
}

// Each of the three conditions alone stops the step: a step already under way, a map awaited, or
// no arrow held.
TEST(BeginLocalStep, NothingWhileMovingAwaitingOrWithoutArrow) {
    World moving;
    moving.press(GameKey::Up);
    moving.me().MoveMode = MoveWalking;
    BeginLocalStep(moving.ctx);
    EXPECT_TRUE(moving.sent.empty());

    World awaiting;
    awaiting.press(GameKey::Up);
    awaiting.state.AwaitingMap = true;
    BeginLocalStep(awaiting.ctx);
    EXPECT_TRUE(awaiting.sent.empty());

    World idle;
    BeginLocalStep(idle.ctx);
    EXPECT_TRUE(idle.sent.empty());
    EXPECT_EQ(idle.me().Y, 5);
}

// A pending spell cast holds the player until more than 1000 ms have passed since AttackStartTick.
// At 1000 ms nothing moves; at 1001 ms the step goes and SpellCastPending is cleared.
TEST(BeginLocalStep, SpellCastHoldsThePlayerForOneSecond) {
    World w;
    w.press(GameKey::Up);
    w.me().SpellCastPending = 1;
    w.me().AttackStartTick = w.clock.now();
    w.clock.advance(1000);
    BeginLocalStep(w.ctx);
    EXPECT_TRUE(w.sent.empty());
    w.clock.advance(1);
    BeginLocalStep(w.ctx);
    EXPECT_EQ(w.sent, std::vector<std::string>{"playermove|0|1"});
    EXPECT_EQ(w.me().SpellCastPending, 0);
}

// y 200 lies past the 12 rows, so no step is sent and the player stays put.
TEST(BeginLocalStep, OffTheMapPositionNeverSteps) {
    World w(5, 200); // a position no map has
    w.press(GameKey::Left);
    BeginLocalStep(w.ctx);
    EXPECT_TRUE(w.sent.empty());
    EXPECT_EQ(w.me().X, 5);
}
