// Runs the tests, or, as `--draw-play-screen FILE SCALE`, shows a play screen with a frame of
// test tiles on the display it is given and saves what the display shows of it.
#include "draw_play_screen.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--draw-play-screen") {
        QApplication app(argc, argv);
        return halvora::testing::DrawPlayScreen(QString::fromLocal8Bit(argv[2]),
                                                QByteArray(argv[3]).toInt());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
