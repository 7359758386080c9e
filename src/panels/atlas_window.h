#pragma once
// The world atlas: every map of the local cache as a small picture, laid out by its neighbours
// around the current map, with the current map and the player's tile marked. It reads the
// cache files only, is read again when a map arrives, and never takes the keyboard from the
// game window, so the player walks on while it is open.
#include "data/app_paths.h"
#include "data/atlas_layout.h"
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;

namespace halvora {

class AtlasCanvas;
class ClientState;
struct Sheets;

class AtlasWindow final : public QWidget {
    Q_OBJECT
public:
    // `currentMap` tells the number of the map the player is on.
    AtlasWindow(const ClientState& state, AppPaths paths, const Sheets* sheets,
                std::function<int()> currentMap, QWidget* parent);
    ~AtlasWindow() override;

    // Reads the cache again, from the current map.
    void refresh();
    void setVisible(bool visible) override;
    const AtlasLayout& atlas() const;
    // Where a map's picture is on the canvas; empty for a map not in the atlas.
    QRect mapRect(int map) const;
    QWidget& canvas();

private:
    void centreOnCurrent();
    void fitToAtlas();

    AppPaths paths_;
    std::function<int()> currentMap_;
    AtlasCanvas* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer follow_; // the player's tile, as it walks
    int centredOn_ = 0;
    bool placed_ = false; // shown before: a size the player gave it is kept
};

} // namespace halvora
