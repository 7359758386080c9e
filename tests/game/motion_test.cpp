// Smooth motion: the offsets drawn between two passes, and the loop drawing between passes only
// while something moves.
#include "data/client_state.h"
#include "data/clock.h"
#include "game/game_loop.h"
#include "game/motion.h"
#include "test_sheets.h"
#include <gtest/gtest.h>

namespace halvora {
namespace {

TEST(Glide, OffsetsBetweenTwoPassesAsATable) {
    // Up a tile: the pass put the figure one tile higher at offset 32 and slid it to 28
    // (walking) or 24 (running); a step's last pass ends at 0.
    const FigurePlace start{1, 5, 5, 0, 0};
    const FigurePlace walked{1, 5, 4, 0, 28}, ran{1, 5, 4, 0, 24};
    const FigurePlace ending{1, 5, 4, 0, 3}, ended{1, 5, 4, 0, 0};
    const FigurePlace left{1, 7, 5, -6, 0}, lefter{1, 7, 5, -2, 0};
    const struct {
        const char* what;
        FigurePlace before, after;
        double fraction;
        std::optional<QPoint> drawn;
    } cases[] = {
        {"walk, at the pass", start, walked, 0, QPoint(0, 32)},
        {"walk, a quarter on", start, walked, 0.25, QPoint(0, 31)},
        {"walk, half way", start, walked, 0.5, QPoint(0, 30)},
        {"walk, nearly at the next pass", start, walked, 0.99, QPoint(0, 29)},
        {"walk, never past the next pass", start, walked, 1.7, QPoint(0, 28)},
        {"run, a quarter on", start, ran, 0.25, QPoint(0, 30)},
        {"run, three quarters on", start, ran, 0.75, QPoint(0, 26)},
        {"a step that ends within the pass", ending, ended, 0.5, QPoint(0, 2)},
        {"... and stops where it ends", ending, ended, 1, QPoint(0, 0)},
        {"towards the right, negative offsets", left, lefter, 0.5, QPoint(-4, 0)},
        {"standing still does not glide", walked, walked, 0.5, std::nullopt},
        {"another map does not glide", start, FigurePlace{2, 5, 4, 0, 28}, 0.5, std::nullopt},
        {"a warp across the map does not glide", start, FigurePlace{1, 9, 9, 0, 0}, 0.5,
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlideOffset(c.before, c.after, c.after, c.fraction), c.drawn) << c.what;
    // A message moved the figure after the pass: drawn where it is, without a glide.
    const FigurePlace moved{1, 5, 3, 0, 32};
    EXPECT_EQ(GlideOffset(start, walked, moved, 0.5), std::nullopt);
}

struct CountingHost : GameLoopHost {
    int presents = 0;
    QImage last;
    bool isConnected() override { return true; }
    void sendVitalsRequest() override {}
    void present(const QImage& back) override {
        ++presents;
        last = back.copy();
    }
    void refreshStamina() override {}
};

class Smooth : public ::testing::Test {
protected:
    Smooth() {
        loop.setSheets(&sheets);
        state.GameActive = true;
        state.LocalPlayer = 1;
        state.SetPlayerName(1, QStringLiteral("Me"));
        state.SetPlayerMap(1, 1);
        state.SetPlayerX(1, 5);
        state.SetPlayerY(1, 5);
    }
    void StartWalkUp() {
        PlayerRecord& p = *state.player(1);
        p.Y = 4;
        p.OffsetY = 32;
        p.MoveMode = MoveWalking;
    }

    ClientState state;
    ManualClock clock{5000};
    CountingHost host;
    Sheets sheets = testing::TestSheets();
    GameLoop loop{state, clock, host};
};

TEST_F(Smooth, DrawsBetweenPassesOnlyWhileSomethingMoves) {
    loop.runPass();
    EXPECT_FALSE(loop.drawsBetweenPasses());
    clock.advance(PassMs);
    StartWalkUp();
    loop.runPass(); // draws the figure at 32, then slides it to 28
    EXPECT_TRUE(loop.drawsBetweenPasses());
    EXPECT_EQ(state.player(1)->OffsetY, 28);

    const int before = host.presents;
    clock.advance(PassMs / 2);
    loop.presentBetween();
    EXPECT_EQ(host.presents, before + 1);
    EXPECT_EQ(state.player(1)->OffsetY, 28); // the state itself is not changed
    // Past the time of the next pass nothing is drawn: that pass draws.
    clock.advance(PassMs / 2);
    loop.presentBetween();
    EXPECT_EQ(host.presents, before + 1);

    // The step ends; once a pass has nothing moving, nothing is drawn between passes.
    for (int i = 0; i < 10; ++i) {
        loop.runPass();
        clock.advance(PassMs);
    }
    EXPECT_FALSE(loop.drawsBetweenPasses());
    const int still = host.presents;
    clock.advance(-PassMs / 2);
    loop.presentBetween();
    EXPECT_EQ(host.presents, still);
}

TEST_F(Smooth, TheInBetweenFrameShowsTheFigurePartOfTheWay) {
    StartWalkUp();
    loop.runPass();
    const QImage atPass = host.last;
    clock.advance(PassMs / 2);
    loop.presentBetween();
    const QImage between = host.last;
    clock.advance(PassMs / 2);
    loop.runPass();
    const QImage next = host.last;
    EXPECT_NE(between, atPass);
    EXPECT_NE(between, next);
}

TEST_F(Smooth, TurnedOffTheLoopDrawsOncePerPass) {
    loop.setSmoothMotion(false);
    StartWalkUp();
    loop.runPass();
    EXPECT_FALSE(loop.drawsBetweenPasses());
    const int before = host.presents;
    clock.advance(PassMs / 2);
    loop.presentBetween();
    EXPECT_EQ(host.presents, before);
}

TEST_F(Smooth, AMapChangeDoesNotGlide) {
    StartWalkUp();
    loop.runPass();
    // The server moves us to another map between passes.
    state.SetPlayerMap(1, 2);
    state.SetPlayerX(1, 1);
    state.SetPlayerY(1, 1);
    state.player(1)->OffsetY = 0;
    const int before = host.presents;
    clock.advance(PassMs / 2);
    loop.presentBetween();
    EXPECT_EQ(host.presents, before);
    EXPECT_EQ(state.player(1)->OffsetY, 0);
}

} // namespace
} // namespace halvora
