#include "play_input.h"
#include "data/fixed_text.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextEdit>
#include <algorithm>

namespace halvora {

namespace {

void Call(const std::function<void()>& hook) {
    if (hook)
        hook();
}

} // namespace

PlayInput::PlayInput(ClientState& state, const Clock& clock, SendFn send, GameWindow& window,
                     GameLoop& loop)
    : state_(state), send_(std::move(send)), window_(window),
      loop_(loop), play_{state, clock, send_}, chat_{state, send_, *this} {
    window_.setInput(this);
    loop_.setInput(this);
}

PlayInput::~PlayInput() {
    window_.setInput(nullptr);
    loop_.setInput(nullptr);
}

void PlayInput::keyDown(QKeyEvent& e) {
    // The chat box never takes the keyboard, so copying its selection is done from here.
    if (e.matches(QKeySequence::Copy) && window_.chatBox().textCursor().hasSelection()) {
        window_.chatBox().copy();
        return;
    }
    if (e.matches(QKeySequence::Paste)) {
        PasteIntoChatLine(state_, QApplication::clipboard()->text());
        state_.ControlHeld = false; // pasting is not attacking
        return;
    }
    if (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) {
        completeName(e.key() == Qt::Key_Backtab || e.modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    TrackMovementKey(play_, true, GameKeyFromQt(e.key()));
    // The key-press (character) part of the same key: Enter, Backspace, printable characters.
    for (const QChar c : e.text())
        ChatLineKey(chat_, c.unicode());
}

void PlayInput::keyUp(QKeyEvent& e) {
    TrackMovementKey(play_, false, GameKeyFromQt(e.key()));
    const bool inventoryShown = hooks_.inventoryVisible && hooks_.inventoryVisible();
    switch (FunctionKeyOnRelease(e.key(), state_, inventoryShown)) {
    case FunctionKeyAction::ToggleAdmin:
        Call(hooks_.toggleAdmin);
        break;
    case FunctionKeyAction::UseItem:
        Call(hooks_.useItem);
        break;
    case FunctionKeyAction::DropItem:
        Call(hooks_.dropItem);
        break;
    case FunctionKeyAction::ToggleAtlas:
        Call(hooks_.toggleAtlas);
        break;
    case FunctionKeyAction::None:
        break;
    }
}

void PlayInput::screenMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pixel) {
    RequestTileSearch(play_, pixel.x(), pixel.y());
}

void PlayInput::screenMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {}

void PlayInput::beginStepAndAttack() {
    BeginLocalStep(play_);
    TryMeleeAttack(play_);
}

void PlayInput::appendChat(const QString& text, int colour) {
    window_.appendChat(text, colour);
}

void PlayInput::noteChatLine(const QString& text) {
    QStringList known;
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (state_.IsPlayerSlotInUse(i))
            known << TrimBlanks(state_.GetPlayerName(i));
    chatNames_.noteLine(text, known);
}

void PlayInput::completeName(bool backwards) {
    // The players on the local player's map, in alphabetical order; the local player is no
    // one to whisper to.
    QStringList onMap;
    const int me = state_.LocalPlayer;
    for (int i = 1; i <= PlayerCapacity; ++i)
        if (i != me && state_.IsPlayerSlotInUse(i) &&
            state_.GetPlayerMap(i) == state_.GetPlayerMap(me))
            onMap << TrimBlanks(state_.GetPlayerName(i));
    // Only names the chat line can hold.
    const auto untypable = [](const QString& n) {
        return std::any_of(n.begin(), n.end(),
                           [](QChar c) { return !IsChatLineCharacter(c.unicode()); });
    };
    onMap.removeIf(untypable);
    onMap.sort(Qt::CaseInsensitive);
    QStringList seen = chatNames_.names();
    seen.removeIf(untypable);
    seen.removeIf([&](const QString& n) {
        return n.compare(TrimBlanks(state_.GetPlayerName(me)), Qt::CaseInsensitive) == 0;
    });
    state_.ChatLine =
        completion_.complete(state_.ChatLine, state_.GetPlayerAccess(me), onMap, seen, backwards);
}

int PlayInput::measuredFps() const {
    return loop_.MeasuredFps();
}

void PlayInput::showInventory() {
    Call(hooks_.showInventory);
}

void PlayInput::showTraining() {
    Call(hooks_.showTraining);
}

void PlayInput::showStatistics() {
    Call(hooks_.showStatistics);
}

} // namespace halvora
