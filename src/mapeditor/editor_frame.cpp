/*
 * Builds the editor's bordered view in two stages. setEdges repaints the cached border image: each
 * neighbour with a number above zero gets either its nearest tile row or column rendered and
 * dimmed, or a hatched strip with its number. The four corners stay plain. compose then copies
 * that border, pastes the play frame in the middle and draws the outlines on top, so the border is
 * redrawn only when the edges change.
 */
#include "editor_frame.h"
#include "data/constants.h"
#include "game/renderer.h"
#include <QPainter>

namespace halvora {

namespace {

constexpr int Border = EditorBorderTiles * TilePixels;
constexpr QSize BorderedSize(ScreenWidth + 2 * Border, ScreenHeight + 2 * Border);
constexpr QRgb BorderColour = qRgb(16, 15, 13);
constexpr QRgb HatchBackground = qRgb(34, 31, 26);
constexpr QRgb HatchColour = qRgb(92, 82, 62);
constexpr QRgb NumberColour = qRgb(232, 220, 192);
// How much of a neighbour's picture shows through: it is only there to line things up with.
constexpr int DimAlpha = 140;

bool IsRow(MapSide side) {
    return side == MapSide::Up || side == MapSide::Down;
}

// A pen of alternating dashes of two colours, visible on any ground.
void DashedOutline(QImage& out, const QRect& pixels, QColor light, QColor dark) {
    if (pixels.isEmpty())
        return;
    QPainter p(&out);
    // A one-pixel pen's drawRect covers width + 1 pixels, so the rect is shrunk by one. An area 64
    // pixels wide at x 100 is outlined from 100 to 163, inside it.
    const QRect r = pixels.adjusted(0, 0, -1, -1);
    // Solid dark goes underneath and light 4-on, 4-off dashes go on top, so the dashes' gaps show
    // the dark colour.
    p.setPen(QPen(dark, 1));
    p.drawRect(r);
    QPen dash(light, 1);
    dash.setDashPattern({4, 4});
    p.setPen(dash);
    p.drawRect(r);
}

} // namespace

QRect EdgeStripRect(MapSide side) {
    switch (side) {
    case MapSide::Down:
        // Each strip starts at Border along its length, so the corner squares belong to no side
        // and keep BorderColour.
        return {Border, Border + ScreenHeight, ScreenWidth, Border};
    case MapSide::Left:
        return {0, Border, Border, ScreenHeight};
    case MapSide::Right:
        return {Border + ScreenWidth, Border, Border, ScreenHeight};
    case MapSide::Up:
        break;
    }
    return {Border, 0, ScreenWidth, Border};
}

// Tiles (2, 3) sized 4 by 1 start at Border + 2 * TilePixels across and Border + 3 * TilePixels
// down. An empty rect gives an empty QRect, which DashedOutline skips.
QRect BorderedPixels(const QRect& tiles) {
    if (tiles.isEmpty())
        return {};
    return {Border + tiles.x() * TilePixels, Border + tiles.y() * TilePixels,
            tiles.width() * TilePixels, tiles.height() * TilePixels};
}

EditorFrame::EditorFrame() {
    border_ = QImage(BorderedSize, QImage::Format_RGB32);
    border_.fill(BorderColour);
    for (std::size_t i = 0; i < MapSides.size(); ++i)
        edges_[i].side = MapSides[i];
}

void EditorFrame::setEdges(const std::array<NeighbourEdge, 4>& edges, const Sheets* sheets) {
    // The refill wipes the old pictures, so a side whose number is zero or below is left plain.
    edges_ = edges;
    border_.fill(BorderColour);
    for (const NeighbourEdge& e : edges_) {
        if (e.number <= 0)
            continue;
        if (e.cached)
            drawEdge(e, sheets);
        else
            drawMissing(e);
    }
}

void EditorFrame::drawEdge(const NeighbourEdge& e, const Sheets* sheets) {
    // The renderer draws whole maps: the edge goes into the first row or column of one.
    MapRecord scratch;
    const bool row = IsRow(e.side);
    for (std::size_t i = 0; i < e.tiles.size(); ++i) {
        const int n = static_cast<int>(i);
        if (row && n < MapColumns)
            scratch.tile(n, 0) = e.tiles[i];
        else if (!row && n < MapRows)
            scratch.tile(0, n) = e.tiles[i];
    }
    QImage picture(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (sheets)
        DrawMapTiles(picture, scratch, *sheets);
    const QRect strip = EdgeStripRect(e.side);
    QPainter p(&border_);
    // The copy is the strip's size, taken from the picture's top-left, and the strip is one tile
    // thick. So it takes tile row 0 for Up and Down and tile column 0 for Left and Right. The
    // overlay at DimAlpha 140 of 255 then darkens it.
    p.drawImage(strip.topLeft(), picture, QRect(QPoint(0, 0), strip.size()));
    p.fillRect(strip, QColor(0, 0, 0, DimAlpha));
}

void EditorFrame::drawMissing(const NeighbourEdge& e) {
    const QRect strip = EdgeStripRect(e.side);
    QPainter p(&border_);
    p.fillRect(strip, QColor(HatchBackground));
    p.setClipRect(strip);
    p.setPen(QPen(QColor(HatchColour), 2));
    // Diagonals every 8 pixels across the whole strip.
    for (int d = -strip.height(); d < strip.width(); d += 8)
        p.drawLine(strip.left() + d, strip.bottom() + 1, strip.left() + d + strip.height() + 1,
                   strip.top());
    const QString number = QString::number(e.number);
    const int lineHeight = font_.height();
    if (IsRow(e.side)) {
        const QSize size = ShadowedTextSize(font_, number);
        DrawShadowedText(p, font_, strip.center().x() - size.width() / 2,
                         strip.center().y() - size.height() / 2, number, NumberColour);
        return;
    }
    // A column is one tile wide: the digits stand one above the other.
    const int top = strip.center().y() - static_cast<int>(number.size()) * lineHeight / 2;
    // Starting half the stack's height above the centre centres it: two digits with a line height
    // of 10 start 10 above. Each x assumes a digit is ScreenFont::Advance wide.
    for (qsizetype i = 0; i < number.size(); ++i)
        DrawShadowedText(p, font_, strip.center().x() - ScreenFont::Advance / 2,
                         top + static_cast<int>(i) * lineHeight, number.mid(i, 1), NumberColour);
}

const QImage& EditorFrame::compose(const QImage& frame, const EditorOutlines& outlines) {
    out_ = border_;
    {
        // The painter is scoped so it ends before DashedOutline opens its own painter on out_,
        // since an image takes one active painter at a time.
        QPainter p(&out_);
        p.drawImage(QPoint(Border, Border), frame);
    }
    // The selection is drawn white over black. The pasted piece is drawn yellow over black,
    // clipped to the map, and not at all when it lies wholly off the map.
    DashedOutline(out_, BorderedPixels(outlines.selection), Qt::white, Qt::black);
    // The part of a pasted piece that lands on the map; the rest is cut off.
    DashedOutline(out_,
                  BorderedPixels(outlines.floating.intersected(QRect(0, 0, MapColumns, MapRows))),
                  QColor(255, 214, 64), Qt::black);
    return out_;
}

} // namespace halvora
