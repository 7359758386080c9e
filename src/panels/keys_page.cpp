/*
 * Shows the key bindings as a table: one row per action in KeyActionTable, its caption in column 0
 * and one column per binding slot. Clicking a cell, or pressing Enter on the table, starts a
 * capture for the current cell; the event filter then takes the next key press as the answer and
 * hands it to pressed. Every change works on a copy of game_.keyBindings(), and apply stores the
 * copy, rewrites the key columns and sets the note line. Refusals and prompts only change the
 * note.
 */
#include "keys_page.h"
#include "game/game_session.h"
#include "panel_widgets.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace halvora {

namespace {

constexpr int KeyColumns = KeyBindings::Slots; // after the action's caption
constexpr int KeyCellPadding = 24;
constexpr int KeyRowsShown = 6;

const char* const KeysStyle = R"(
QTableWidget#tblKeys { background: #0b0a08; color: #f0e6cc; border: 1px solid #6b5d43;
    gridline-color: #2e2920; selection-background-color: #7a5531; selection-color: #ffffff; }
QTableWidget#tblKeys:focus { border-color: #f0c860; }
QTableWidget#tblKeys QHeaderView::section { background: #2a251c; color: #c9b98f;
    border: none; border-bottom: 1px solid #6b5d43; padding: 3px 6px; }
)";

// The name a refusal line gives a key: its own, or the character it types.
QString PressedName(const QKeyEvent& e, BoundKey key) {
    // A key with a name of its own is shown by it; otherwise a printable character is shown in
    // quotes, and anything else as the platform's native key text.
    if (const QString name = KeyName(key); !name.isEmpty())
        return name;
    const QString text = e.text();
    if (!text.isEmpty() && text.front().isPrint())
        return QLatin1Char('"') + text + QLatin1Char('"');
    return QKeySequence(e.key()).toString(QKeySequence::NativeText);
}

// The same printable test as PressedName, passed to bind as a separate flag.
bool TypesCharacter(const QKeyEvent& e) {
    const QString text = e.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

KeysPage::KeysPage(GameSession& game, QWidget* parent) : QWidget(parent), game_(game) {
    setObjectName(QStringLiteral("pageKeys"));
    setStyleSheet(QString::fromLatin1(KeysStyle));

    table_ = new QTableWidget(static_cast<int>(KeyActionTable().size()), 1 + KeyColumns, this);
    table_->setObjectName(QStringLiteral("tblKeys"));
    table_->setHorizontalHeaderLabels({Caption(keys_text::ActionColumn),
                                       Caption(keys_text::KeyColumn),
                                       Caption(keys_text::SecondKeyColumn)});
    table_->verticalHeader()->hide();
    // Cells are never edited; their texts change only through refresh.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells are selected so the current column tells which binding slot is meant.
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setShowGrid(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    for (int row = 0; row < table_->rowCount(); ++row) {
        auto* caption = new QTableWidgetItem(Caption(KeyActionTable()[std::size_t(row)].caption));
        table_->setItem(row, 0, caption);
        // Every key cell gets an empty item now, so refresh can set its text without checking for
        // a missing item.
        for (int c = 1; c <= KeyColumns; ++c)
            table_->setItem(row, c, new QTableWidgetItem);
    }
    // Wide enough for every caption and key name, so nothing is cut short.
    const QFontMetrics fm = table_->fontMetrics();
    int captionWidth = fm.horizontalAdvance(Caption(keys_text::ActionColumn));
    for (const KeyActionInfo& info : KeyActionTable())
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(Caption(info.caption)));
    // Each key column fits the wider of the second-key header and the text "Page Down", plus
    // padding.
    const int keyWidth = std::max(fm.horizontalAdvance(Caption(keys_text::SecondKeyColumn)),
                                  fm.horizontalAdvance(QStringLiteral("Page Down"))) +
                         KeyCellPadding;
    table_->setColumnWidth(0, captionWidth + KeyCellPadding);
    for (int c = 1; c <= KeyColumns; ++c)
        table_->setColumnWidth(c, keyWidth);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * table_->frameWidth();
    const int scrollBar = table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The minimum width covers all columns, both frame edges and a vertical scroll bar, so the
    // horizontal scroll bar can stay off.
    table_->setMinimumWidth(captionWidth + KeyCellPadding + KeyColumns * keyWidth + frame +
                            scrollBar);
    // As many rows as a small window holds; the rest scroll.
    table_->setMinimumHeight(KeyRowsShown * table_->verticalHeader()->defaultSectionSize() +
                             table_->horizontalHeader()->sizeHint().height() + frame);
    // The filter sees key events on the table before the table handles them itself.
    table_->installEventFilter(this);
    connect(table_, &QTableWidget::cellClicked, this, [this](int, int) {
        // current() maps the caption column to the first slot, so a click on an action's caption
        // captures its first key.
        const auto [action, slot] = current();
        capture(action, slot);
    });

    note_ = PanelLabel(this, "lblKeysNote", Caption(keys_text::Help), "caption");
    note_->setWordWrap(true);

    auto* keypad = DialogButton(this, "cmdKeypadWalking", Caption(keys_text::KeypadWalking));
    auto* clear = DialogButton(this, "cmdClearKey", Caption(keys_text::Clear));
    auto* defaults = DialogButton(this, "cmdKeyDefaults", Caption(keys_text::Defaults));
    connect(keypad, &QPushButton::clicked, this, [this] {
        KeyBindings keys = game_.keyBindings();
        // The copy is stored whatever the outcome; the note gives success or the refusal,
        // described as binding WalkUp to keypad 8.
        const BindOutcome o = keys.useKeypadForWalking();
        apply(keys, o.result == BindResult::Bound
                        ? Caption(keys_text::KeypadWalkingDone)
                        : BindOutcomeText(o, KeyAction::WalkUp, KeyName({Qt::Key_8, true})));
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        const auto [action, slot] = current();
        KeyBindings keys = game_.keyBindings();
        keys.clear(action, slot);
        // The note names the action and which column was cleared, in lower case.
        apply(keys, Caption(keys_text::Cleared)
                        .arg(Caption(InfoOf(action).caption),
                             Caption(slot == 0 ? keys_text::KeyColumn : keys_text::SecondKeyColumn)
                                 .toLower()));
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        KeyBindings keys = game_.keyBindings();
        keys.restoreDefaults();
        apply(keys, Caption(keys_text::DefaultsRestored));
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(keypad);
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(defaults);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 8, 0, 0);
    v->addWidget(table_, 1);
    v->addWidget(note_);
    v->addLayout(buttons);

    // Starts on the first key cell rather than on the caption.
    table_->setCurrentCell(0, 1);
    refresh();
}

void KeysPage::refresh() {
    const KeyBindings& keys = game_.keyBindings();
    for (int row = 0; row < table_->rowCount(); ++row) {
        const KeyAction action = KeyActionTable()[std::size_t(row)].action;
        for (int slot = 0; slot < KeyColumns; ++slot)
            table_->item(row, 1 + slot)->setText(KeyName(keys.key(action, slot)));
    }
}

std::pair<KeyAction, int> KeysPage::current() const {
    // With no current row, row 0 is used; the column is clamped to 0..KeyColumns - 1 after
    // dropping the caption column.
    const int row = std::max(table_->currentRow(), 0);
    const int slot = std::clamp(table_->currentColumn() - 1, 0, KeyColumns - 1);
    return {KeyActionTable()[std::size_t(row)].action, slot};
}

void KeysPage::capture(KeyAction action, int slot) {
    capture_ = {action, slot};
    // The row of the action, in the table's row order, so the cell being captured is shown as
    // current.
    const auto row = static_cast<int>(
        std::find_if(KeyActionTable().begin(), KeyActionTable().end(),
                     [action](const KeyActionInfo& i) { return i.action == action; }) -
        KeyActionTable().begin());
    table_->setCurrentCell(row, 1 + slot);
    // Focus goes to the table so the next key press passes through the event filter.
    table_->setFocus();
    say(Caption(keys_text::PressKeyFor).arg(Caption(InfoOf(action).caption)));
}

QString KeysPage::note() const {
    return note_->text();
}

void KeysPage::say(const QString& line) {
    note_->setText(line);
}

void KeysPage::apply(const KeyBindings& keys, const QString& line) {
    game_.setKeyBindings(keys);
    refresh();
    say(line);
}

bool KeysPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != table_)
        return QWidget::eventFilter(watched, event);
    // While waiting, every key is the answer: no shortcut, no Tab, no default button.
    if (capture_ && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto& e = static_cast<QKeyEvent&>(*event);
    if (capture_) {
        // Auto-repeats are swallowed, so a held key does not answer twice; the first real press
        // ends the capture.
        if (!e.isAutoRepeat())
            pressed(e);
        return true;
    }
    // Enter on the table starts a capture for the current cell instead of reaching a default
    // button.
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
        const auto [action, slot] = current();
        capture(action, slot);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KeysPage::pressed(const QKeyEvent& e) {
    const auto [action, slot] = *capture_;
    // Capture ends before the key is handled, so every outcome, Escape included, leaves capture
    // mode.
    capture_.reset();
    // Escape cancels: the bindings stay as they were and the help line returns.
    if (e.key() == Qt::Key_Escape) {
        say(Caption(keys_text::Help));
        return;
    }
    const BoundKey key = BoundKeyFromEvent(e.key(), e.modifiers());
    KeyBindings keys = game_.keyBindings();
    // Binding works on a copy; only a Bound outcome is stored, and a refusal leaves the game's
    // bindings untouched and only sets the note.
    const BindOutcome o = keys.bind(action, slot, key, TypesCharacter(e));
    const QString line = BindOutcomeText(o, action, PressedName(e, key));
    if (o.result == BindResult::Bound)
        apply(keys, line);
    else
        say(line);
}

} // namespace halvora
