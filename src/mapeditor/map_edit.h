#pragma once
// The map editor's operations on the current map: the brush, drags, rectangles, fill, the two
// clears, the properties, selecting, cutting, copying and pasting pieces, the upload and the
// backup, with one undo step per change, and the draft of the unsent map. No widgets: the
// panel and its dialogs only call in here.
#include "data/app_paths.h"
#include "data/client_state.h"
#include "map_draft.h"
#include "map_piece.h"
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUndoStack>
#include <Qt>
#include <array>
#include <functional>
#include <optional>

namespace halvora {

enum class EditorLayer { Ground, Mask, Anim, Fringe };

// Attribute options in panel order; the value is the tile attribute painted.
enum class EditorAttribute : std::uint8_t {
    Blocked = TileBlocked,
    Warp = TileWarp,
    Item = TileItem,
    NpcAvoid = TileNpcAvoid,
    Key = TileKey,
    KeyOpen = TileKeyOpen,
    Heal = TileHeal,
    Kill = TileKill,
};

// The arguments the next painted Warp, Item, Key or Key Open carries (set by the dialogs).
struct PendingArgs {
    std::int32_t WarpMap = 0;
    std::int32_t WarpX = 0;
    std::int32_t WarpY = 0;
    std::int32_t ItemNum = 0;
    std::int32_t ItemValue = 0;
    std::int32_t KeyItem = 0;
    std::int32_t KeyTake = 0;
    std::int32_t OpenX = 0;
    std::int32_t OpenY = 0;
};

// What the user chose in the panel; kept from one opening of the editor to the next.
struct EditorChoices {
    std::int32_t PaletteColumn = 0;
    std::int32_t PaletteRow = 0;
    bool attributeMode = false;
    EditorLayer layer = EditorLayer::Ground;
    EditorAttribute attribute = EditorAttribute::Blocked;
    PendingArgs pending;

    // The tile number written into layers: the sheet has 7 cells per row.
    int paletteTile() const { return PaletteRow * 7 + PaletteColumn; }
};

// The header fields the properties dialog edits.
struct MapHeader {
    QString Name;
    std::int16_t Up = 0, Down = 0, Left = 0, Right = 0;
    std::uint8_t Moral = 0;
    std::uint8_t Music = 0;
    std::int16_t BootMap = 0;
    std::uint8_t BootX = 0, BootY = 0;
    std::uint8_t Shop = 0;
    std::uint8_t Inside = 0;
    std::array<std::int16_t, MapNpcCapacity> Npcs{}; // Npcs 1..5
};
MapHeader HeaderOf(const MapRecord& map);
void ApplyHeader(MapRecord& map, const MapHeader& header);

// Mouse buttons as the brush counts them: 1 left, 2 right, anything else 0 (does nothing).
int BrushButton(Qt::MouseButtons buttons);

// The brush on one tile: what the given button does in the chosen mode. Presses and moves on
// the play screen (MapEditCore) apply it to every tile they cross.
void ApplyEditorBrush(TileRecord& t, const EditorChoices& c, int button);

// The tile of a play-screen pixel; negative pixels give negative tiles.
QPoint TileOfPixel(QPoint pixel);

// Every tile the straight segment between two play-screen pixels passes over, in order; each
// tile touches the one before by a side.
std::vector<QPoint> TilesAlong(QPoint from, QPoint to);

// What the panel's status line shows.
struct EditorStatus {
    std::optional<QPoint> pointer; // the tile under the pointer
    QSize selection;               // empty when nothing is selected
    bool unsent = false;           // the map differs from the one the editor opened on
};
QString StatusLine(const EditorStatus& status);

class MapEditCore {
public:
    using SendFn = std::function<void(const QByteArray&)>;
    MapEditCore(ClientState& state, SendFn send);
    ~MapEditCore();
    MapEditCore(const MapEditCore&) = delete;
    MapEditCore& operator=(const MapEditCore&) = delete;

    EditorChoices& choices() { return choices_; }
    const EditorChoices& choices() const { return choices_; }
    QUndoStack& undoStack() { return undo_; }

    // OpenMapEditor's data part: the backup is taken and editing begins.
    void open();
    // CloseMapEditor: the backup is put back and editing ends.
    void close();
    // UploadEditedMap: "MAPDATA" with the current map, then close. False (and the editor stays
    // open) when the map cannot be sent.
    bool upload();
    // A whole map arrived while editing: editing ends with nothing restored.
    void abandon();

    // PickPaletteTile with the cell's pixel in the tile sheet picture.
    void pickPalette(Qt::MouseButtons buttons, QPoint sheetPixel);

    // Mouse events on the play screen. A press starts a stroke (a rectangle with Shift and the
    // left button); moves with the same button held continue it over every tile crossed; the
    // release makes it one undo step.
    void pressAt(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel);
    void moveTo(Qt::MouseButtons buttons, QPoint pixel);
    void release();

    void fillSelectedLayer();
    void clearLayer(EditorLayer layer);
    void clearAllAttributes();
    // The properties dialog's Ok; a header equal to the map's is no step.
    void setHeader(const MapHeader& header);

    void undo();
    void redo();

    // Sets the current map as a step of the undo stack does.
    void restoreMap(const MapRecord& map);

    // The pointer's tile, for the status line and for pasting; `pointerLeft` when it leaves
    // the play screen. Pressing and moving set it too.
    void pointAt(QPoint pixel);
    void pointerLeft();
    EditorStatus status() const;
    bool hasUnsentChanges() const;
    // The map being edited.
    int mapNumber() const { return mapNumber_; }

    // The select tool: a left drag selects a rectangle of tiles instead of painting.
    void setSelectTool(bool on);
    bool selectTool() const { return selectTool_; }
    // The selected tiles; empty when none.
    QRect selection() const { return selection_; }
    // Esc: drops a floating piece, else clears the selection. False when there was neither.
    bool escape();
    // Ctrl+C and Ctrl+X: the selected tiles become the piece to paste; a cut clears them in
    // one step. False without a selection.
    bool copySelection();
    bool cutSelection();
    // The piece Ctrl+V pastes. It outlives closing the editor and changing maps.
    const MapPiece& clipboard() const { return clipboard_; }
    // Ctrl+V: the piece floats at the pointer, shown on the map, until a left click places it
    // (one step) or it is dropped. False when there is nothing to paste.
    bool paste();
    bool isFloating() const { return floating_.has_value(); }
    // The tiles the floating piece covers, past the edges too; empty when none floats.
    QRect floatingArea() const;
    void flipFloating(Qt::Orientation axis); // Horizontal: left to right
    void dropFloating();

    // Drafts of the unsent map are kept once the folder is known.
    void setPaths(const AppPaths& paths) { paths_ = paths; }
    // The draft of the map being edited and whether to offer it (on opening).
    DraftLookup findDraft() const;
    // Restores a draft's map as one step; the revision stays the server's.
    void restoreDraft(const MapDraft& draft);
    void discardDraft();
    // A map became current: when it is the server's copy of the map last sent, the draft of
    // that map is gone unless it has changed since.
    void mapArrived(int number);

private:
    struct Stroke {
        MapRecord before;
        int button = 0;
        QPoint last; // pixel of the previous event
        bool rectangle = false;
        QPoint start; // tile of the press, for rectangles
    };
    // A map that arrived while editing makes every step and the stroke meaningless.
    void followOutsideChanges();
    void paintAlong(QPoint from, QPoint to, int button);
    void fillRectangle(QPoint a, QPoint b);
    // Records the change from `before` to the current map as one step.
    void commit(const MapRecord& before, const QString& text);
    // Ends a stroke and drops a floating piece: another operation begins.
    void settle();
    void showFloating();
    void pressSelecting(QPoint tile);
    // Writes the draft of the unsent map, or removes it when nothing is unsent.
    void saveDraft();

    ClientState& state_;
    SendFn send_;
    EditorChoices choices_;
    QUndoStack undo_;
    std::optional<Stroke> stroke_;
    MapRecord expected_; // the current map as the editor last left it
    MapRecord baseline_; // the map as the editor opened on it: what is not sent yet differs
    int mapNumber_ = 0;
    std::optional<AppPaths> paths_;
    std::optional<QPoint> pointer_;
    QPoint lastPointer_; // the last tile the pointer was on, kept when it leaves
    bool selectTool_ = false;
    std::optional<QPoint> selecting_; // the tile a selecting drag started on
    QRect selection_;
    MapPiece clipboard_;
    struct Floating {
        MapPiece piece;
        QPoint at; // the piece's top-left tile
        MapRecord before;
    };
    std::optional<Floating> floating_;
    int sentMap_ = 0;
    MapRecord sent_;
};

// The text of each undo step, shown on the panel's undo buttons.
inline constexpr const char* PaintStepText = "paint";
inline constexpr const char* RectangleStepText = "rectangle";
inline constexpr const char* FillStepText = "fill";
inline constexpr const char* ClearStepText = "clear";
inline constexpr const char* ClearAttributesStepText = "clear attributes";
inline constexpr const char* PropertiesStepText = "properties";
inline constexpr const char* CutStepText = "cut";
inline constexpr const char* PasteStepText = "paste";
inline constexpr const char* RestoreStepText = "restore draft";

} // namespace halvora
