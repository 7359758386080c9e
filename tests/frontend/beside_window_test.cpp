// Windows beside the game window: where there is room, and along with it when it moves or grows.
#include "frontend/beside_window.h"
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace halvora {
namespace {

TEST(BesidePosition, RightThenLeftThenOverTheRightEdge) {
    const QRect area(0, 0, 1000, 700);
    struct Case {
        const char* what;
        QRect game;
        QSize size;
        QPoint at;
    };
    const Case cases[] = {
        {"room on the right", {100, 50, 500, 400}, {200, 300}, {608, 50}},
        {"room on the left only", {400, 50, 500, 400}, {200, 300}, {192, 50}},
        {"no room either side", {150, 50, 700, 400}, {200, 300}, {650, 50}},
        {"taller than what is left below", {100, 500, 300, 100}, {200, 300}, {408, 400}},
        {"above the screen", {100, -40, 300, 100}, {200, 300}, {408, 0}},
        {"wider than the screen", {0, 0, 1000, 700}, {1200, 300}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BesidePosition(c.game, c.size, area), c.at) << c.what;
}

class Beside : public ::testing::Test {
protected:
    void SetUp() override {
        area = game.screen()->availableGeometry();
        game.setGeometry(area.left() + 10, area.top() + 10, 300, 200);
        game.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&game));
        side = new QWidget(&game, Qt::Tool);
        side->resize(150, 100);
        new BesideWindow(side, &game);
    }
    // The window's place once the events of the last change have arrived.
    bool at(QPoint where) {
        return QTest::qWaitFor([&] { return side->frameGeometry().topLeft() == where; }, 10000);
    }

    QWidget game;
    QWidget* side = nullptr;
    QRect area;
};

TEST_F(Beside, FollowsTheGameWindowWhenItMovesOrGrows) {
    side->show();
    const QRect g = game.frameGeometry();
    ASSERT_TRUE(at(QPoint(g.right() + 9, g.top())));
    game.move(game.pos() + QPoint(40, 30));
    ASSERT_TRUE(at(QPoint(g.right() + 49, g.top() + 30)));
    // Grown to the right (a larger scale): the window moves with the right edge.
    game.resize(400, 200);
    ASSERT_TRUE(at(QPoint(game.frameGeometry().right() + 9, game.frameGeometry().top())));
    // Hidden meanwhile, it opens again beside the game window where it now is.
    side->hide();
    game.move(game.pos() + QPoint(-20, 0));
    side->show();
    ASSERT_TRUE(at(QPoint(game.frameGeometry().right() + 9, game.frameGeometry().top())));
}

TEST_F(Beside, AGameWindowGrownOverItFindsItRoomAgain) {
    side->show();
    ASSERT_TRUE(at(QPoint(game.frameGeometry().right() + 9, game.frameGeometry().top())));
    // As wide as the screen allows: no room either side, so over the game window's right edge.
    game.resize(area.width() - 20, 200);
    const QRect g = game.frameGeometry();
    ASSERT_TRUE(at(BesidePosition(g, side->frameGeometry().size(), area)));
    EXPECT_LE(side->frameGeometry().right(), area.right());
}

} // namespace
} // namespace halvora
