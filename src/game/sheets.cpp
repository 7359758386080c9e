/*
 * Turns a loaded picture into a sheet, with an RGB32 copy for opaque drawing and a keyed copy made
 * from it. The three sheet files are loaded together, and loading fails as a whole when any one is
 * missing or unreadable.
 */
#include "sheets.h"
#include "blit.h"
#include "data/app_paths.h"
#include "data/constants.h"

namespace halvora {

// Coordinates arrive as 64-bit values, so products of large cell numbers reach this test without
// overflow; a cell cut off at the right or bottom edge counts as absent.
bool Sheet::hasCell(long long left, long long top) const {
    return left >= 0 && top >= 0 && left + TilePixels <= opaque.width() &&
           top + TilePixels <= opaque.height();
}

Sheet MakeSheet(const QImage& picture) {
    Sheet s;
    // A picture that failed to load gives a null sheet, which LoadSheets treats as failure.
    if (picture.isNull())
        return s;
    s.opaque = picture.convertToFormat(QImage::Format_RGB32);
    s.keyed = MakeKeyedCopy(s.opaque);
    return s;
}

std::optional<Sheets> LoadSheets(const AppPaths& paths) {
    std::array<Sheet, 3> loaded;
    for (std::size_t i = 0; i < SheetFiles.size(); ++i) {
        const QString name = QString::fromLatin1(SheetFiles[i]);
        if (!paths.AppFileExists(name))
            return std::nullopt;
        loaded[i] = MakeSheet(QImage(paths.resolve(name)));
        if (loaded[i].isNull())
            return std::nullopt;
    }
    // SheetFiles lists sprites, tiles, items while Sheets holds tiles, sprites, items, so the
    // first two swap places here.
    return Sheets{std::move(loaded[1]), std::move(loaded[0]), std::move(loaded[2])};
}

} // namespace halvora
