// With QT_SCALE_FACTOR=1.5 a frame pixel of the play screen is a block of whole device pixels of
// one colour, never a smoothed mixture; what the logical size leaves over is an even dark border.
#include "draw_play_screen.h"
#include "support/x_session.h"
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace halvora::testing {
namespace {

QImage Shot(XSession& x, const QString& file, int scale) {
    QProcess p;
    QProcessEnvironment env = x.environment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--draw-play-screen"), file, QString::number(scale)});
    if (!p.waitForStarted(30000))
        return {};
    (void)QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 120000);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Every frame pixel of the top-left tile is a `block` x `block` square of its own colour at
// `origin` on the shot.
void ExpectBlocks(const QImage& shot, QPoint origin, int block) {
    const QImage frame = HighDpiFrame();
    for (int y = 0; y < TilePixels; ++y)
        for (int x = 0; x < TilePixels; ++x)
            for (int dy = 0; dy < block; ++dy)
                for (int dx = 0; dx < block; ++dx) {
                    const QPoint at = origin + QPoint(x * block + dx, y * block + dy);
                    ASSERT_EQ(shot.pixel(at), frame.pixel(x, y))
                        << "frame pixel " << x << "," << y << " device " << at.x() << "," << at.y();
                }
}

TEST(HighDpi, ATileIsMadeOfUniformBlocksOfWholePixels) {
    if (!XSession::Available())
        GTEST_SKIP() << "needs Xvfb";
    XSession x;
    ASSERT_TRUE(x.start());
    QTemporaryDir dir;

    // 2x at 1.5: 1024 logical pixels are 1536 device pixels, three per frame pixel exactly.
    const QImage two = Shot(x, dir.filePath(QStringLiteral("two.png")), 2);
    ASSERT_EQ(two.size(), QSize(1536, 1152));
    ExpectBlocks(two, QPoint(0, 0), 3);

    // 1x at 1.5: one device pixel per frame pixel, centred; the rest is a dark border.
    const QImage one = Shot(x, dir.filePath(QStringLiteral("one.png")), 1);
    ASSERT_EQ(one.size(), QSize(768, 576));
    const QPoint border((768 - 512) / 2, (576 - 384) / 2);
    ExpectBlocks(one, border, 1);
    for (const QPoint p : {QPoint(0, 0), QPoint(border.x() - 1, 300), QPoint(767, 575),
                           QPoint(border.x() + 512, 300), QPoint(400, border.y() - 1),
                           QPoint(400, border.y() + 384)})
        EXPECT_EQ(one.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(one.pixel(border + QPoint(511, 383)), TileColor(3));
}

} // namespace
} // namespace halvora::testing
