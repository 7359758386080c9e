/*
 * Runs the map editor's side panel in the game window and connects the play screen's mouse, the
 * editor's keys and the undo stack to MapEditCore, which makes the edits. The constructor builds
 * the panel hidden and creates window shortcuts that stay disabled until OpenMapEditor shows the
 * panel; hidePanel turns them off again. Each action that changes the core is followed by refresh,
 * as is every change of the undo stack's index. Dialogs and questions go through openModal, which
 * tracks them in open_ so that hiding or destroying the editor closes them too. An event filter on
 * the play screen follows its resizes, the pointer leaving it and its Tab key.
 */
#include "map_editor.h"
#include "data/latin1.h"
#include "editor_style.h"
#include "editor_texts.h"
#include "game/game_window.h"
#include "game/play_screen.h"
#include "map_dialogs.h"
#include "map_properties_dialog.h"
#include "net/text_check.h"
#include "palette_view.h"
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <algorithm>

namespace halvora {

namespace t = editor_text;

namespace {

// The selectors match the object names given in buildPanel and the two frame builders, so renaming
// one of those widgets drops its style. At 152 this sheet is joined with EditorBarStyle.
const char* const PanelStyle = R"(
#picMapEditor { background: #242019; border: 1px solid #4a4336; }
#picMapEditor QRadioButton { color: #e8dcc0; }
#picMapEditor QRadioButton:focus, #picMapEditor QPushButton:focus { outline: 1px dotted #f0c860; }
#picMapEditor QPushButton:disabled { color: #7a7060; }
#fraLayers, #fraAttribs { border: 1px solid #4a4336; }
)";

// The panel: Tab and Backtab move among its own controls, Esc gives the keyboard back to the
// play screen.
class EditorPanel final : public QWidget {
public:
    EditorPanel(QWidget* parent, QWidget* screen) : QWidget(parent), screen_(screen) {}

protected:
    // Walks the focus chain from the focused widget in the asked direction and focuses the first
    // widget inside the panel that is visible, enabled and takes Tab focus. The walk stops on
    // coming back to the start, so Tab wraps within the panel and never leaves it. Focus outside
    // the panel returns false and moves nothing.
    bool focusNextPrevChild(bool next) override {
        QWidget* current = QApplication::focusWidget();
        if (!current || !isAncestorOf(current))
            return false;
        QWidget* w = current;
        do {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        } while (w != current);
        return false;
    }
    // Esc is consumed here and not passed to the base class; every other key is.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            screen_->setFocus(Qt::OtherFocusReason);
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    // The widget that gets the focus back on Esc; the panel does not own it.
    QWidget* screen_;
};

// Controls take the keyboard by Tab only, so a click leaves the keys with the play screen.
template <typename W> W* TabOnly(W* w) {
    // With TabFocus instead of StrongFocus, a mouse click does not take focus, so game keys keep
    // reaching the play screen.
    w->setFocusPolicy(Qt::TabFocus);
    return w;
}

} // namespace

// send_ is declared before core_ in the class, so it is already initialised when core_ receives
// it; reordering those members would pass an empty function.
MapEditor::MapEditor(ClientState& state, GameWindow& window, AppPaths paths,
                     std::function<void(const QByteArray&)> send, QObject* parent)
    : QObject(parent), state_(state), window_(window), paths_(std::move(paths)),
      send_(std::move(send)), core_(state, send_) {
    core_.setPaths(paths_);
    // The panel must exist before anything can call refresh or applyScale, because both use its
    // widgets.
    buildPanel();
    PlayScreen& screen = window_.screen();
    // Each mouse signal first goes to the core and then calls refresh, so the status line and
    // outlines show the result of that event.
    connect(&screen, &PlayScreen::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
                core_.pressAt(b, m, p);
                refresh();
            });
    connect(&screen, &PlayScreen::mouseMoved, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) {
                core_.moveTo(b, p);
                refresh();
            });
    connect(&screen, &PlayScreen::mouseReleased, this, [this] {
        core_.release();
        refresh();
    });
    // Undo and redo from the buttons and the keys both move the stack's index, so this single
    // connection refreshes after either.
    connect(&core_.undoStack(), &QUndoStack::indexChanged, this, &MapEditor::refresh);
    screen.installEventFilter(this);

    const auto key = [this](QKeySequence seq, std::function<void()> slot) {
        return windowKey(seq, std::move(slot));
    };
    // Four keys fill the four-slot keys_ array; Ctrl+Y and Ctrl+Shift+Z both redo. windowKey
    // creates them disabled.
    keys_ = {key(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { core_.undo(); }),
             key(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { core_.redo(); }),
             key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { core_.redo(); }),
             key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { UploadEditedMap(); })};
    addPieceKeys();
    // Reads the play screen's current scale; sheet_ is still empty here, and OpenMapEditor loads
    // it.
    applyScale();
}

// The undo stack's signals are cut first because core_ is destroyed after this body, and a refresh
// during its clearing would reach deleted widgets. The shortcuts and the panel have the game
// window as parent, not this object, so they are deleted here by hand.
MapEditor::~MapEditor() {
    // The undo stack outlives the panel and tells of its clearing as it goes.
    disconnect(&core_.undoStack(), nullptr, this, nullptr);
    window_.screen().removeEventFilter(this);
    // Dialogs are parented to the game window, so they would otherwise stay open after the editor
    // is gone.
    closeOpenWindows();
    for (QShortcut* k : keys_)
        delete k;
    for (const PieceKey& k : pieceKeys_)
        delete k.key;
    delete panel_;
}

// Parented to the game window with a window context, so the key fires wherever focus is in that
// window. Passing this as the connection context stops the slot once the editor is destroyed.
QShortcut* MapEditor::windowKey(QKeySequence seq, std::function<void()> slot) {
    auto* s = new QShortcut(seq, &window_);
    s->setContext(Qt::WindowShortcut);
    s->setEnabled(false);
    connect(s, &QShortcut::activated, this, std::move(slot));
    return s;
}

// EditorActive alone is not enough, because the core can be active while the panel is still
// hidden.
bool MapEditor::isOpen() const {
    return state_.EditorActive && panel_->isVisible();
}

// Every panel button is parented to panel_ and takes focus only by Tab.
QPushButton* MapEditor::button(const char* name, const char* caption) {
    auto* b = TabOnly(new QPushButton(Latin1(caption), panel_));
    b->setObjectName(Latin1(name));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// panel_ is a child of the game window, not of this QObject; the destructor deletes it.
void MapEditor::buildPanel() {
    panel_ = new EditorPanel(&window_, &window_.screen());
    panel_->setObjectName(QStringLiteral("picMapEditor"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setStyleSheet(Latin1(PanelStyle) + Latin1(EditorBarStyle));
    auto* v = new QVBoxLayout(panel_);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    optLayers_ = TabOnly(new QRadioButton(Latin1(t::Layers), panel_));
    optLayers_->setObjectName(QStringLiteral("optLayers"));
    optAttribs_ = TabOnly(new QRadioButton(Latin1(t::Attributes), panel_));
    optAttribs_->setObjectName(QStringLiteral("optAttribs"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(optLayers_);
    modes->addWidget(optAttribs_);
    modes->addStretch();
    v->addLayout(modes);
    // clicked fires only on user action, so the setChecked at the end of buildPanel does not call
    // setAttributeMode.
    connect(optLayers_, &QRadioButton::clicked, this, [this] { setAttributeMode(false); });
    connect(optAttribs_, &QRadioButton::clicked, this, [this] { setAttributeMode(true); });

    // The stack shows one frame at a time; setAttributeMode switches between the layer frame and
    // the attribute frame.
    frames_ = new QStackedWidget(panel_);
    fraLayers_ = buildLayerFrame();
    fraAttribs_ = buildAttributeFrame();
    frames_->addWidget(fraLayers_);
    frames_->addWidget(fraAttribs_);
    v->addWidget(frames_);
    v->addWidget(buildPalette());
    v->addWidget(buildTools());

    undo_ = button("cmdUndo", t::Undo);
    redo_ = button("cmdRedo", t::Redo);
    connect(undo_, &QPushButton::clicked, this, [this] { core_.undo(); });
    connect(redo_, &QPushButton::clicked, this, [this] { core_.redo(); });
    QUndoStack& stack = core_.undoStack();
    // canUndoChanged and canRedoChanged fire only on a change, so the buttons' starting state is
    // set by hand.
    undo_->setEnabled(false);
    redo_->setEnabled(false);
    connect(&stack, &QUndoStack::canUndoChanged, undo_, &QWidget::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo_, &QWidget::setEnabled);
    auto* history = new QHBoxLayout;
    history->addWidget(undo_);
    history->addWidget(redo_);
    v->addLayout(history);

    auto* props = button("cmdProperties", t::Properties);
    // The properties dialog passes an accepted header back through core_.setHeader.
    connect(props, &QPushButton::clicked, this, [this] {
        openModal(new MapPropertiesDialog(
            state_, [this](const MapHeader& h) { core_.setHeader(h); }, &window_));
    });
    v->addWidget(props);
    auto* send = button("cmdSend", t::Send);
    auto* cancel = button("cmdCancel", t::Cancel);
    connect(send, &QPushButton::clicked, this, &MapEditor::UploadEditedMap);
    connect(cancel, &QPushButton::clicked, this, &MapEditor::CloseMapEditor);
    auto* last = new QHBoxLayout;
    last->addWidget(send);
    last->addWidget(cancel);
    v->addLayout(last);
    // Below the buttons; refresh writes the status line here while the editor is open and clears
    // it otherwise.
    status_ = new QLabel(panel_);
    status_->setObjectName(QStringLiteral("lblEditorStatus"));
    status_->setWordWrap(true);
    // Room for three lines, so the panel keeps its height while the line changes.
    status_->setMinimumHeight(3 * status_->fontMetrics().lineSpacing());
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->addWidget(status_);
    v->addStretch();

    // Beside the play screen; hidden, it takes no room in the window.
    if (auto* root = qobject_cast<QBoxLayout*>(window_.layout()))
        root->insertWidget(1, panel_, 0, Qt::AlignTop);
    // The panel starts hidden; OpenMapEditor shows it.
    panel_->hide();

    // The mode radio and the frame are set from the core's stored choices. setChecked emits no
    // clicked signal, so the frame is set directly here.
    const EditorChoices& c = core_.choices();
    (c.attributeMode ? optAttribs_ : optLayers_)->setChecked(true);
    frames_->setCurrentWidget(c.attributeMode ? fraAttribs_ : fraLayers_);
}

// Builds one radio per LayerOptions entry in a two-column grid: entry i goes to row i/2, column
// i%2, so the third entry (i = 2) lands in row 1, column 0. Fill and Clear take row 2.
QWidget* MapEditor::buildLayerFrame() {
    auto* frame = new QWidget(panel_);
    frame->setObjectName(QStringLiteral("fraLayers"));
    frame->setAttribute(Qt::WA_StyledBackground);
    auto* g = new QGridLayout(frame);
    // The button group makes the radios exclusive; the frame owns it.
    auto* group = new QButtonGroup(frame);
    int i = 0;
    for (const t::LayerOption& o : t::LayerOptions) {
        auto* r = TabOnly(new QRadioButton(Latin1(o.caption), frame));
        r->setObjectName(Latin1(o.name));
        r->setChecked(o.layer == core_.choices().layer);
        group->addButton(r);
        // The layer is captured by value, so each radio writes its own layer into the choices.
        connect(r, &QRadioButton::clicked, this,
                [this, l = o.layer] { core_.choices().layer = l; });
        g->addWidget(r, i / 2, i % 2);
        ++i;
    }
    auto* fill = button("cmdFill", t::Fill);
    auto* clear = button("cmdClear", t::Clear);
    connect(fill, &QPushButton::clicked, this, &MapEditor::FillSelectedLayer);
    connect(clear, &QPushButton::clicked, this, &MapEditor::ClearSelectedLayer);
    g->addWidget(fill, 2, 0);
    g->addWidget(clear, 2, 1);
    return frame;
}

// Clicking an attribute records it. For Warp, Item, Key and KeyOpen it also opens a dialog that
// fills the pending arguments, and it does so on every click, even when that attribute is already
// chosen. Other attributes only select. Options sit two per row, like the layer frame.
QWidget* MapEditor::buildAttributeFrame() {
    auto* frame = new QWidget(panel_);
    frame->setObjectName(QStringLiteral("fraAttribs"));
    frame->setAttribute(Qt::WA_StyledBackground);
    auto* g = new QGridLayout(frame);
    auto* group = new QButtonGroup(frame);
    int i = 0;
    for (const t::AttributeOption& o : t::AttributeOptions) {
        auto* r = TabOnly(new QRadioButton(Latin1(o.caption), frame));
        r->setObjectName(Latin1(o.name));
        r->setChecked(o.attribute == core_.choices().attribute);
        group->addButton(r);
        connect(r, &QRadioButton::clicked, this, [this, a = o.attribute] {
            core_.choices().attribute = a;
            PendingArgs& p = core_.choices().pending;
            switch (a) {
            case EditorAttribute::Warp:
                openModal(new MapWarpDialog(p, &window_));
                break;
            case EditorAttribute::Item:
                openModal(new MapItemDialog(state_, p, &window_));
                break;
            case EditorAttribute::Key:
                openModal(new MapKeyDialog(state_, p, &window_));
                break;
            case EditorAttribute::KeyOpen:
                openModal(new KeyOpenDialog(p, &window_));
                break;
            default:
                break;
            }
        });
        g->addWidget(r, i / 2, i % 2);
        ++i;
    }
    auto* clear = button("cmdClear2", t::Clear);
    connect(clear, &QPushButton::clicked, this, &MapEditor::ClearAllAttributes);
    // Clear spans both columns of row 4, below the first eight options in rows 0 to 3.
    g->addWidget(clear, 4, 0, 1, 2);
    return frame;
}

// The scroll bar's value is the palette's top row, and its page step is one screen of visible
// rows. The sheet reports presses, drags and hovering in sheet pixels.
QWidget* MapEditor::buildPalette() {
    auto* box = new QWidget(panel_);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(4);
    palette_ = new PaletteWindow(box);
    scroll_ = TabOnly(new QScrollBar(Qt::Vertical, box));
    scroll_->setObjectName(QStringLiteral("scrlPicture"));
    scroll_->setPageStep(PaletteVisibleRows);
    selected_ = new SelectedCell(box);
    selectedNumber_ = new QLabel(box);
    selectedNumber_->setObjectName(QStringLiteral("lblSelectedTile"));
    pointerNumber_ = new QLabel(box);
    pointerNumber_->setObjectName(QStringLiteral("lblPointerTile"));
    g->addWidget(palette_, 0, 0);
    g->addWidget(scroll_, 0, 1);
    auto* info = new QHBoxLayout;
    info->addWidget(selected_);
    auto* numbers = new QVBoxLayout;
    numbers->addWidget(selectedNumber_);
    numbers->addWidget(pointerNumber_);
    info->addLayout(numbers, 1);
    g->addLayout(info, 1, 0, 1, 2);

    connect(scroll_, &QScrollBar::valueChanged, this, &MapEditor::ScrollPalette);
    // The wheel moves the bar rather than the sheet, so the bar's range clamps it and valueChanged
    // then scrolls the palette.
    connect(palette_, &PaletteWindow::wheelRows, scroll_,
            [bar = scroll_](int rows) { bar->setValue(bar->value() + rows); });
    PaletteSheet& sheet = palette_->sheet();
    // A press and a drag with a button held both pick, so dragging across the sheet follows the
    // pointer.
    connect(&sheet, &PaletteSheet::mouseDown, this, &MapEditor::PickPaletteTile);
    connect(&sheet, &PaletteSheet::mouseMoved, this, &MapEditor::PickPaletteTile);
    // A negative number means the pointer is not over a tile, and the label is emptied.
    connect(&sheet, &PaletteSheet::hovered, pointerNumber_, [label = pointerNumber_](int n) {
        label->setText(n >= 0 ? Latin1(t::PointerTile).arg(n) : QString());
    });
    return box;
}

void MapEditor::setAttributeMode(bool on) {
    core_.choices().attributeMode = on;
    frames_->setCurrentWidget(on ? fraAttribs_ : fraLayers_);
}

// core_.open runs on every call, but an editor that was already active with its panel shown
// returns right after it. Otherwise the tile sheet is reloaded, the keys are enabled, the panel
// and border are shown, and a draft is offered.
void MapEditor::OpenMapEditor() {
    const bool wasOpen = state_.EditorActive;
    core_.open();
    if (wasOpen && panel_->isVisible())
        return;
    sheet_ = QImage(paths_.resolve(QStringLiteral("gfx\\tiles.bmp")));
    palette_->sheet().setSheet(sheet_, scale_);
    // The bar runs from 0 to the sheet's rows minus the visible rows, clamped at 0. A 40-row sheet
    // with 10 visible rows gives 0 to 30; a sheet shorter than the view gives 0 to 0.
    scroll_->setRange(0, std::max(0, palette_->sheet().rows() - PaletteVisibleRows));
    showPaletteCell();
    // Only the four main keys are enabled here; refresh at 346 sets the piece keys from their
    // conditions.
    for (QShortcut* k : keys_)
        k->setEnabled(true);
    panel_->show();
    showBorder(true);
    refresh();
    // Runs after the panel is shown, so a restore question appears over the open editor.
    offerDraft();
}

// The core turns the sheet pixel into the chosen cell; showPaletteCell then displays it.
void MapEditor::PickPaletteTile(Qt::MouseButtons buttons, QPoint sheetPixel) {
    core_.pickPalette(buttons, sheetPixel);
    showPaletteCell();
}

void MapEditor::ScrollPalette() {
    palette_->scrollTo(scroll_->value());
}

// Shows the core's chosen palette cell in three places: the highlight on the sheet, the enlarged
// preview and the tile number label.
void MapEditor::showPaletteCell() {
    const EditorChoices& c = core_.choices();
    const QPoint cell(c.PaletteColumn, c.PaletteRow);
    palette_->sheet().setSelected(cell);
    selected_->show(sheet_, cell, scale_);
    selectedNumber_->setText(Latin1(t::SelectedTile).arg(c.paletteTile()));
}

// Re-renders the sheet and the preview at the play screen's scale; the event filter calls this
// when a resize changes that scale.
void MapEditor::applyScale() {
    scale_ = window_.screen().scale();
    palette_->setScale(scale_);
    palette_->sheet().setSheet(sheet_, scale_);
    showPaletteCell();
}

// Reached from the Send button and Ctrl+S, and ignored unless editing. If the core refuses the
// upload, a message box opens and the panel stays open; the panel hides only after an accepted
// upload.
void MapEditor::UploadEditedMap() {
    if (!state_.EditorActive)
        return;
    if (!core_.upload()) {
        auto* box = new QMessageBox(QMessageBox::NoIcon, Latin1(t::BoxTitle), CannotTravelMessage(),
                                    QMessageBox::Ok, &window_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        openModal(box);
        return;
    }
    hidePanel();
}

// The floating piece is dropped before unsent changes are checked. With none, the editor closes at
// once. Otherwise Yes keeps the draft, No discards it, and either closes the editor. Cancel, or
// closing the box with no button, returns to editing.
void MapEditor::CloseMapEditor() {
    if (!state_.EditorActive)
        return;
    core_.dropFloating();
    if (!core_.hasUnsentChanges()) {
        core_.close();
        hidePanel();
        return;
    }
    ask(Latin1(t::KeepDraftQuestion), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        [this](QMessageBox::StandardButton answer) {
            // The editor may have closed while the question was open, for example because a whole
            // map arrived, so the answer is ignored then.
            if ((answer != QMessageBox::Yes && answer != QMessageBox::No) || !state_.EditorActive)
                return; // back to editing
            if (answer == QMessageBox::No)
                core_.discardDraft();
            core_.close();
            hidePanel();
        });
}

// No question is asked and nothing is kept: the core abandons the edit and the panel hides.
void MapEditor::closeForArrivedMap() {
    core_.abandon();
    hidePanel();
}

// Closes the dialogs, disables the main keys, hides the panel and border, and returns focus to the
// play screen if the panel had it.
void MapEditor::hidePanel() {
    closeOpenWindows();
    for (QShortcut* k : keys_)
        k->setEnabled(false);
    // This is checked before hiding, because hiding moves focus out of the panel and the check
    // would then always fail.
    const bool hadKeys = panel_->isAncestorOf(QApplication::focusWidget());
    panel_->hide();
    showBorder(false);
    // isOpen is now false, so refresh clears the status line and disables the flip buttons and
    // piece keys.
    refresh();
    if (hadKeys)
        window_.screen().setFocus();
}

void MapEditor::FillSelectedLayer() {
    core_.fillSelectedLayer();
}

// Takes the question text from the option for the current layer. The layer is captured when
// asking, so changing the layer while the box is open does not change which layer is cleared.
void MapEditor::ClearSelectedLayer() {
    const EditorLayer layer = core_.choices().layer;
    const auto* o = std::find_if(t::LayerOptions.begin(), t::LayerOptions.end(),
                                 [layer](const t::LayerOption& x) { return x.layer == layer; });
    ask(Latin1(o->clearQuestion), [this, layer] { core_.clearLayer(layer); });
}

void MapEditor::ClearAllAttributes() {
    ask(Latin1(t::ClearAttributesQuestion), [this] { core_.clearAllAttributes(); });
}

// A Yes/No question where only Yes runs the action; No, or closing the box with no button, does
// nothing.
void MapEditor::ask(const QString& question, std::function<void()> onYes) {
    ask(question, QMessageBox::Yes | QMessageBox::No,
        [onYes = std::move(onYes)](QMessageBox::StandardButton answer) {
            if (answer == QMessageBox::Yes)
                onYes();
        });
}

void MapEditor::ask(const QString& question, QMessageBox::StandardButtons buttons,
                    std::function<void(QMessageBox::StandardButton)> answer) {
    // Parented to the game window and deleted on close, so no caller keeps the box.
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, Latin1(t::BoxTitle), question, buttons, &window_);
    box->setObjectName(QStringLiteral("editorQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [box, answer = std::move(answer)](int) {
        // Closing the box without a button counts as its escape button.
        QAbstractButton* b = box->clickedButton();
        answer(b ? box->standardButton(b) : QMessageBox::NoButton);
    });
    openModal(box);
}

// QPointer entries become null once their windows are deleted, and these are pruned on each call
// so open_ does not grow. show returns at once; the modality only blocks input to other windows.
void MapEditor::openModal(QWidget* w) {
    open_.removeAll(nullptr);
    open_.append(w);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
}

// open_ is copied and cleared before closing, because closing runs finished handlers that may call
// openModal; those new windows go into the fresh list, not the one being iterated. DeleteOnClose
// makes every closed window get deleted, including dialogs not created with that flag.
void MapEditor::closeOpenWindows() {
    const auto windows = open_;
    open_.clear();
    for (const QPointer<QWidget>& w : windows)
        if (w) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->close();
        }
}

// Only the play screen's events are looked at, and only Tab is consumed. Returning true keeps Tab
// from the screen, so focus goes to the checked mode radio. Shift+Tab and other keys pass on.
bool MapEditor::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &window_.screen()) {
        if (e->type() == QEvent::Resize && window_.screen().scale() != scale_)
            applyScale();
        if (e->type() == QEvent::Leave && isOpen()) {
            core_.pointerLeft();
            refresh();
        }
        // Tab from the play screen reaches the editor's controls while it is open.
        if (e->type() == QEvent::KeyPress && isOpen()) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
                (core_.choices().attributeMode ? optAttribs_ : optLayers_)
                    ->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace halvora
