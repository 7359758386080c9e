#pragma once
// The three picture sheets of the play screen, each with a keyed copy prepared once at load
// time, so no pixel is tested for the colour key while drawing.
#include <QImage>
#include <QString>
#include <array>
#include <optional>

namespace halvora {

class AppPaths;

struct Sheet {
    QImage opaque; // Format_RGB32, black stays black
    QImage keyed;  // premultiplied; pure black has alpha 0

    bool isNull() const { return opaque.isNull(); }
    // True when the 32 x 32 cell with this top-left corner lies wholly inside the sheet.
    bool hasCell(long long left, long long top) const;
};

Sheet MakeSheet(const QImage& picture);

struct Sheets {
    Sheet tiles;
    Sheet sprites;
    Sheet items;
};

// Relative names of the sheet files in the program folder, in loading order.
inline constexpr std::array<const char*, 3> SheetFiles = {"gfx\\sprites.bmp", "gfx\\tiles.bmp",
                                                          "gfx\\items.bmp"};

// Loads all three sheets; nothing when any file is missing or unreadable.
std::optional<Sheets> LoadSheets(const AppPaths& paths);

} // namespace halvora
