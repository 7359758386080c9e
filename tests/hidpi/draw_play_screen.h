#pragma once
// The drawing side of the high-DPI test, run in a process of its own on the X display.
#include "data/constants.h"
#include "game/play_screen.h"
#include "game/test_sheets.h"
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace halvora::testing {

// The frame: tile cell 0 (columns alternating between two colours) in the top-left corner,
// tile 3 everywhere else.
inline QImage HighDpiFrame() {
    QImage frame(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    frame.fill(TileColor(3));
    QPainter p(&frame);
    p.drawImage(QPoint(0, 0), TestTilePicture(), QRect(0, 0, TilePixels, TilePixels));
    return frame;
}

inline int DrawPlayScreen(const QString& file, int scale) {
    PlayScreen screen;
    screen.setScale(scale);
    screen.setFrame(HighDpiFrame());
    screen.move(0, 0);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen, 30000))
        return 2;
    QTest::qWait(200);
    const QPixmap shot = screen.screen()->grabWindow(screen.winId());
    return shot.save(file, "PNG") ? 0 : 3;
}

} // namespace halvora::testing
