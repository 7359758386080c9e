// The world pictures: a small world folder drawn with the built sheets, checked in a few pixels.
#include "world_render.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvora;
using namespace halvora::server;
using namespace halvora::worldmap;

namespace {

// Uses the HALVORA_BIN environment variable when it is set, and a bin folder relative to the
// working directory otherwise; the sheets are read from its gfx subfolder.
QString GfxFolder() {
    const QByteArray bin = qgetenv("HALVORA_BIN");
    return QDir(bin.isEmpty() ? QStringLiteral("bin") : QString::fromLocal8Bit(bin))
        .filePath(QStringLiteral("gfx"));
}

// A map of one ground everywhere, with extra legend lines and rows replaced where given.
QByteArray MapText(int number, const char* name, const char* ground, const QByteArray& header,
                   const QByteArray& legend = {}, const std::map<int, QByteArray>& rows = {}) {
    // The first legend entry maps '.' to the given ground, so every unreplaced cell is plain
    // ground. Header and legend lines passed in must end in newlines.
    QByteArray t = "number = " + QByteArray::number(number) + "\nname = " + name +
                   "\nmoral = None\n" + header + "legend:\n. = ground " + ground + "\n" + legend +
                   "layout:\n";
    // Rows that are not listed are MapColumns dots. A listed row is used as given, so getting its
    // length right is up to the caller.
    for (int y = 0; y < MapRows; ++y)
        t += (rows.contains(y) ? rows.at(y) : QByteArray(MapColumns, '.')) + "\n";
    return t;
}

// True only when the file opened and every byte was written.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives -1 for a name the built-in catalogue lacks, so a caller can assert that the tile exists.
int TileIndex(const char* name) {
    return BuiltinCatalogue().index(ArtKind::Tile, QLatin1String(name)).value_or(-1);
}

// Sheets hold 7 cells of 32 pixels per row. Cell 9 lies in column 2 of row 1, so its pixel (x, y)
// is at (64 + x, 32 + y).
QRgb SheetPixel(const QImage& sheet, int cell, int x, int y) {
    return sheet.pixel(cell % 7 * 32 + x, cell / 7 * 32 + y);
}

class WorldPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        world = dir.filePath(QStringLiteral("world"));
        ASSERT_TRUE(QDir().mkpath(world));
        QString error;
        ASSERT_TRUE(InstallBuiltinWorld(world, &error)) << error.toStdString();
        // A world of three maps of its own: nothing may point at the built-in maps.
        ASSERT_TRUE(Write(QDir(world).filePath(QStringLiteral("world.txt")), "start = 1 1 1\n"));
        // Every map file of the installed world is removed, so only the three maps written below
        // remain.
        QDir maps(world + QStringLiteral("/maps"));
        for (const QString& f : maps.entryList({QStringLiteral("*.txt")}, QDir::Files))
            ASSERT_TRUE(maps.remove(f));
        // Map 1 has the fringe in cell (0, 0), the mask in (3, 4) and the item tile in (5, 5). It
        // also has map 2 to its right and places npc 2. Map 2 points back left, and map 3 is an
        // interior.
        ASSERT_TRUE(Write(
            maps.filePath(QStringLiteral("a.txt")),
            MapText(1, "Test Fields", "grass", "right = 2\nnpcs = 2 0 0 0 0\n",
                    "w = ground grass, mask water_nook_se\n"
                    "$ = ground grass, item 1 5\n"
                    "^ = ground grass, fringe pine_crown\n",
                    {{0, "^..............."}, {4, "...w............"}, {5, ".....$.........."}})));
        ASSERT_TRUE(Write(maps.filePath(QStringLiteral("b.txt")),
                          MapText(2, "East", "shallow_water", "left = 1\n")));
        ASSERT_TRUE(Write(maps.filePath(QStringLiteral("c.txt")),
                          MapText(3, "Inside", "wood_floor", "inside = 1\n")));
        ASSERT_TRUE(sheets.load(GfxFolder(), &error)) << error.toStdString();
        out = dir.filePath(QStringLiteral("out"));
    }

    QTemporaryDir dir;
    QString world, out;
    Sheets sheets;
};

} // namespace

TEST_F(WorldPictures, EveryMapIsDrawnWithTheSheetsInItsLayers) {
    QStringList errors;
    ASSERT_TRUE(RenderWorld(world, GfxFolder(), out, errors)) << errors.join('\n').toStdString();
    for (const char* f : {"01-test-fields.png", "02-east.png", "03-inside.png", "overview.png"})
        EXPECT_TRUE(QFile::exists(QDir(out).filePath(QLatin1String(f)))) << f;
    // RGB32 makes every read opaque, and the comparisons below OR full alpha into both sides, so
    // only colour is compared.
    const QImage map = QImage(QDir(out).filePath(QStringLiteral("01-test-fields.png")))
                           .convertToFormat(QImage::Format_RGB32);
    // This is 16 x 12 cells of 32 pixels.
    ASSERT_EQ(map.size(), QSize(512, 384));

    const int grass = TileIndex("grass"), nook = TileIndex("water_nook_se");
    const int crown = TileIndex("pine_crown");
    ASSERT_GE(grass, 0);
    // Ground: a plain tile is the sheet's cell.
    EXPECT_EQ(map.pixel(10 * 32 + 7, 8 * 32 + 9), SheetPixel(sheets.tiles, grass, 7, 9));
    // Mask: drawn where the overlay has colour, the ground where it is black.
    int masked = 0, through = 0;
    // Each pixel of cell (3, 4) is counted on one side, so the two bounds below prove that both
    // cases occurred.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb m = SheetPixel(sheets.tiles, nook, x, y);
            const QRgb want = qAlpha(m) ? m : SheetPixel(sheets.tiles, grass, x, y);
            EXPECT_EQ(map.pixel(3 * 32 + x, 4 * 32 + y) | 0xff000000, want | 0xff000000);
            (qAlpha(m) ? masked : through)++;
        }
    EXPECT_GT(masked, 20);
    EXPECT_GT(through, 20);
    // Fringe over the ground.
    int crownPixels = 0;
    // Only opaque fringe pixels are compared, because its transparent ones show the ground.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(SheetPixel(sheets.tiles, crown, x, y))) {
                ++crownPixels;
                EXPECT_EQ(map.pixel(x, y) | 0xff000000,
                          SheetPixel(sheets.tiles, crown, x, y) | 0xff000000);
            }
    EXPECT_GT(crownPixels, 20);

    // The item of the item tile and the chicken on its spot.
    server::World w;
    ASSERT_TRUE(LoadWorld(world, BuiltinCatalogue(), w, errors));
    const int pic = w.item(1)->Pic;
    const int sprite = w.npc(2)->Sprite;
    // A negative x means the npc has no spot on the map.
    const auto [nx, ny] = NpcSpot(*w.map(1), 1);
    ASSERT_GE(nx, 0);
    int itemPixels = 0, npcPixels = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Item pictures are stacked one per 32-pixel row in a single column, so picture pic
            // starts at row pic * 32.
            const QRgb i = sheets.items.pixel(x, pic * 32 + y);
            if (qAlpha(i)) {
                ++itemPixels;
                EXPECT_EQ(map.pixel(5 * 32 + x, 5 * 32 + y) | 0xff000000, i | 0xff000000);
            }
            // Sprites are read from column 3 and drawn 4 pixels higher than their cell. Rows 0 to
            // 3 would land in the cell above, so they are skipped.
            const QRgb s = sheets.sprites.pixel(3 * 32 + x, sprite * 32 + y);
            if (qAlpha(s) && y >= 4) {
                ++npcPixels;
                EXPECT_EQ(map.pixel(nx * 32 + x, ny * 32 + y - 4) | 0xff000000, s | 0xff000000);
            }
        }
    EXPECT_GT(itemPixels, 20);
    EXPECT_GT(npcPixels, 20);
}

TEST_F(WorldPictures, TheOverviewPutsNeighboursSideBySideAndInteriorsBelow) {
    server::World w;
    QStringList errors;
    ASSERT_TRUE(LoadWorld(world, BuiltinCatalogue(), w, errors));
    // Map 2 is map 1's right neighbour, so it takes the next column. The interior goes to the row
    // below.
    const auto at = LayOutMaps(w);
    EXPECT_EQ(at.at(1), std::make_pair(0, 0));
    EXPECT_EQ(at.at(2), std::make_pair(1, 0));
    EXPECT_EQ(at.at(3), std::make_pair(0, 1));

    std::map<int, QImage> maps;
    for (const auto& [n, m] : w.maps)
        maps[n] = RenderMap(w, m, sheets);
    const QImage overview = RenderOverview(w, maps);
    // Half-size maps with gaps of 8: the middle of the right-hand map is water, blue above all.
    const QColor east = overview.pixelColor(8 + 256 + 8 + 128, 8 + 96);
    EXPECT_GT(east.blue(), east.red() + 40);
    // The interior starts at y = 8 + 192 + 8 = 208, so 304 is its middle row, and its wood floor
    // must come out redder than blue.
    const QColor inside = overview.pixelColor(8 + 128, 8 + 192 + 8 + 96);
    EXPECT_GT(inside.red(), inside.blue());
}
