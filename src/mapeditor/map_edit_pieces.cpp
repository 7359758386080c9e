// The editor's selection, its piece to paste, the pointer and status, and the draft of the
// unsent map.
#include "data/map_file.h"
#include "editor_texts.h"
#include "map_edit.h"
#include <QStringList>

namespace halvora {

QString StatusLine(const EditorStatus& s) {
    namespace t = editor_text;
    QStringList parts;
    if (s.pointer)
        parts << QString::fromLatin1(t::PointerMapTile).arg(s.pointer->x()).arg(s.pointer->y());
    if (!s.selection.isEmpty())
        parts << QString::fromLatin1(t::SelectionSize)
                     .arg(s.selection.width())
                     .arg(s.selection.height());
    if (s.unsent)
        parts << QString::fromLatin1(t::UnsentChanges);
    return parts.join(QString::fromLatin1(t::StatusSeparator));
}

void MapEditCore::pointAt(QPoint pixel) {
    const QPoint t = TileOfPixel(pixel);
    // Outside the map the pointer becomes unknown, but lastPointer_ keeps the last tile inside for
    // paste to use.
    if (MapRecord::InBounds(t.x(), t.y())) {
        pointer_ = t;
        lastPointer_ = t;
    } else {
        pointer_.reset();
    }
}

void MapEditCore::pointerLeft() {
    pointer_.reset();
}

bool MapEditCore::hasUnsentChanges() const {
    if (!state_.EditorActive)
        return false;
    // While a piece floats the map shows a preview, so the map under it is what counts.
    return (floating_ ? floating_->before : state_.CurrentMap) != baseline_;
}

EditorStatus MapEditCore::status() const {
    return {pointer_, selection_.size(), hasUnsentChanges()};
}

void MapEditCore::setSelectTool(bool on) {
    // A stroke in progress is committed before the tool changes what a drag does.
    release();
    selectTool_ = on;
}

void MapEditCore::pressSelecting(QPoint tile) {
    selecting_ = tile;
    // A press alone selects the single tile under it.
    selection_ = TileRectBetween(tile, tile);
}

bool MapEditCore::escape() {
    if (floating_) {
        dropFloating();
        return true;
    }
    if (selection_.isEmpty())
        return false;
    selecting_.reset();
    selection_ = QRect();
    return true;
}

bool MapEditCore::copySelection() {
    if (!state_.EditorActive || selection_.isEmpty())
        return false;
    settle();
    followOutsideChanges();
    clipboard_ = CopyPiece(state_.CurrentMap, selection_);
    return true;
}

bool MapEditCore::cutSelection() {
    if (!copySelection())
        return false;
    const MapRecord before = state_.CurrentMap;
    // copySelection has already settled and followed outside changes, so `before` is the current
    // map.
    ClearTiles(state_.CurrentMap, selection_);
    commit(before, QString::fromLatin1(CutStepText));
    return true;
}

bool MapEditCore::paste() {
    if (!state_.EditorActive || clipboard_.isEmpty())
        return false;
    // Only release, not settle, runs here, so a piece already floating is not dropped and its
    // before copy is reused.
    release();
    followOutsideChanges();
    // A second paste while one floats starts again from the clipboard.
    const MapRecord before = floating_ ? floating_->before : state_.CurrentMap;
    // The piece appears at the pointer's tile, or at the last tile the pointer was on when it is
    // off the screen.
    floating_ = Floating{clipboard_, pointer_.value_or(lastPointer_), before};
    showFloating();
    return true;
}

QRect MapEditCore::floatingArea() const {
    return floating_ ? QRect(floating_->at, floating_->piece.size()) : QRect();
}

void MapEditCore::showFloating() {
    // Each time, the piece is placed on a fresh copy of the map from before the paste, so moving
    // it leaves no trail.
    state_.CurrentMap = floating_->before;
    PlacePiece(state_.CurrentMap, floating_->piece, floating_->at);
    expected_ = state_.CurrentMap;
}

void MapEditCore::flipFloating(Qt::Orientation axis) {
    if (!floating_)
        return;
    followOutsideChanges();
    // followOutsideChanges drops the floating piece when a map arrived, so it is checked again.
    if (!floating_)
        return;
    floating_->piece =
        axis == Qt::Horizontal ? FlipLeftRight(floating_->piece) : FlipTopBottom(floating_->piece);
    showFloating();
}

void MapEditCore::dropFloating() {
    if (!floating_)
        return;
    // A map that arrived meanwhile is left as it came.
    if (state_.CurrentMap == expected_) {
        state_.CurrentMap = floating_->before;
        expected_ = state_.CurrentMap;
    }
    floating_.reset();
}

DraftLookup MapEditCore::findDraft() const {
    return paths_ ? FindDraft(*paths_, mapNumber_) : DraftLookup{};
}

void MapEditCore::restoreDraft(const MapDraft& draft) {
    if (!state_.EditorActive)
        return;
    settle();
    followOutsideChanges();
    const MapRecord before = state_.CurrentMap;
    MapRecord map = draft.map;
    // Only the tiles and header come from the draft; the revision stays the one the server gave.
    map.Revision = before.Revision; // the server's, as the map was sent
    state_.CurrentMap = map;
    commit(before, QString::fromLatin1(RestoreStepText));
    // commit neither makes a step nor touches the draft when nothing changed, so the draft is
    // removed here.
    if (before == state_.CurrentMap)
        discardDraft(); // nothing in it that is not on the map already
}

void MapEditCore::discardDraft() {
    if (paths_)
        RemoveDraft(*paths_, mapNumber_);
}

void MapEditCore::saveDraft() {
    if (!paths_ || mapNumber_ <= 0)
        return;
    if (hasUnsentChanges())
        SaveDraft(*paths_, mapNumber_, floating_ ? floating_->before : state_.CurrentMap);
    else
        RemoveDraft(*paths_, mapNumber_);
}

void MapEditCore::mapArrived(int number) {
    // Only the map last uploaded is of interest, and only until its stored copy has been seen
    // once.
    if (!paths_ || sentMap_ <= 0 || number != sentMap_)
        return;
    // The same revision is the copy the server had before: the upload was not stored.
    if (ReadMapRevision(*paths_, number) == sent_.Revision)
        return;
    sentMap_ = 0;
    const DraftLookup d = FindDraft(*paths_, number);
    // A draft edited again since the send is kept.
    if ((d.state == DraftState::Offered || d.state == DraftState::Stale) && d.draft.map == sent_)
        RemoveDraft(*paths_, number);
}

} // namespace halvora
