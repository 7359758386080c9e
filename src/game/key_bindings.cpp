/*
 * Maps play-window actions to up to two physical keys each, converts Qt key events to and from
 * those keys, and reads and writes the bindings as key names in one options section. Key events
 * pass through BoundKeyFromEvent, which folds Return with keypad Enter and keypad navigation keys
 * into their digits, before actionOf looks them up. KeyName and KeyFromName give the text form
 * used by Read, write and the Keys page. Read assigns keys only through bind, which refuses
 * unnamed keys, keeps Enter for picking up, and refuses a key another action holds.
 */
#include "key_bindings.h"
#include "data/latin1.h"
#include <QStringList>

namespace halvora {

namespace {

constexpr BoundKey Plain(int key) {
    return BoundKey{key, false};
}

// clang-format off
constexpr KeyActionInfo Actions[KeyActionCount] = {
    {KeyAction::WalkUp,         "WALK_UP",         "Walk up",              Plain(Qt::Key_Up)},
    {KeyAction::WalkDown,       "WALK_DOWN",       "Walk down",            Plain(Qt::Key_Down)},
    {KeyAction::WalkLeft,       "WALK_LEFT",       "Walk left",            Plain(Qt::Key_Left)},
    {KeyAction::WalkRight,      "WALK_RIGHT",      "Walk right",           Plain(Qt::Key_Right)},
    {KeyAction::Run,            "RUN",             "Run",                  Plain(Qt::Key_Shift)},
    {KeyAction::Attack,         "ATTACK",          "Attack",               Plain(Qt::Key_Control)},
    {KeyAction::PickUp,         "PICK_UP",         "Pick up",              Plain(Qt::Key_Return)},
    {KeyAction::UseItem,        "USE_ITEM",        "Use item",             Plain(Qt::Key_F3)},
    {KeyAction::DropItem,       "DROP_ITEM",       "Drop item",            Plain(Qt::Key_F5)},
    {KeyAction::AdminPanel,     "ADMIN_PANEL",     "Admin panel",          Plain(Qt::Key_F1)},
    {KeyAction::Atlas,          "ATLAS",           "Atlas",                Plain(Qt::Key_F9)},
    {KeyAction::Options,        "OPTIONS",         "Options",              Plain(Qt::Key_F10)},
    {KeyAction::Screenshot,     "SCREENSHOT",      "Screenshot",           Plain(Qt::Key_F12)},
    {KeyAction::FullScreen,     "FULL_SCREEN",     "Full screen",          Plain(Qt::Key_F11)},
    {KeyAction::HistoryBack,    "HISTORY_BACK",    "Chat history back",    Plain(Qt::Key_PageUp)},
    {KeyAction::HistoryForward, "HISTORY_FORWARD", "Chat history forward", Plain(Qt::Key_PageDown)},
};
// clang-format on

// Keys other than the function keys and the keypad that can be bound: none types a character.
struct NamedKey {
    int key;
    std::string_view name;
};
// Only keys listed here or function keys get a plain name; KeyName returns empty for any other
// plain key, which Admissible then refuses.
constexpr NamedKey NamedKeys[] = {
    {Qt::Key_Up, "Up"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_PageUp, "Page Up"},
    {Qt::Key_PageDown, "Page Down"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Shift, "Shift"},
    {Qt::Key_Control, "Control"},
    {Qt::Key_Alt, "Alt"},
    {Qt::Key_Return, "Enter"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Print, "Print"},
    {Qt::Key_ScrollLock, "Scroll Lock"},
    {Qt::Key_Menu, "Menu"},
};
// Qt::Key_F1 + 10 is named "F11".
constexpr int FunctionKeys = 24; // F1..F24

// The keypad's navigation keys (Num Lock off) and the digit each shares its key with.
struct KeypadPair {
    int navigation;
    int digit;
};
// Used in both directions by BoundKeyFromEvent and EventKeysOf; Key_Clear pairs with 5 and Delete
// with the period.
constexpr KeypadPair KeypadPairs[] = {
    {Qt::Key_Insert, Qt::Key_0},   {Qt::Key_End, Qt::Key_1},         {Qt::Key_Down, Qt::Key_2},
    {Qt::Key_PageDown, Qt::Key_3}, {Qt::Key_Left, Qt::Key_4},        {Qt::Key_Clear, Qt::Key_5},
    {Qt::Key_Right, Qt::Key_6},    {Qt::Key_Home, Qt::Key_7},        {Qt::Key_Up, Qt::Key_8},
    {Qt::Key_PageUp, Qt::Key_9},   {Qt::Key_Delete, Qt::Key_Period},
};

bool IsKeypadDigit(int key) {
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period;
}

constexpr std::array<KeyAction, 4> WalkActions = {KeyAction::WalkUp, KeyAction::WalkDown,
                                                  KeyAction::WalkLeft, KeyAction::WalkRight};
// Paired by index with WalkActions: up gets 8, down 2, left 4, right 6.
constexpr std::array<int, 4> KeypadWalkDigits = {Qt::Key_8, Qt::Key_2, Qt::Key_4, Qt::Key_6};

// Enum values index both Actions and keys_, so the rows of Actions must stay in the declaration
// order of KeyAction.
std::size_t IndexOf(KeyAction a) {
    return static_cast<std::size_t>(a);
}

// Whether `key` may be bound to `action` at all.
BindResult Admissible(KeyAction action, BoundKey key, bool typesCharacter) {
    // Checks run in order: no key, then an unnamed key, reported as typing a character only when
    // the event carried text, then Enter for any action but picking up.
    if (key.isNone())
        return BindResult::NotBindable;
    if (KeyName(key).isEmpty())
        return typesCharacter ? BindResult::TypesCharacter : BindResult::NotBindable;
    // Enter always ends the chat line; picking up is the one action that can share it.
    if (key == Plain(Qt::Key_Return) && action != KeyAction::PickUp)
        return BindResult::NotBindable;
    return BindResult::Bound;
}

} // namespace

// Worked: Qt::Key_Up with KeypadModifier (Num Lock off) and Qt::Key_8 with it (Num Lock on) both
// give {Key_8, keypad}; Key_Up without it stays plain Up, and either Enter becomes plain Return.
BoundKey BoundKeyFromEvent(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey == Qt::Key_Enter || qtKey == Qt::Key_Return)
        return Plain(Qt::Key_Return);
    if (!modifiers.testFlag(Qt::KeypadModifier))
        return Plain(qtKey);
    for (const KeypadPair& p : KeypadPairs)
        if (p.navigation == qtKey)
            return BoundKey{p.digit, true};
    return BoundKey{qtKey, true};
}

// The inverse of BoundKeyFromEvent: {Key_8, keypad} arrives as Key_8 or Key_Up, Return as Return
// or Enter, and any other key as itself with 0 in the second place.
std::array<int, 2> EventKeysOf(BoundKey key) {
    if (key == Plain(Qt::Key_Return))
        return {Qt::Key_Return, Qt::Key_Enter};
    if (key.keypad)
        for (const KeypadPair& p : KeypadPairs)
            if (p.digit == key.key)
                return {key.key, p.navigation};
    return {key.key, 0};
}

QString KeyName(BoundKey key) {
    // A keypad key outside the digits and the period has no name and so cannot be bound.
    if (key.keypad) {
        if (!IsKeypadDigit(key.key))
            return {};
        return QStringLiteral("Keypad ") + QChar(key.key); // the digit's key is its character
    }
    if (key.key >= Qt::Key_F1 && key.key < Qt::Key_F1 + FunctionKeys)
        return QStringLiteral("F%1").arg(key.key - Qt::Key_F1 + 1);
    for (const NamedKey& k : NamedKeys)
        if (k.key == key.key)
            return Latin1(k.name);
    return {};
}

std::optional<BoundKey> KeyFromName(const QString& name) {
    // simplified() trims and collapses inner whitespace, so " page   up " matches "Page Up" once
    // case is ignored.
    const QString n = name.simplified();
    if (n.isEmpty())
        return std::nullopt;
    const auto same = [&n](const QString& other) {
        return other.compare(n, Qt::CaseInsensitive) == 0;
    };
    // Keypad names are tried first, then function keys, then the named keys; the first match wins.
    for (const KeypadPair& p : KeypadPairs)
        if (same(KeyName(BoundKey{p.digit, true})))
            return BoundKey{p.digit, true};
    for (int f = 0; f < FunctionKeys; ++f)
        if (same(KeyName(Plain(Qt::Key_F1 + f))))
            return Plain(Qt::Key_F1 + f);
    for (const NamedKey& k : NamedKeys)
        if (same(Latin1(k.name)))
            return Plain(k.key);
    return std::nullopt;
}

std::span<const KeyActionInfo> KeyActionTable() {
    return Actions;
}

const KeyActionInfo& InfoOf(KeyAction action) {
    return Actions[IndexOf(action)];
}

KeyBindings::KeyBindings() {
    restoreDefaults();
}

BoundKey KeyBindings::key(KeyAction action, int slot) const {
    if (slot < 0 || slot >= Slots)
        return {};
    return keys_[IndexOf(action)][static_cast<std::size_t>(slot)];
}

std::optional<KeyAction> KeyBindings::actionOf(BoundKey key) const {
    if (key.isNone())
        return std::nullopt;
    for (const KeyActionInfo& info : Actions)
        for (const BoundKey& k : keys_[IndexOf(info.action)])
            if (k == key)
                return info.action;
    return std::nullopt;
}

std::optional<KeyAction> KeyBindings::actionOfEvent(int qtKey,
                                                    Qt::KeyboardModifiers modifiers) const {
    const BoundKey key = BoundKeyFromEvent(qtKey, modifiers);
    if (const auto action = actionOf(key))
        return action;
    // A keypad key bound to nothing is retried with the modifier removed: keypad Up with Num Lock
    // off becomes plain Up, which is WalkUp under the defaults.
    if (key.keypad)
        return actionOf(BoundKeyFromEvent(qtKey, modifiers & ~Qt::KeypadModifier));
    return std::nullopt;
}

// Refusals return before any slot changes. A key the action already holds is cleared from its old
// slot, so with Up in slot 0 of WalkUp, binding Up to slot 1 leaves slot 0 empty; the target
// slot's previous key is overwritten.
BindOutcome KeyBindings::bind(KeyAction action, int slot, BoundKey key, bool typesCharacter) {
    if (slot < 0 || slot >= Slots)
        return {BindResult::NotBindable};
    if (const BindResult r = Admissible(action, key, typesCharacter); r != BindResult::Bound)
        return {r};
    if (const auto holder = actionOf(key); holder && *holder != action)
        return {BindResult::BoundElsewhere, *holder};
    for (BoundKey& k : keys_[IndexOf(action)])
        if (k == key)
            k = {}; // moves from the other slot
    keys_[IndexOf(action)][static_cast<std::size_t>(slot)] = key;
    return {};
}

void KeyBindings::clear(KeyAction action, int slot) {
    if (slot >= 0 && slot < Slots)
        keys_[IndexOf(action)][static_cast<std::size_t>(slot)] = {};
}

void KeyBindings::restoreDefaults() {
    // Each action gets its table default in the first slot and an empty second slot.
    for (const KeyActionInfo& info : Actions)
        keys_[IndexOf(info.action)] = {info.defaultKey, BoundKey{}};
}

BindOutcome KeyBindings::useKeypadForWalking() {
    // Starts as Bound and keeps only the first refusal; every bind is tried regardless.
    BindOutcome first;
    for (std::size_t i = 0; i < WalkActions.size(); ++i) {
        const BindOutcome o = bind(WalkActions[i], 1, BoundKey{KeypadWalkDigits[i], true}, false);
        if (o.result != BindResult::Bound && first.result == BindResult::Bound)
            first = o;
    }
    return first;
}

bool KeyBindings::isDefault() const {
    return *this == KeyBindings();
}

KeyBindings KeyBindings::Read(const OptionReader& read) {
    KeyBindings b;
    if (!read)
        return b;
    const QString section = QString::fromLatin1(KeysSection);
    for (auto& keys : b.keys_)
        keys = {};
    // First what the file says, in table order; then the defaults of the actions it leaves out,
    // where their keys are still free.
    std::array<bool, KeyActionCount> given{};
    for (const KeyActionInfo& info : Actions) {
        const QString value = read(section, Latin1(info.configKey)).trimmed();
        // An empty or missing value leaves the action ungiven, to receive its default later;
        // "None", in any case, marks it given with no key.
        if (value.isEmpty())
            continue;
        given[IndexOf(info.action)] = true;
        if (value.compare(Latin1(NoKeyName), Qt::CaseInsensitive) == 0)
            continue;
        int slot = 0;
        for (const QString& part : value.split(QLatin1Char(','))) {
            // Only successfully bound names advance the slot, so unknown names, refused keys and
            // keys already read for another action are skipped, and reading stops once both slots
            // are filled.
            if (slot == Slots)
                break;
            const auto key = KeyFromName(part);
            if (key && b.bind(info.action, slot, *key, false).result == BindResult::Bound)
                ++slot;
        }
    }
    // Worked: with ATTACK = "Up" and no WALK_UP value, Attack takes Up in the first pass, so the
    // default bind for WalkUp is refused as BoundElsewhere and WalkUp ends with no key.
    for (const KeyActionInfo& info : Actions)
        if (!given[IndexOf(info.action)])
            b.bind(info.action, 0, info.defaultKey, false);
    return b;
}

void KeyBindings::write(const OptionWriter& write) const {
    if (!write)
        return;
    const QString section = QString::fromLatin1(KeysSection);
    // An action with both slots empty is written as "None", which Read turns back into no key
    // instead of the default.
    for (const KeyActionInfo& info : Actions) {
        QStringList names;
        for (const BoundKey& k : keys_[IndexOf(info.action)])
            if (!k.isNone())
                names << KeyName(k);
        write(section, Latin1(info.configKey),
              names.isEmpty() ? Latin1(NoKeyName) : names.join(QStringLiteral(", ")));
    }
}

QString BindOutcomeText(const BindOutcome& outcome, KeyAction action, const QString& keyName) {
    // An empty keyName is shown as the UnnamedKey text; BoundElsewhere names the holding action
    // from outcome.other, and the other results name `action`.
    const QString name = keyName.isEmpty() ? Latin1(keys_text::UnnamedKey) : keyName;
    switch (outcome.result) {
    case BindResult::Bound:
        return Latin1(keys_text::Bound).arg(name, Latin1(InfoOf(action).caption));
    case BindResult::BoundElsewhere:
        return Latin1(keys_text::BoundElsewhere).arg(name, Latin1(InfoOf(outcome.other).caption));
    case BindResult::TypesCharacter:
        return Latin1(keys_text::TypesCharacter).arg(name);
    case BindResult::NotBindable:
        return Latin1(keys_text::NotBindable).arg(name, Latin1(InfoOf(action).caption));
    }
    return {};
}

} // namespace halvora
