#pragma once
// The play screen while the map editor is open: the frame inside a border one tile wide that
// shows the nearest row or column of each neighbouring map, dimmed (a hatched strip with the
// neighbour's number when it is not in the map cache), and over the map the dashed outlines of
// the selection and of the piece being pasted. No widgets: tests look at the pixels.
#include "game/screen_text.h"
#include "game/sheets.h"
#include "map_neighbours.h"
#include <QImage>
#include <QRect>
#include <array>

namespace halvora {

inline constexpr int EditorBorderTiles = 1;

// What is drawn over the map, in tiles of the map.
struct EditorOutlines {
    QRect selection;
    QRect floating; // the piece being pasted, past the edges too
};

class EditorFrame {
public:
    EditorFrame();

    // Draws the border afresh from the neighbours' edges.
    void setEdges(const std::array<NeighbourEdge, 4>& edges, const Sheets* sheets);
    const std::array<NeighbourEdge, 4>& edges() const { return edges_; }

    // The frame (512 x 384) in its border with the outlines; the result lives until the next
    // call.
    const QImage& compose(const QImage& frame, const EditorOutlines& outlines);

private:
    void drawEdge(const NeighbourEdge& e, const Sheets* sheets);
    void drawMissing(const NeighbourEdge& e);

    std::array<NeighbourEdge, 4> edges_;
    QImage border_; // the border alone; the map's area is filled by each frame
    QImage out_;
    ScreenFont font_;
};

// Where a side's strip lies in the bordered frame.
QRect EdgeStripRect(MapSide side);
// The pixels of the bordered frame that show tile rectangle `tiles` of the map.
QRect BorderedPixels(const QRect& tiles);

} // namespace halvora
