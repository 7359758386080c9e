// The pixel copies against the per-pixel rule, on noisy pictures with about a quarter of their
// pixels transparent: every width the vector loops split into, starts that clip on every side,
// and the one-pass cell copies against the two copies each replaces.
#include "data/constants.h"
#include "game/blit.h"
#include <QImage>
#include <gtest/gtest.h>
#include <random>

namespace halvora {
namespace {

QImage Noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned v = rng();
            img.setPixel(x, y, (v & 3) == 0 ? qRgb(0, 0, 0) : (v >> 8) | 0xff000000u);
        }
    return img;
}

// The keyed rule one pixel at a time: a source pixel with any alpha replaces the one under it,
// wherever both lie inside their images.
QImage ReferenceKeyed(QImage dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const QPoint s(sx + i, sy + j), d(dx + i, dy + j);
            if (src.rect().contains(s) && dst.rect().contains(d) && qAlpha(src.pixel(s)) != 0)
                dst.setPixel(d, src.pixel(s));
        }
    return dst;
}

struct Place {
    int dx, dy, sx, sy;
};
// Inside, clipped by the target on each side, clipped by the source on each side.
constexpr Place Places[] = {{40, 30, 32, 64}, {-7, 50, 0, 0},   {50, -5, 32, 32},
                            {500, 20, 0, 32}, {100, 375, 0, 0}, {60, 60, -9, 0},
                            {60, 60, 0, -12}, {60, 60, 210, 0}, {60, 60, 0, 1270}};

TEST(Blit, KeyedCopyFollowsThePixelRuleAtEveryWidthAndPlace) {
    const QImage back = Noise(512, 384, 1);
    const QImage sheet = MakeKeyedCopy(Noise(224, 1280, 2));
    for (const Place& p : Places)
        for (int w = 1; w <= 40; ++w) {
            QImage got = back;
            CopyKeyed(got, p.dx, p.dy, sheet, p.sx, p.sy, w, 17);
            ASSERT_EQ(got, ReferenceKeyed(back, p.dx, p.dy, sheet, p.sx, p.sy, w, 17))
                << "width " << w << " at " << p.dx << "," << p.dy << " from " << p.sx << ","
                << p.sy;
        }
}

TEST(Blit, OnePassCellsEqualTheTwoCopiesTheyReplace) {
    const QImage back = Noise(512, 384, 3);
    const QImage plain = Noise(224, 1280, 4);
    const QImage keyed = MakeKeyedCopy(plain);
    const QImage other = MakeKeyedCopy(Noise(224, 1280, 5));
    for (const Place& p : Places) {
        const int ox = 64, oy = 96; // the second cell lies inside the sheet
        QImage fused = back, apart = back;
        CopyCellUnderKeyed(fused, p.dx, p.dy, plain, p.sx, p.sy, keyed, ox, oy);
        CopyOpaque(apart, p.dx, p.dy, plain, p.sx, p.sy, TilePixels, TilePixels);
        CopyKeyed(apart, p.dx, p.dy, keyed, ox, oy, TilePixels, TilePixels);
        EXPECT_EQ(fused, apart) << "under keyed at " << p.dx << "," << p.dy;

        fused = back;
        apart = back;
        CopyCellKeyedTwice(fused, p.dx, p.dy, keyed, p.sx, p.sy, other, ox, oy);
        CopyKeyed(apart, p.dx, p.dy, keyed, p.sx, p.sy, TilePixels, TilePixels);
        CopyKeyed(apart, p.dx, p.dy, other, ox, oy, TilePixels, TilePixels);
        EXPECT_EQ(fused, apart) << "keyed twice at " << p.dx << "," << p.dy;
    }
}

} // namespace
} // namespace halvora
