// Shadowed text: 8 pixels a character, the shadow, and cached pictures equal to direct drawing.
#include "game/screen_text.h"
#include <QPainter>
#include <gtest/gtest.h>

namespace halvora {
namespace {

// A 200 x 40 canvas filled with a green that no test draws in, so text and shadow pixels can be
// found by their colour alone.
QImage Canvas() {
    QImage img(200, 40, QImage::Format_RGB32);
    img.fill(qRgb(30, 90, 30));
    return img;
}

// Returns the smallest rectangle holding every pixel of colour `c`, or a null rectangle if there
// is none. Alpha is forced to opaque on both sides so only red, green and blue are compared.
QRect Box(const QImage& img, QRgb c) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xff000000u) == (c | 0xff000000u))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

TEST(ScreenText, EveryCharacterTakesEightPixels) {
    ScreenFont font;
    const QRgb white = qRgb(255, 255, 255);
    // Checks 1, 2 and 5 characters. For n = 5 the text must span 37 to 40 pixels.
    for (int n : {1, 2, 5}) {
        QImage img = Canvas();
        QPainter p(&img);
        DrawShadowedText(p, font, 10, 5, QString(n, QLatin1Char('M')), white);
        p.end();
        const QRect box = Box(img, white);
        // An M nearly fills its cell, so the text spans about 8 pixels per character.
        EXPECT_GE(box.width(), 8 * n - 3) << n;
        EXPECT_LE(box.width(), 8 * n) << n;
    }
}

TEST(ScreenText, ShadowIsBlackDownRightAndNothingLeftOrAbove) {
    ScreenFont font;
    QImage img = Canvas();
    QPainter p(&img);
    // The three characters reach far right, low and high in their cells, so the shadow's bounds
    // are measured at the text's edges.
    DrawShadowedText(p, font, 0, 0, QStringLiteral("Wj|"), qRgb(255, 255, 0));
    p.end();
    const QRect text = Box(img, qRgb(255, 255, 0));
    const QRect shadow = Box(img, qRgb(0, 0, 0));
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(shadow.right(), text.right() + 2);
    EXPECT_EQ(shadow.bottom(), text.bottom() + 2);
    // Three characters end at pixel 23. The shadow reaches at most two pixels past that, which is
    // 25.
    EXPECT_LE(shadow.right(), 3 * 8 + 1);
    // Drawn again at (40, 10): no shadow pixel may fall left of or above the text's origin.
    QImage shifted = Canvas();
    QPainter q(&shifted);
    DrawShadowedText(q, font, 40, 10, QStringLiteral("Wj|"), qRgb(255, 255, 0));
    q.end();
    EXPECT_GE(Box(shifted, qRgb(0, 0, 0)).left(), 40);
    EXPECT_GE(Box(shifted, qRgb(0, 0, 0)).top(), 10);
}

TEST(ScreenText, CharactersOutsideLatin1AreReplaced) {
    // The euro sign lies outside Latin-1 and becomes '?'. The e with acute accent (U+00E9) lies
    // inside it and is kept.
    EXPECT_EQ(ScreenCharacters(QStringLiteral("a\u20acb\u00e9")), QStringLiteral("a?b\u00e9"));
}

TEST(ScreenText, CachedPicturesDrawExactlyLikeDirectText) {
    ScreenFont font;
    ShadowedTextCache cache(font);
    struct Case {
        int x, y;
        QString text;
        QRgb color;
    };
    // Cases cover a negative x, text cut off at the top, and text running past the right edge (150
    // + 25 * 8 = 350 > 200).
    const Case cases[] = {{0, 0, QStringLiteral("Bob"), qRgb(128, 128, 0)},
                          {-13, 4, QStringLiteral("Gwendolyn"), qRgb(255, 0, 255)},
                          {150, 30, QStringLiteral("far too long for the rest"), qRgb(0, 255, 0)},
                          {20, -8, QStringLiteral("top"), qRgb(255, 255, 255)}};
    for (const Case& c : cases) {
        QImage direct = Canvas();
        QPainter p(&direct);
        DrawShadowedText(p, font, c.x, c.y, c.text, c.color);
        p.end();
        QImage cached = Canvas();
        cache.draw(cached, c.x, c.y, c.text, c.color);
        cache.draw(cached, c.x, c.y, c.text, c.color); // a second draw from the kept picture
        // The cached canvas was drawn twice yet must equal one direct draw, so the kept picture
        // must land on the same pixels every time.
        EXPECT_EQ(direct, cached) << c.text.toStdString();
    }
}

TEST(ScreenText, UnusedPicturesAreDroppedOnceManyPileUp) {
    ScreenFont font;
    ShadowedTextCache cache(font);
    QImage img = Canvas();
    // 300 different strings, "0" to "299", each become a separate kept picture.
    for (int i = 0; i < 300; ++i)
        cache.draw(img, 0, 0, QString::number(i), qRgb(255, 255, 255));
    cache.endFrame(); // all were used this frame
    EXPECT_EQ(cache.size(), 300);
    // In the next frame only "7" is used, so ending that frame leaves just that one picture.
    cache.draw(img, 0, 0, QStringLiteral("7"), qRgb(255, 255, 255));
    cache.endFrame();
    EXPECT_EQ(cache.size(), 1);
}

} // namespace
} // namespace halvora
