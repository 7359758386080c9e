// The editor panel's selection, clipboard and floating piece, its status line, the play
// screen's border with the neighbours' edges, and the drafts of unsent maps.
#include "data/constants.h"
#include "editor_texts.h"
#include "game/game_window.h"
#include "game/play_screen.h"
#include "game/text_palette.h"
#include "map_editor.h"
#include "palette_view.h"
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace halvora {

namespace t = editor_text;

// The select button is checkable, and its toggled signal is the only path into the core's select
// tool, for clicks and Alt+S alike.
QWidget* MapEditor::buildTools() {
    auto* box = new QWidget(panel_);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    select_ = button("cmdSelect", t::Select);
    select_->setCheckable(true);
    select_->setToolTip(QString::fromLatin1(t::SelectTip));
    flipH_ = button("cmdFlipH", t::FlipLeftRight);
    flipH_->setToolTip(QString::fromLatin1(t::FlipLeftRightTip));
    flipV_ = button("cmdFlipV", t::FlipTopBottom);
    flipV_->setToolTip(QString::fromLatin1(t::FlipTopBottomTip));
    connect(select_, &QPushButton::toggled, this, [this](bool on) {
        // This skips the call when the core already matches the button.
        if (on != core_.selectTool()) {
            core_.setSelectTool(on);
            refresh();
        }
    });
    connect(flipH_, &QPushButton::clicked, this, [this] { flip(Qt::Horizontal); });
    connect(flipV_, &QPushButton::clicked, this, [this] { flip(Qt::Vertical); });
    h->addWidget(select_);
    h->addWidget(flipH_);
    h->addWidget(flipV_);
    return box;
}

// Each key is stored with a condition that refresh checks after every change. Alt+S works while
// the editor is open; the flips need a floating piece; copy and cut need a selection; paste needs
// a clipboard; Esc needs a piece or a selection. When a condition fails, the key stays disabled,
// so the game keeps that key.
void MapEditor::addPieceKeys() {
    const auto key = [this](QKeySequence seq, std::function<bool()> active,
                            std::function<void()> slot) {
        pieceKeys_.push_back({windowKey(seq, std::move(slot)), std::move(active)});
    };
    const auto open = [this] { return isOpen(); };
    const auto selected = [this] { return isOpen() && !core_.selection().isEmpty(); };
    const auto floating = [this] { return isOpen() && core_.isFloating(); };
    // Letters belong to the chat line, so the tools take Alt.
    key(QKeySequence(Qt::ALT | Qt::Key_S), open, [this] { toggleSelectTool(); });
    key(QKeySequence(Qt::ALT | Qt::Key_H), floating, [this] { flip(Qt::Horizontal); });
    key(QKeySequence(Qt::ALT | Qt::Key_V), floating, [this] { flip(Qt::Vertical); });
    key(QKeySequence(Qt::CTRL | Qt::Key_C), selected, [this] { copySelection(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_X), selected, [this] { cutSelection(); });
    key(
        QKeySequence(Qt::CTRL | Qt::Key_V),
        [this] { return isOpen() && !core_.clipboard().isEmpty(); }, [this] { paste(); });
    key(
        QKeySequence(Qt::Key_Escape),
        [this] { return isOpen() && (core_.isFloating() || !core_.selection().isEmpty()); },
        [this] { escape(); });
}

// Toggling the button, not the core, lets its toggled handler update the core and refresh, so the
// two never disagree.
void MapEditor::toggleSelectTool() {
    select_->setChecked(!select_->isChecked());
}

void MapEditor::escape() {
    core_.escape();
    refresh();
}

void MapEditor::copySelection() {
    core_.copySelection();
    refresh();
}

void MapEditor::cutSelection() {
    core_.cutSelection();
    refresh();
}

void MapEditor::paste() {
    core_.paste();
    refresh();
}

void MapEditor::flip(Qt::Orientation axis) {
    core_.flipFloating(axis);
    refresh();
}

// The flip buttons are enabled only while a piece floats. The play screen redraws only while the
// editor is open; otherwise only the status line and the enabled states change.
void MapEditor::refresh() {
    const bool open = isOpen();
    status_->setText(open ? StatusLine(core_.status()) : QString());
    flipH_->setEnabled(open && core_.isFloating());
    flipV_->setEnabled(open && core_.isFloating());
    for (const PieceKey& k : pieceKeys_)
        k.key->setEnabled(k.active());
    if (open)
        window_.screen().redraw();
}

// Switching off sets a border width of 0 with no drawing function.
void MapEditor::showBorder(bool on) {
    PlayScreen& screen = window_.screen();
    // The floating piece follows the pointer with no button held.
    screen.setMouseTracking(on);
    if (!on) {
        window_.setPlayBorder(0, {});
        return;
    }
    readEdges();
    window_.setPlayBorder(EditorBorderTiles, [this](const QImage& frame) -> const QImage& {
        return drawBordered(frame);
    });
}

// Until setSheets is called, sheets_ is empty and the edges get a null sheet set.
void MapEditor::readEdges() {
    frame_.setEdges(ReadNeighbourEdges(paths_, state_.CurrentMap), sheets_ ? sheets_() : nullptr);
}

// Called for each play frame. If any stored edge belongs to a neighbour number other than the
// current map's, all edges are reread before the selection and the floating piece are outlined.
const QImage& MapEditor::drawBordered(const QImage& frame) {
    // The properties (or an undo) may have named other neighbours.
    for (const NeighbourEdge& e : frame_.edges())
        if (e.number != NeighbourNumber(state_.CurrentMap, e.side)) {
            readEdges();
            break;
        }
    return frame_.compose(frame, {core_.selection(), core_.floatingArea()});
}

// The core is told about every completed map; the edges are reread and the panel refreshed only
// while the editor is open.
void MapEditor::mapCompleted(int number) {
    core_.mapArrived(number);
    if (isOpen()) {
        readEdges();
        refresh();
    }
}

// A damaged draft is discarded and reported in the chat in bright red with the map number. An
// offered draft brings a question showing its write time in local time. Yes restores it, No
// discards it, and closing the box with no button leaves it as it is. The editor may have closed
// meanwhile, so the answer is then ignored.
void MapEditor::offerDraft() {
    const DraftLookup d = core_.findDraft();
    if (d.state == DraftState::Damaged) {
        core_.discardDraft();
        window_.appendChat(QString::fromLatin1(t::DamagedDraft).arg(core_.mapNumber()),
                           ColorBrightRed);
        return;
    }
    if (d.state != DraftState::Offered)
        return;
    const QString when =
        d.draft.written.toLocalTime().toString(QString::fromLatin1(t::DraftDateFormat));
    ask(QString::fromLatin1(t::RestoreDraftQuestion).arg(when), QMessageBox::Yes | QMessageBox::No,
        [this, draft = d.draft](QMessageBox::StandardButton answer) {
            if (!state_.EditorActive)
                return;
            if (answer == QMessageBox::Yes)
                core_.restoreDraft(draft);
            else if (answer == QMessageBox::No)
                core_.discardDraft();
            refresh();
        });
}

} // namespace halvora
