/*
 * Implements the editor's core. Free functions turn pixels into tiles and apply the brush to one
 * tile, and MapEditCore edits state_.CurrentMap in place, recording each finished change as a
 * MapStep on a QUndoStack. expected_ holds the map as the editor last left it, and operations call
 * followOutsideChanges first: when the current map no longer equals expected_, a map arrived from
 * elsewhere and the stroke, floating piece and undo history are dropped. Operations that start
 * something new call settle first, which drops a floating piece and commits a stroke in progress.
 * Each committed change writes or removes the draft through saveDraft.
 */
#include "map_edit.h"
#include "net/requests.h"
#include <QUndoCommand>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace halvora {

namespace {

// Ground and any value not listed in the switch both give the Ground field.
std::int16_t& LayerOf(TileRecord& t, EditorLayer layer) {
    switch (layer) {
    case EditorLayer::Mask:
        return t.Mask;
    case EditorLayer::Anim:
        return t.Anim;
    case EditorLayer::Fringe:
        return t.Fringe;
    case EditorLayer::Ground:
        break;
    }
    return t.Ground;
}

void SetAttribute(TileRecord& t, std::uint8_t attribute, std::int32_t a1, std::int32_t a2,
                  std::int32_t a3) {
    t.Attribute = attribute;
    t.Arg1 = ClampI16(a1);
    t.Arg2 = ClampI16(a2);
    t.Arg3 = ClampI16(a3);
}

// Rounds toward minus infinity, unlike plain division: FloorDiv(-1, 32) is -((1 + 31) / 32) = -1,
// and FloorDiv(-33, 32) is -(64 / 32) = -2, so pixels just left of or above the screen fall in
// tile -1 rather than tile 0.
int FloorDiv(int v, int d) {
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// One step of the editor: the whole map before and after. Maps are small (a few kilobytes), and
// whole copies keep every kind of change, the header included, exact.
class MapStep final : public QUndoCommand {
public:
    MapStep(MapEditCore& core, MapRecord before, MapRecord after, const QString& text)
        : QUndoCommand(text), core_(core), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { core_.restoreMap(before_); }
    // QUndoStack::push calls redo at once, so the first call is skipped; later redos put the after
    // copy back.
    void redo() override {
        // The change is already on the map when the step is pushed.
        if (pushed_)
            core_.restoreMap(after_);
        pushed_ = true;
    }

private:
    MapEditCore& core_;
    MapRecord before_;
    MapRecord after_;
    bool pushed_ = false;
};

} // namespace

MapHeader HeaderOf(const MapRecord& m) {
    MapHeader h;
    h.Name = m.Name.trimmed();
    h.Up = m.Up;
    h.Down = m.Down;
    h.Left = m.Left;
    h.Right = m.Right;
    h.Moral = m.Moral;
    h.Music = m.Music;
    h.BootMap = m.BootMap;
    h.BootX = m.BootX;
    h.BootY = m.BootY;
    h.Shop = m.Shop;
    h.Inside = m.Inside;
    // The map's Npcs are numbered from 1, the header's array from 0; map slot 0 is neither read
    // nor written.
    for (int i = 1; i <= MapNpcCapacity; ++i)
        h.Npcs[static_cast<std::size_t>(i - 1)] = m.Npcs[static_cast<std::size_t>(i)];
    return h;
}

void ApplyHeader(MapRecord& m, const MapHeader& h) {
    m.Name.assign(h.Name);
    m.Up = h.Up;
    m.Down = h.Down;
    m.Left = h.Left;
    m.Right = h.Right;
    m.Moral = h.Moral;
    m.Music = h.Music;
    m.BootMap = h.BootMap;
    m.BootX = h.BootX;
    m.BootY = h.BootY;
    m.Shop = h.Shop;
    m.Inside = h.Inside;
    for (int i = 1; i <= MapNpcCapacity; ++i)
        m.Npcs[static_cast<std::size_t>(i)] = h.Npcs[static_cast<std::size_t>(i - 1)];
}

int BrushButton(Qt::MouseButtons buttons) {
    // Buttons must match exactly, so left and right held together give 0 and paint nothing.
    if (buttons == Qt::LeftButton)
        return 1;
    if (buttons == Qt::RightButton)
        return 2;
    return 0;
}

void ApplyEditorBrush(TileRecord& t, const EditorChoices& c, int button) {
    // The right button erases: in attribute mode the attribute becomes TileNone with all three
    // arguments set to 0, otherwise the chosen layer becomes 0.
    if (button == 2) {
        if (c.attributeMode)
            SetAttribute(t, TileNone, 0, 0, 0);
        else
            LayerOf(t, c.layer) = 0;
        return;
    }
    if (button != 1)
        return;
    if (!c.attributeMode) {
        LayerOf(t, c.layer) = ClampI16(c.paletteTile());
        return;
    }
    const PendingArgs& p = c.pending;
    switch (c.attribute) {
    case EditorAttribute::Blocked:
        t.Attribute = TileBlocked; // the arguments stay as they were
        break;
    case EditorAttribute::Warp:
        SetAttribute(t, TileWarp, p.WarpMap, p.WarpX, p.WarpY);
        break;
    case EditorAttribute::Item:
        SetAttribute(t, TileItem, p.ItemNum, p.ItemValue, 0);
        break;
    case EditorAttribute::Key:
        SetAttribute(t, TileKey, p.KeyItem, p.KeyTake, 0);
        break;
    case EditorAttribute::KeyOpen:
        SetAttribute(t, TileKeyOpen, p.OpenX, p.OpenY, 0);
        break;
    case EditorAttribute::NpcAvoid:
    case EditorAttribute::Heal:
    case EditorAttribute::Kill:
        // These attributes carry no arguments; the enum's value is the attribute byte itself.
        SetAttribute(t, static_cast<std::uint8_t>(c.attribute), 0, 0, 0);
        break;
    }
}

QPoint TileOfPixel(QPoint pixel) {
    return {FloorDiv(pixel.x(), TilePixels), FloorDiv(pixel.y(), TilePixels)};
}

std::vector<QPoint> TilesAlong(QPoint from, QPoint to) {
    // One sample per pixel of the longer axis: no tile the pointer passed over is skipped.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // The start tile is always included, so a zero-length segment still gives one tile.
    std::vector<QPoint> tiles{TileOfPixel(from)};
    for (int i = 1; i <= steps; ++i) {
        const int x = from.x() + static_cast<int>(std::lround(double(dx) * i / steps));
        const int y = from.y() + static_cast<int>(std::lround(double(dy) * i / steps));
        const QPoint t = TileOfPixel({x, y});
        const QPoint last = tiles.back();
        // Many pixel samples fall in the same tile, and each tile is listed only once in a row.
        if (t == last)
            continue;
        // Passing a corner between two samples still crosses a side neighbour first.
        if (t.x() != last.x() && t.y() != last.y())
            tiles.emplace_back(t.x(), last.y());
        tiles.push_back(t);
    }
    return tiles;
}

MapEditCore::MapEditCore(ClientState& state, SendFn send) : state_(state), send_(std::move(send)) {}

MapEditCore::~MapEditCore() = default;

// The backup is kept in state_.IncomingMap, and both expected_ and baseline_ start as the current
// map, so nothing counts as unsent on opening.
void MapEditCore::open() {
    // A second "editmap" while editing keeps the first backup, so Cancel still restores it.
    if (state_.EditorActive)
        return;
    state_.IncomingMap = state_.CurrentMap;
    state_.EditorActive = true;
    stroke_.reset();
    floating_.reset();
    selecting_.reset();
    selection_ = QRect();
    undo_.clear();
    expected_ = state_.CurrentMap;
    baseline_ = state_.CurrentMap;
    mapNumber_ = state_.GetPlayerMap(state_.LocalPlayer);
}

void MapEditCore::close() {
    stroke_.reset();
    floating_.reset();
    selecting_.reset();
    selection_ = QRect();
    undo_.clear();
    // The backup taken by open replaces whatever was edited.
    state_.CurrentMap = state_.IncomingMap;
    state_.EditorActive = false;
}

bool MapEditCore::upload() {
    // A floating piece is dropped and a stroke committed before the map is encoded, so only
    // finished changes are sent.
    settle();
    followOutsideChanges();
    const int number = state_.GetPlayerMap(state_.LocalPlayer);
    const QByteArray m = req::MapData(number, state_.CurrentMap);
    if (m.isEmpty())
        return false;
    send_(m);
    // The draft stays until the server sends the stored map back.
    sentMap_ = number;
    sent_ = state_.CurrentMap;
    // After sending, sent_ keeps the edited map for mapArrived; close then puts the backup back as
    // the current map until the server's copy arrives.
    close();
    return true;
}

// Unlike close, the current map is left alone, since it is the map that just arrived.
void MapEditCore::abandon() {
    stroke_.reset();
    floating_.reset();
    selecting_.reset();
    selection_ = QRect();
    undo_.clear();
    state_.EditorActive = false;
}

void MapEditCore::pickPalette(Qt::MouseButtons buttons, QPoint sheetPixel) {
    if (BrushButton(buttons) != 1 || sheetPixel.x() < 0 || sheetPixel.y() < 0)
        return;
    // The column is clamped to 0..6 because paletteTile counts 7 cells per row; the row is not
    // limited here.
    choices_.PaletteColumn = std::clamp(sheetPixel.x() / TilePixels, 0, 6);
    choices_.PaletteRow = sheetPixel.y() / TilePixels;
}

void MapEditCore::followOutsideChanges() {
    if (state_.CurrentMap == expected_)
        return;
    // The editor now works on the map that arrived, as it was sent.
    stroke_.reset();
    floating_.reset();
    selecting_.reset();
    undo_.clear();
    expected_ = state_.CurrentMap;
    // Resetting baseline_ makes unsent changes count from the map that arrived.
    baseline_ = state_.CurrentMap;
    mapNumber_ = state_.GetPlayerMap(state_.LocalPlayer);
}

void MapEditCore::pressAt(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel) {
    if (!state_.EditorActive)
        return;
    release(); // a press while another button is held ends that stroke
    followOutsideChanges();
    pointAt(pixel);
    const int b = BrushButton(button);
    if (floating_) {
        // While a piece floats, a left click places it where the pointer is, and any other button
        // is ignored.
        if (b == 1) {
            floating_->at = TileOfPixel(pixel);
            showFloating();
            const MapRecord before = floating_->before;
            floating_.reset();
            // The floating piece's own before copy is the step's before, so the whole paste undoes
            // in one step.
            commit(before, QString::fromLatin1(PasteStepText));
        }
        return;
    }
    if (selectTool_) {
        if (b == 1)
            pressSelecting(TileOfPixel(pixel));
        return;
    }
    if (b == 0)
        return;
    Stroke s;
    s.before = state_.CurrentMap;
    s.button = b;
    s.last = pixel;
    // Only a press can start a rectangle; a stroke begun in moveTo never is one.
    s.rectangle = b == 1 && mods.testFlag(Qt::ShiftModifier);
    s.start = TileOfPixel(pixel);
    stroke_ = std::move(s);
    if (stroke_->rectangle)
        fillRectangle(stroke_->start, stroke_->start);
    else
        paintAlong(pixel, pixel, b);
}

void MapEditCore::moveTo(Qt::MouseButtons buttons, QPoint pixel) {
    if (!state_.EditorActive)
        return;
    followOutsideChanges();
    pointAt(pixel);
    if (floating_) {
        // The piece follows the pointer whatever the buttons.
        if (floating_->at != TileOfPixel(pixel)) {
            floating_->at = TileOfPixel(pixel);
            showFloating();
        }
        return;
    }
    if (selectTool_) {
        if (selecting_ && buttons.testFlag(Qt::LeftButton))
            selection_ = TileRectBetween(*selecting_, TileOfPixel(pixel));
        else
            selecting_.reset();
        return;
    }
    const int b = BrushButton(buttons);
    // A stroke whose button no longer matches is committed, and a new one starts from this pixel.
    if (!stroke_ || stroke_->button != b) {
        // Buttons changed between events: the old stroke is over and a new one starts here.
        release();
        if (b == 0)
            return;
        Stroke s;
        s.before = state_.CurrentMap;
        s.button = b;
        s.last = pixel;
        s.start = TileOfPixel(pixel);
        stroke_ = std::move(s);
    }
    if (stroke_->rectangle) {
        // The rectangle is redrawn from the stroke's starting map on every move, so a rectangle
        // that shrinks leaves nothing behind.
        state_.CurrentMap = stroke_->before;
        fillRectangle(stroke_->start, TileOfPixel(pixel));
    } else {
        paintAlong(stroke_->last, pixel, b);
    }
    stroke_->last = pixel;
}

void MapEditCore::release() {
    selecting_.reset();
    if (!stroke_)
        return;
    followOutsideChanges();
    // followOutsideChanges may have dropped the stroke, in which case there is nothing left to
    // commit.
    if (!stroke_)
        return;
    const Stroke s = std::move(*stroke_);
    stroke_.reset();
    commit(s.before, QString::fromLatin1(s.rectangle ? RectangleStepText : PaintStepText));
}

void MapEditCore::paintAlong(QPoint from, QPoint to, int button) {
    for (const QPoint t : TilesAlong(from, to))
        if (MapRecord::InBounds(t.x(), t.y()))
            ApplyEditorBrush(state_.CurrentMap.tile(t.x(), t.y()), choices_, button);
    // Updating expected_ keeps the editor's own painting from being taken for a map that arrived.
    expected_ = state_.CurrentMap;
}

void MapEditCore::fillRectangle(QPoint a, QPoint b) {
    const int x0 = std::clamp(std::min(a.x(), b.x()), 0, MapColumns - 1);
    const int x1 = std::clamp(std::max(a.x(), b.x()), 0, MapColumns - 1);
    const int y0 = std::clamp(std::min(a.y(), b.y()), 0, MapRows - 1);
    const int y1 = std::clamp(std::max(a.y(), b.y()), 0, MapRows - 1);
    // A rectangle wholly off the screen paints nothing.
    const bool off = std::max(a.x(), b.x()) < 0 || std::min(a.x(), b.x()) >= MapColumns ||
                     std::max(a.y(), b.y()) < 0 || std::min(a.y(), b.y()) >= MapRows;
    if (!off)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ApplyEditorBrush(state_.CurrentMap.tile(x, y), choices_, 1);
    expected_ = state_.CurrentMap;
}

void MapEditCore::commit(const MapRecord& before, const QString& text) {
    expected_ = state_.CurrentMap;
    if (before == state_.CurrentMap)
        return; // nothing changed: no empty steps
    // The step gets the current map as its after copy.
    undo_.push(new MapStep(*this, before, state_.CurrentMap, text));
    saveDraft();
}

void MapEditCore::settle() {
    // The floating piece goes first, so a release that follows compares against the map without
    // the preview.
    dropFloating();
    release();
}

void MapEditCore::fillSelectedLayer() {
    // Filling needs a tile number, so it does nothing in attribute mode.
    if (!state_.EditorActive || choices_.attributeMode)
        return;
    settle();
    followOutsideChanges();
    const MapRecord before = state_.CurrentMap;
    const auto n = ClampI16(choices_.paletteTile());
    for (TileRecord& t : state_.CurrentMap.Tiles)
        LayerOf(t, choices_.layer) = n;
    commit(before, QString::fromLatin1(FillStepText));
}

void MapEditCore::clearLayer(EditorLayer layer) {
    if (!state_.EditorActive)
        return;
    settle();
    followOutsideChanges();
    const MapRecord before = state_.CurrentMap;
    for (TileRecord& t : state_.CurrentMap.Tiles)
        LayerOf(t, layer) = 0;
    commit(before, QString::fromLatin1(ClearStepText));
}

void MapEditCore::clearAllAttributes() {
    if (!state_.EditorActive)
        return;
    settle();
    followOutsideChanges();
    const MapRecord before = state_.CurrentMap;
    for (TileRecord& t : state_.CurrentMap.Tiles)
        t.Attribute = TileNone; // the arguments stay
    commit(before, QString::fromLatin1(ClearAttributesStepText));
}

void MapEditCore::setHeader(const MapHeader& header) {
    if (!state_.EditorActive)
        return;
    settle();
    followOutsideChanges();
    const MapRecord before = state_.CurrentMap;
    ApplyHeader(state_.CurrentMap, header);
    commit(before, QString::fromLatin1(PropertiesStepText));
}

void MapEditCore::undo() {
    if (!state_.EditorActive)
        return;
    // Settling first commits a stroke in progress, so undo removes that stroke rather than the
    // step before it.
    settle();
    followOutsideChanges();
    if (!undo_.canUndo())
        return;
    undo_.undo();
    // The map has changed, so the draft is rewritten, or removed once the map is back to
    // baseline_.
    saveDraft();
}

void MapEditCore::redo() {
    if (!state_.EditorActive)
        return;
    settle();
    followOutsideChanges();
    if (!undo_.canRedo())
        return;
    undo_.redo();
    saveDraft();
}

void MapEditCore::restoreMap(const MapRecord& map) {
    state_.CurrentMap = map;
    // Setting expected_ keeps undo and redo from being taken for outside changes.
    expected_ = map;
}

} // namespace halvora
