#include "play_input.h"
#include "data/fixed_text.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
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
    // Control is the attack key, so the chat box copies from its context menu only.
    if (e.matches(QKeySequence::Paste)) {
        PasteIntoChatLine(state_, QApplication::clipboard()->text());
        state_.ControlHeld = false; // pasting is not attacking
        return;
    }
    if (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) {
        completeName(e.key() == Qt::Key_Backtab || e.modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    const auto action = window_.keyBindings().actionOfEvent(e.key(), e.modifiers());
    if (action == KeyAction::HistoryBack || action == KeyAction::HistoryForward) {
        const auto line =
            action == KeyAction::HistoryBack ? history_.back(state_.ChatLine) : history_.forward();
        if (line)
            state_.ChatLine = *line;
        return;
    }
    TrackMovementKey(play_, true, GameKeyOf(action));
    // A keypad key with an action walks (or whatever it does) instead of typing its digit.
    if (action && BoundKeyFromEvent(e.key(), e.modifiers()).keypad)
        return;
    // Control with a key types nothing (it attacks); Control with Alt is AltGr on some systems.
    const Qt::KeyboardModifiers mods = e.modifiers();
    if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier))
        return;
    // The key-press (character) part of the same key: Enter, Backspace, printable characters.
    typeText(e.text());
}

void PlayInput::typeText(const QString& text) {
    for (const QChar c : text) {
        const QString before = state_.ChatLine;
        ChatLineKey(chat_, c.unicode());
        // Enter ran the line and emptied it: it was sent (or run as a command).
        if (c.unicode() == ChatEnterCode && state_.ChatLine.isEmpty())
            history_.add(before);
    }
}

void PlayInput::keyUp(QKeyEvent& e) {
    const auto action = window_.keyBindings().actionOfEvent(e.key(), e.modifiers());
    TrackMovementKey(play_, false, GameKeyOf(action));
    const bool inventoryShown = hooks_.inventoryVisible && hooks_.inventoryVisible();
    switch (ActionOnRelease(action, state_, inventoryShown)) {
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
