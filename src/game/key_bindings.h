#pragma once
// The keys of the play window's actions: each action has a key and an optional second key, read
// from our own section of config.ini. Keys that type a character stay with the chat line; the
// keypad is told apart from the keys it doubles, so its arrows and digits can walk.
#include "data/game_options.h"
#include <QString>
#include <Qt>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace halvora {

enum class KeyAction {
    WalkUp,
    WalkDown,
    WalkLeft,
    WalkRight,
    Run,
    Attack,
    PickUp,
    UseItem,
    DropItem,
    AdminPanel,
    Atlas,
    Options,
    Screenshot,
    FullScreen,
    HistoryBack,
    HistoryForward,
};
inline constexpr int KeyActionCount = 16;

// One physical key. Keypad keys are named by their digit whether Num Lock is on or off.
struct BoundKey {
    int key = 0; // Qt::Key; 0 is no key
    bool keypad = false;
    bool isNone() const { return key == 0; }
    bool operator==(const BoundKey&) const = default;
};

// The key of a key event: Return and the keypad's Enter are one Enter; a keypad key is its digit.
BoundKey BoundKeyFromEvent(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt keys a bound key arrives as (a keypad digit also as its arrow or page key).
std::array<int, 2> EventKeysOf(BoundKey key);
// "Page Up", "Keypad 8", "F11"; empty for no key or a key without a name.
QString KeyName(BoundKey key);
// The key of a name as KeyName writes it (any case); none when no key has that name.
std::optional<BoundKey> KeyFromName(const QString& name);

struct KeyActionInfo {
    KeyAction action;
    std::string_view configKey; // its key in our section of config.ini
    std::string_view caption;   // as the Keys page lists it
    BoundKey defaultKey;
};
// Every action in the order the Keys page lists them.
std::span<const KeyActionInfo> KeyActionTable();
const KeyActionInfo& InfoOf(KeyAction action);

inline constexpr const char* KeysSection = "KEYS";
inline constexpr std::string_view NoKeyName = "None";

// Why a key was not bound.
enum class BindResult { Bound, BoundElsewhere, TypesCharacter, NotBindable };
struct BindOutcome {
    BindResult result = BindResult::Bound;
    KeyAction other = KeyAction::WalkUp; // the action that holds the key (BoundElsewhere)
};

class KeyBindings {
public:
    static constexpr int Slots = 2; // a key and a second key

    KeyBindings(); // the defaults

    BoundKey key(KeyAction action, int slot) const;
    // The action a key is bound to.
    std::optional<KeyAction> actionOf(BoundKey key) const;
    // The action of a key event. A keypad key bound to nothing acts as the key it doubles
    // (its arrow with Num Lock off), as it always did.
    std::optional<KeyAction> actionOfEvent(int qtKey, Qt::KeyboardModifiers modifiers) const;

    // Binds `key` to one slot of `action`. `typesCharacter`: the key event carried printable
    // text. Refused keys change nothing. Binding a key an action already has in its other slot
    // moves it.
    BindOutcome bind(KeyAction action, int slot, BoundKey key, bool typesCharacter);
    void clear(KeyAction action, int slot);
    void restoreDefaults();
    // The keypad's 8, 2, 4 and 6 (its arrows with Num Lock off) as the walking actions' second
    // keys; the first refusal, if any, is returned and the other keys are still bound.
    BindOutcome useKeypadForWalking();
    bool isDefault() const;

    // A missing or empty value is the action's default key; "None" is no key; a key another
    // action already read is dropped.
    static KeyBindings Read(const OptionReader& read);
    void write(const OptionWriter& write) const;

    bool operator==(const KeyBindings&) const = default;

private:
    std::array<std::array<BoundKey, Slots>, KeyActionCount> keys_{};
};

// The refusal or confirmation line of a bind, for the Keys page; `keyName` names the key
// pressed (KeyName, or the character it types).
QString BindOutcomeText(const BindOutcome& outcome, KeyAction action, const QString& keyName);

// Texts of the Keys page.
namespace keys_text {
inline constexpr std::string_view Bound = "%1 is now the key of \"%2\".";
inline constexpr std::string_view BoundElsewhere = "%1 is already the key of \"%2\".";
inline constexpr std::string_view TypesCharacter =
    "%1 types a character, and typed characters belong to the chat line.";
inline constexpr std::string_view NotBindable = "%1 cannot be the key of \"%2\".";
inline constexpr std::string_view UnnamedKey = "That key";
inline constexpr std::string_view PageCaption = "Keys";
inline constexpr std::string_view ActionColumn = "Action";
inline constexpr std::string_view KeyColumn = "Key";
inline constexpr std::string_view SecondKeyColumn = "Second key";
inline constexpr std::string_view Help =
    "Click a key (or press Enter on it), then press the new key.";
inline constexpr std::string_view PressKeyFor =
    "Press the key for \"%1\" (Esc leaves it as it was).";
inline constexpr std::string_view Cleared = "\"%1\" has no %2 now.";
inline constexpr std::string_view KeypadWalking = "Keypad walking";
inline constexpr std::string_view KeypadWalkingDone =
    "The keypad's 8, 2, 4 and 6 (its arrows without Num Lock) walk too.";
inline constexpr std::string_view Clear = "Clear";
inline constexpr std::string_view Defaults = "Defaults";
inline constexpr std::string_view DefaultsRestored = "Every action has its first key again.";
} // namespace keys_text

} // namespace halvora
