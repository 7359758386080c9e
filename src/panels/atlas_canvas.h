#pragma once
// The world atlas drawn: each map's picture at its grid cell, "?" for maps not visited yet, the
// current map framed and the player's tile marked. A drag moves the view of the scroll area
// that holds it. Pictures are drawn when they first come into view and kept while their map's
// record stays the same.
#include "data/atlas_layout.h"
#include <QImage>
#include <QWidget>
#include <functional>
#include <map>

class QScrollArea;

namespace halvora {

class ClientState;
struct Sheets;

class AtlasCanvas final : public QWidget {
public:
    static constexpr int CellGap = 2; // a thin seam, so roads still meet across map edges
    static constexpr int Margin = 12;
    // From one map's picture to the next.
    static QSize Pitch();

    AtlasCanvas(const ClientState& state, const Sheets* sheets, std::function<int()> currentMap,
                QScrollArea& scroll);

    const AtlasLayout& atlas() const { return atlas_; }
    void setAtlas(AtlasLayout atlas);
    // Where a map's picture is; empty for a map not in the atlas.
    QRect mapRect(int map) const;
    // Repaints where the player's mark was and now is.
    void followPlayer();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    struct Marker {
        int map = 0, x = -1, y = -1;
        bool operator==(const Marker&) const = default;
    };
    Marker marker() const;
    QRect markerRect(const Marker& m) const;
    int mapAtPixel(QPoint at) const;
    const QImage& thumbnail(int map, const MapRecord& rec);
    void drawMap(QPainter& p, const QRect& r, const MapRecord& rec, const QImage& image);
    void drawBlank(QPainter& p, const QRect& r);

    const ClientState& state_;
    const Sheets* sheets_;
    std::function<int()> currentMap_;
    QScrollArea& scroll_;
    AtlasLayout atlas_;
    std::map<int, QImage> thumbs_;
    Marker marker_;
    bool dragging_ = false;
    QPoint dragFrom_;
};

} // namespace halvora
