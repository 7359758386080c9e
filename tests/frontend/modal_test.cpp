// A message box is modal for the whole program: the windows behind it take no keys or clicks.
#include "menu_fixture.h"
#include <QListWidget>
#include <QTest>
#include <QWindow>

namespace halvora::testing {
namespace {

TEST_F(MenuTest, AnAlertKeepsTheCharacterListFromTakingInput) {
    pointAtPeer();
    start();
    reachCharacterList();
    peer.send("alertmsg|The server is restarting.|#");
    ASSERT_TRUE(WaitUntil([] { return OpenBox() != nullptr; }));
    EXPECT_EQ(OpenBox()->windowModality(), Qt::ApplicationModal);

    QWidget* chars = frontend->chars();
    ASSERT_TRUE(chars->isVisible());
    auto* list = chars->findChild<QListWidget*>("lstChars");
    list->setFocus();
    auto* play = chars->findChild<QPushButton*>("picUseChar");
    ASSERT_NE(play, nullptr);
    // Through the window system, as a user's keys and clicks come.
    QTest::keyClick(chars->windowHandle(), Qt::Key_Return);
    QTest::mouseClick(chars->windowHandle(), Qt::LeftButton, {},
                      play->mapTo(chars, play->rect().center()));
    QTest::qWait(200);
    EXPECT_FALSE(peer.received().contains("usechar"));

    CloseBoxes();
    QTest::mouseClick(chars->windowHandle(), Qt::LeftButton, {},
                      play->mapTo(chars, play->rect().center()));
    EXPECT_TRUE(peer.waitForTail(Wire("usechar|1|")));
}

} // namespace
} // namespace halvora::testing
