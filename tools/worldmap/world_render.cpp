/*
 * Renders a loaded world to pictures using three colour-keyed sprite sheets. Sheets::load reads
 * the tile, sprite and item sheets and turns pure black into transparency. RenderMap paints one
 * map in 32-pixel cells in layer order: ground, mask, items, figures, fringe. LayOutMaps places
 * maps on a grid by walking their side links outward from the start map, and RenderOverview draws
 * every rendered map at half size in that grid. RenderWorld runs these steps in order and reports
 * failures through the shared error list.
 */
#include "world_render.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <deque>
#include <set>

namespace halvora::worldmap {

namespace {

// Pixel size of one cell, both in the sheets and in the output images.
constexpr int Cell = 32;
// Cells per row in the tile sheet, so tile n sits at column n % 7 and row n / 7.
constexpr int TileColumns = 7;
constexpr int FigureLift = 4; // figures stand a little above their tile, as in the game
// Each sprite sheet row holds one figure, with its columns grouped by direction, three frames
// each. The source x of 1 * 3 * 32 = 96 picks the first frame of direction 1.
constexpr int FacingDown = 1, FramesPerDir = 3;
constexpr int OverviewGap = 8;
constexpr int LabelHeight = 18;

// Any pixel whose RGB is 0, whatever its alpha, becomes fully transparent. Black in a sheet
// therefore acts as a colour key when the cell is drawn over other layers.
QImage Keyed(const QImage& sheet) {
    QImage out = sheet.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0xffffff) == 0)
                row[x] = 0;
    }
    return out;
}

// A source cell that does not fit wholly inside the sheet is skipped rather than clipped.
void Copy(QPainter& p, int dx, int dy, const QImage& sheet, int sx, int sy) {
    if (sx < 0 || sy < 0 || sx + Cell > sheet.width() || sy + Cell > sheet.height())
        return; // no such cell: nothing drawn, as in the game
    p.drawImage(QPoint(dx, dy), sheet, QRect(sx, sy, Cell, Cell));
}

// Tile 9, for example, is taken from column 2, row 1, which is the source at (64, 32).
void Tile(QPainter& p, int x, int y, const QImage& tiles, int n) {
    Copy(p, x * Cell, y * Cell, tiles, n % TileColumns * Cell, n / TileColumns * Cell);
}

// Figures are placed only on tiles with no attribute or with an item.
bool FreeForNpc(const MapRecord& m, int x, int y) {
    const int a = m.tile(x, y).Attribute;
    return a == TileNone || a == TileItem;
}

} // namespace

// The arrays pair each target image with its file name. Loading stops at the first file that
// cannot be read, and sheets loaded before it stay filled. error may be null.
bool Sheets::load(const QString& gfxFolder, QString* error) {
    const QDir dir(gfxFolder);
    QImage* const sheets[] = {&tiles, &sprites, &items};
    const char* const names[] = {"tiles.bmp", "sprites.bmp", "items.bmp"};
    for (int i = 0; i < 3; ++i) {
        QImage img(dir.filePath(QLatin1String(names[i])));
        if (img.isNull()) {
            if (error)
                *error =
                    QStringLiteral("cannot read %1").arg(dir.filePath(QLatin1String(names[i])));
            return false;
        }
        *sheets[i] = Keyed(img);
    }
    return true;
}

// Gives each slot a fixed tile, so the same map always puts its figures in the same places. The
// search starts at (slot * 37 + 21) mod MapTileCount and steps 7 tiles at a time, wrapping around.
// When 7 and MapTileCount share no divisor, the walk visits each tile once before returning {-1,
// -1}.
std::pair<int, int> NpcSpot(const MapRecord& m, int slot) {
    const int start = (slot * 37 + 21) % MapTileCount;
    for (int k = 0; k < MapTileCount; ++k) {
        const int i = (start + k * 7) % MapTileCount; // 7 and 192 share no divisor
        const int x = i % MapColumns, y = i / MapColumns;
        if (FreeForNpc(m, x, y))
            return {x, y};
    }
    return {-1, -1};
}

// Ground and mask go first, then items, then figures, then fringe, so fringe tiles cover figures
// standing under them.
QImage RenderMap(const server::World& world, const MapRecord& m, const Sheets& s) {
    QImage img(MapColumns * Cell, MapRows * Cell, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x) {
            const TileRecord& t = m.tile(x, y);
            Tile(p, x, y, s.tiles, t.Ground);
            if (t.Mask >= 1) // doors start closed
                Tile(p, x, y, s.tiles, t.Mask);
        }
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x) {
            const TileRecord& t = m.tile(x, y);
            // For item tiles Arg1 is the item number. The item sheet is one column wide, with the
            // picture in row Pic.
            const ItemRecord* item = t.Attribute == TileItem ? world.item(t.Arg1) : nullptr;
            if (item && !item->Name.isBlank())
                Copy(p, x * Cell, y * Cell, s.items, 0, item->Pic * Cell);
        }
    // Slots are counted from 1, so entry 0 of Npcs is never drawn here. A figure on the top row is
    // lifted only as far as y = 0.
    for (int slot = 1; slot <= MapNpcCapacity; ++slot) {
        const NpcRecord* npc = world.npc(m.Npcs[static_cast<std::size_t>(slot)]);
        const auto [x, y] = NpcSpot(m, slot);
        if (npc && x >= 0)
            Copy(p, x * Cell, std::max(0, y * Cell - FigureLift), s.sprites,
                 FacingDown * FramesPerDir * Cell, npc->Sprite * Cell);
    }
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            if (m.tile(x, y).Fringe >= 1)
                Tile(p, x, y, s.tiles, m.tile(x, y).Fringe);
    return img;
}

// Breadth-first walk from the start map. place refuses a map that is already placed, a grid cell
// that is taken, or a number the world does not know, so when links conflict the first claim wins.
std::map<int, std::pair<int, int>> LayOutMaps(const server::World& world) {
    std::map<int, std::pair<int, int>> at;
    std::set<std::pair<int, int>> taken;
    if (world.maps.empty())
        return at;
    auto place = [&](int n, int x, int y) {
        if (at.contains(n) || taken.contains({x, y}) || !world.map(n))
            return false;
        at[n] = {x, y};
        taken.insert({x, y});
        return true;
    };
    std::deque<int> todo;
    // If the start map is not among the maps, the walk starts from the first entry of world.maps.
    const int first = world.maps.count(world.startMap) ? world.startMap : world.maps.begin()->first;
    place(first, 0, 0);
    todo.push_back(first);
    while (!todo.empty()) {
        const int n = todo.front();
        todo.pop_front();
        const MapRecord* m = world.map(n);
        const auto [x, y] = at[n];
        const std::pair<int, std::pair<int, int>> sides[] = {{m->Up, {x, y - 1}},
                                                             {m->Down, {x, y + 1}},
                                                             {m->Left, {x - 1, y}},
                                                             {m->Right, {x + 1, y}}};
        // A link of 0 or less means there is no neighbour on that side.
        for (const auto& [next, cell] : sides)
            if (next > 0 && place(next, cell.first, cell.second))
                todo.push_back(next);
    }
    // The bounds start at 0 because the first map always sits at (0, 0). Subtracting the minimums
    // then moves the top-left map to (0, 0).
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& [n, c] : at) {
        minX = std::min(minX, c.first), maxX = std::max(maxX, c.first);
        minY = std::min(minY, c.second), maxY = std::max(maxY, c.second);
    }
    for (auto& [n, c] : at)
        c = {c.first - minX, c.second - minY};
    // Maps the walk never reached are laid out row by row below the grid, using its width. With a
    // grid 3 wide and 2 high they go to (0,2), (1,2), (2,2), (0,3), and so on.
    const int width = maxX - minX + 1;
    int slot = 0;
    for (const auto& [n, m] : world.maps)
        if (!at.contains(n)) {
            at[n] = {slot % width, maxY - minY + 1 + slot / width};
            ++slot;
        }
    return at;
}

QImage RenderOverview(const server::World& world, const std::map<int, QImage>& maps) {
    const auto at = LayOutMaps(world);
    const int w = MapColumns * Cell / 2, h = MapRows * Cell / 2;
    // Labels need fonts, so they are drawn only when a QGuiApplication is running. Without one the
    // label rows take no space.
    const bool labels = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const int label = labels ? LabelHeight : 0;
    int cols = 0, rows = 0;
    for (const auto& [n, c] : at)
        cols = std::max(cols, c.first + 1), rows = std::max(rows, c.second + 1);
    // Every column and row is followed by a gap and the image starts with one, so 2 columns take 2
    // * (w + 8) + 8 pixels.
    QImage img(cols * (w + OverviewGap) + OverviewGap,
               rows * (h + label + OverviewGap) + OverviewGap, QImage::Format_RGB32);
    img.fill(QColor(16, 19, 28));
    QPainter p(&img);
    // Smooth scaling, because each map is drawn at half its rendered size.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [n, c] : at) {
        // Maps placed in the layout but missing from maps leave their grid cell empty.
        const auto it = maps.find(n);
        if (it == maps.end())
            continue;
        const int left = OverviewGap + c.first * (w + OverviewGap);
        const int top = OverviewGap + c.second * (h + label + OverviewGap);
        p.drawImage(QRect(left, top + label, w, h), it->second);
        if (labels) {
            p.setPen(QColor(232, 193, 90));
            p.drawText(QRect(left, top, w, label), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("%1  %2").arg(n).arg(world.map(n)->Name.trimmed()));
        }
    }
    return img;
}

// Lower-cases the name and keeps ASCII letters and digits. Each run of other characters becomes
// one '-', with none at the start and trailing ones chopped. For example, 3 and "Old Mill (east)"
// give "03-old-mill-east.png", and numbers of 100 and up keep all their digits.
QString MapFileName(int number, const QString& name) {
    QString slug;
    for (const QChar c : name.toLower())
        if (c.isLetterOrNumber() && c.unicode() < 128)
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-')))
            slug += QLatin1Char('-');
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return QStringLiteral("%1-%2.png").arg(number, 2, 10, QLatin1Char('0')).arg(slug);
}

// Failing to load the world or sheets, or to create the folder, stops at once. Failing to write a
// picture is only recorded. The result is true only if nothing was added to errors, including
// anything LoadWorld appended.
bool RenderWorld(const QString& worldFolder, const QString& gfxFolder, const QString& outFolder,
                 QStringList& errors) {
    server::World world;
    if (!server::LoadWorld(worldFolder, server::BuiltinCatalogue(), world, errors))
        return false;
    Sheets sheets;
    QString error;
    if (!sheets.load(gfxFolder, &error)) {
        errors << error;
        return false;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outFolder)) {
        errors << QStringLiteral("cannot create %1").arg(outFolder);
        return false;
    }
    const QDir out(outFolder);
    std::map<int, QImage> pictures;
    for (const auto& [n, m] : world.maps) {
        // The picture is kept for the overview even if saving it fails.
        pictures[n] = RenderMap(world, m, sheets);
        const QString path = out.filePath(MapFileName(n, m.Name.trimmed()));
        if (!pictures[n].save(path, "PNG"))
            errors << QStringLiteral("cannot write %1").arg(path);
    }
    const QString overview = out.filePath(QStringLiteral("overview.png"));
    if (!RenderOverview(world, pictures).save(overview, "PNG"))
        errors << QStringLiteral("cannot write %1").arg(overview);
    return errors.isEmpty();
}

} // namespace halvora::worldmap
