#pragma once
// The 16 colours every chat line, name and editor letter is given by number (the classic
// text-mode palette).
#include <QRgb>
#include <array>

namespace halvora {

inline constexpr std::array<QRgb, 16> TextPalette = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};

// Palette colour n; numbers outside 0..15 give black rather than reading past the table.
inline constexpr QRgb PaletteColor(int n) {
    return n >= 0 && n < static_cast<int>(TextPalette.size())
               ? TextPalette[static_cast<std::size_t>(n)]
               : TextPalette[0];
}

// Palette numbers by name, for readability where a colour is chosen.
enum PaletteIndex : int {
    ColorBlack = 0,
    ColorBlue = 1,
    ColorGreen = 2,
    ColorCyan = 3,
    ColorRed = 4,
    ColorMagenta = 5,
    ColorBrown = 6, // dark yellow
    ColorGrey = 7,  // light grey
    ColorDarkGrey = 8,
    ColorBrightBlue = 9,
    ColorBrightGreen = 10,
    ColorBrightCyan = 11,
    ColorBrightRed = 12,
    ColorPink = 13, // light magenta
    ColorYellow = 14,
    ColorWhite = 15,
};

} // namespace halvora
