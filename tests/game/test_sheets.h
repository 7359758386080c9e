#pragma once
// Small sheets whose cells are solid, numbered colours, so a pixel tells which cell was drawn.
#include "game/sheets.h"
#include "support/program_folder.h"
#include <QImage>
#include <QRgb>

namespace halvora::testing {

inline QRgb TileColor(int n) {
    return qRgb(10, 20 + n, 30);
}
inline QRgb SpriteColor(int row, int column) {
    return qRgb(200, 10 + row, 10 + column);
}
inline QRgb ItemColor(int pic) {
    return qRgb(50, 150, 10 + pic);
}
inline constexpr QRgb NightColor = qRgb(5, 5, 40);

// Tile cells 0..41 (7 x 6). Cell 0 is a night pattern: NightColor on even columns, black
// (transparent) on odd ones. Cell 5 is black on its left half.
inline QImage TestTilePicture() {
    QImage img(7 * 32, 6 * 32, QImage::Format_RGB32);
    for (int n = 0; n < 42; ++n) {
        const int left = (n % 7) * 32, top = (n / 7) * 32;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                QRgb c = TileColor(n);
                if (n == 0)
                    c = x % 2 == 0 ? NightColor : qRgb(0, 0, 0);
                if (n == 5 && x < 16)
                    c = qRgb(0, 0, 0);
                img.setPixel(left + x, top + y, c);
            }
    }
    return img;
}

// 4 sprite rows of 12 cells; rows 0..3.
inline QImage TestSpritePicture() {
    QImage img(12 * 32, 4 * 32, QImage::Format_RGB32);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 12; ++c)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    img.setPixel(c * 32 + x, r * 32 + y, SpriteColor(r, c));
    return img;
}

// 8 item pictures.
inline QImage TestItemPicture() {
    QImage img(32, 8 * 32, QImage::Format_RGB32);
    for (int p = 0; p < 8; ++p)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                img.setPixel(x, p * 32 + y, ItemColor(p));
    return img;
}

inline Sheets TestSheets() {
    return {MakeSheet(TestTilePicture()), MakeSheet(TestSpritePicture()),
            MakeSheet(TestItemPicture())};
}

// The three sheets above as the picture files of the program folder `folder`.
inline bool SaveTestSheets(const QString& folder) {
    return SaveSheets(folder, TestTilePicture(), TestSpritePicture(), TestItemPicture());
}

} // namespace halvora::testing
