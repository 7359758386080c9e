#include "atlas_thumbnail.h"
#include "renderer.h"

namespace halvora {

static_assert(AtlasTilePixels * AtlasShrink == TilePixels);

QImage DrawMapThumbnail(const MapRecord& map, const Sheets& sheets) {
    QImage full = MakeBackBuffer();
    DrawMapTiles(full, map, sheets);
    // Averaged down, so a tile's detail blends rather than flickers between neighbours.
    return full.scaled(AtlasThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace halvora
