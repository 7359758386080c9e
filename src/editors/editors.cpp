/*
 * Owns the index picker and at most one editor dialog, opening them when editor messages call
 * showIndex and openEditor. The picker is created on first use, then kept and refilled; a pick
 * writes the chosen number into the client state and sends the requests for it. An editor's save
 * sends its request and, where a new row text comes back, updates the picker. A record that
 * arrives while an editor is open waits until that editor is destroyed, and the next one then
 * opens.
 */
#include "editors.h"
#include "data/client_state.h"
#include "frontend/beside_window.h"
#include "index_picker.h"
#include "item_editor.h"
#include "npc_editor.h"
#include "shop_editor.h"
#include "spell_editor.h"
#include <QScreen>
#include <algorithm>

namespace halvora {

Editors::Editors(ClientState& state, AppPaths paths, EditorLinks links, QObject* parent)
    : QObject(parent), state_(state), paths_(std::move(paths)), links_(std::move(links)) {}

// Either pointer is null when its window is already gone, and deleting null does nothing.
Editors::~Editors() {
    delete editor_.data();
    delete picker_.data();
}

IndexPicker* Editors::picker() const {
    return picker_.data();
}

EditorDialog* Editors::editor() const {
    return editor_.data();
}

void Editors::showIndex(const QString& okCaption, const QStringList& rows) {
    if (!picker_) {
        // Created once and parented to the game window when there is one, then reused by later
        // calls until pickerDone deletes it.
        picker_ = new IndexPicker(links_.window ? links_.window() : nullptr);
        connect(picker_, &IndexPicker::edit, this, &Editors::pickerEdit);
        connect(picker_, &IndexPicker::finishedPicking, this, &Editors::pickerDone);
        // Usable beside the game rather than over the map.
        new BesideWindow(picker_, picker_->parentWidget());
    }
    picker_->setRows(okCaption, rows);
    picker_->show();
    if (!editor_) { // never over an open editor, which keeps the input
        picker_->raise();
        picker_->activateWindow();
    }
}

// EditNumber is set before any request goes out.
void Editors::pickerEdit(int number) {
    state_.EditNumber = number;
    for (const QByteArray& request : IndexRequests(state_, number))
        links_.send(request);
}

// deleteLater empties picker_, so the next showIndex builds a fresh picker.
void Editors::pickerDone() {
    ClearIndexModes(state_);
    if (picker_)
        picker_->deleteLater();
}

void Editors::openEditor(EditorKind kind, int number) {
    if (editor_) {
        // A later arrival replaces an earlier waiting record instead of queuing behind it.
        waiting_ = {kind, number};
        return;
    }
    // The preview scale is never below 2: a screen scale of 1 gives 2 and 3 gives 3.
    const int scale = links_.screenScale ? links_.screenScale() : 1;
    const EditorSetup setup{state_, paths_, number, std::max(2, scale),
                            links_.window ? links_.window() : nullptr};
    switch (kind) {
    case EditorKind::Item:
        editor_ = new ItemEditor(setup);
        break;
    case EditorKind::Npc:
        editor_ = new NpcEditor(setup);
        break;
    case EditorKind::Shop:
        editor_ = new ShopEditor(setup);
        break;
    case EditorKind::Spell:
        editor_ = new SpellEditor(setup);
        break;
    }
    connect(editor_, &EditorDialog::save, this, [this, kind, number](const QByteArray& m) {
        links_.send(m);
        if (const auto row = IndexRowAfterSave(state_, kind, number); row && picker_)
            picker_->setRowText(number, *row);
    });
    // Queued so openNext runs after destruction has finished, when editor_ already reads null and
    // a new editor can open.
    connect(editor_, &QObject::destroyed, this, &Editors::openNext, Qt::QueuedConnection);
    editor_->present();
}

void Editors::openNext() {
    if (editor_)
        return;
    if (!waiting_) {
        // Back to the picker, for the next record.
        if (picker_ && picker_->isVisible()) {
            picker_->raise();
            picker_->activateWindow();
        }
        return;
    }
    const auto [kind, number] = *waiting_;
    waiting_.reset();
    openEditor(kind, number);
}

} // namespace halvora
