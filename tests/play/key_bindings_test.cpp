// The keys of the play window's actions: binding, refusals, defaults and config.ini.
#include "game/input.h"
#include "game/key_bindings.h"
#include "support/ini_map.h"
#include <gtest/gtest.h>

using namespace halvora;

namespace {

using Ini = halvora::testing::IniMap;

// Shorthand for a bound key; keypad marks a key pressed on the number pad.
constexpr BoundKey Key(int k, bool keypad = false) {
    return BoundKey{k, keypad};
}

} // namespace

// Reading an empty ini leaves the defaults; each action's first key is checked, and Return and
// Enter both pick up.
TEST(KeyBindings, WithoutOurSectionEveryActionHasItsFirstKey) {
    Ini ini;
    const KeyBindings keys = KeyBindings::Read(ini.reader());
    EXPECT_TRUE(keys.isDefault());
    struct Case {
        int qtKey;
        KeyAction action;
    };
    for (const Case& c : {Case{Qt::Key_Up, KeyAction::WalkUp},
                          {Qt::Key_Down, KeyAction::WalkDown},
                          {Qt::Key_Left, KeyAction::WalkLeft},
                          {Qt::Key_Right, KeyAction::WalkRight},
                          {Qt::Key_Shift, KeyAction::Run},
                          {Qt::Key_Control, KeyAction::Attack},
                          {Qt::Key_Return, KeyAction::PickUp},
                          {Qt::Key_Enter, KeyAction::PickUp},
                          {Qt::Key_F3, KeyAction::UseItem},
                          {Qt::Key_F5, KeyAction::DropItem},
                          {Qt::Key_F1, KeyAction::AdminPanel},
                          {Qt::Key_F9, KeyAction::Atlas},
                          {Qt::Key_F10, KeyAction::Options},
                          {Qt::Key_F12, KeyAction::Screenshot},
                          {Qt::Key_F11, KeyAction::FullScreen},
                          {Qt::Key_PageUp, KeyAction::HistoryBack},
                          {Qt::Key_PageDown, KeyAction::HistoryForward}})
        EXPECT_EQ(keys.actionOfEvent(c.qtKey, Qt::NoModifier), c.action) << c.qtKey;
    // A letter has no default action.
    EXPECT_EQ(keys.actionOfEvent(Qt::Key_A, Qt::NoModifier), std::nullopt);
    // The keypad's arrows (Num Lock off) walk as the arrows do; its digits type.
    EXPECT_EQ(keys.actionOfEvent(Qt::Key_Up, Qt::KeypadModifier), KeyAction::WalkUp);
    EXPECT_EQ(keys.actionOfEvent(Qt::Key_8, Qt::KeypadModifier), std::nullopt);
    // Modifiers held with a key change nothing: Shift and an arrow run.
    EXPECT_EQ(keys.actionOfEvent(Qt::Key_Left, Qt::ShiftModifier), KeyAction::WalkLeft);
    // The section is written only once something is changed.
    EXPECT_TRUE(ini.values.isEmpty());
}

// Each case starts from fresh defaults and binds one key to one slot; typesCharacter says whether
// the key would type into the chat line.
TEST(KeyBindings, BindingTable) {
    struct Case {
        const char* what;
        KeyAction action;
        int slot;
        BoundKey key;
        bool typesCharacter;
        BindResult result;
        KeyAction holder; // for BoundElsewhere
    };
    using enum KeyAction;
    // Tab, and Enter for an action other than picking up, cannot be bound; a key that types is
    // refused, except a keypad digit, which is bound while the keypad plus is not. A key held by
    // another action, even another walk, is refused and names its holder, and rebinding a slot's
    // own key succeeds.
    const Case cases[] = {
        {"a free key", Attack, 0, Key(Qt::Key_Insert), false, BindResult::Bound, Attack},
        {"a second key", WalkUp, 1, Key(Qt::Key_Home), false, BindResult::Bound, WalkUp},
        {"a key bound elsewhere", Attack, 0, Key(Qt::Key_PageUp), false, BindResult::BoundElsewhere,
         HistoryBack},
        {"an arrow of another walk", WalkUp, 1, Key(Qt::Key_Down), false,
         BindResult::BoundElsewhere, WalkDown},
        {"a character key", Attack, 0, Key(Qt::Key_A), true, BindResult::TypesCharacter, Attack},
        {"a digit", Run, 1, Key(Qt::Key_5), true, BindResult::TypesCharacter, Run},
        {"the keypad's plus", Run, 1, Key(Qt::Key_Plus, true), true, BindResult::TypesCharacter,
         Run},
        {"Tab", Attack, 0, Key(Qt::Key_Tab), false, BindResult::NotBindable, Attack},
        {"Enter for another action", Attack, 0, Key(Qt::Key_Return), false, BindResult::NotBindable,
         Attack},
        {"a keypad digit", WalkUp, 1, Key(Qt::Key_8, true), true, BindResult::Bound, WalkUp},
        {"its own key again", WalkUp, 0, Key(Qt::Key_Up), false, BindResult::Bound, WalkUp},
    };
    for (const Case& c : cases) {
        KeyBindings keys;
        const KeyBindings before = keys;
        // On BoundElsewhere the outcome's other field names the action that holds the key.
        const BindOutcome o = keys.bind(c.action, c.slot, c.key, c.typesCharacter);
        EXPECT_EQ(o.result, c.result) << c.what;
        if (o.result == BindResult::Bound) {
            EXPECT_EQ(keys.key(c.action, c.slot), c.key) << c.what;
            EXPECT_EQ(keys.actionOf(c.key), c.action) << c.what;
        } else {
            // Every refusal must leave the bindings equal to the copy made before the call.
            EXPECT_EQ(keys, before) << c.what << ": a refusal changes nothing";
        }
        if (o.result == BindResult::BoundElsewhere) {
            EXPECT_EQ(o.other, c.holder) << c.what;
        }
    }
}

TEST(KeyBindings, RefusalLinesNameTheKeyAndTheAction) {
    KeyBindings keys;
    const BindOutcome taken = keys.bind(KeyAction::Attack, 0, Key(Qt::Key_PageUp), false);
    // The third argument is shown as the key's name, and the action appears by its display title,
    // so HistoryBack reads "Chat history back".
    EXPECT_EQ(BindOutcomeText(taken, KeyAction::Attack, KeyName(Key(Qt::Key_PageUp))),
              QStringLiteral("Page Up is already the key of \"Chat history back\"."));
    const BindOutcome typed = keys.bind(KeyAction::Attack, 0, Key(Qt::Key_A), true);
    EXPECT_EQ(BindOutcomeText(typed, KeyAction::Attack, QStringLiteral("\"a\"")),
              QStringLiteral("\"a\" types a character, and typed characters belong to the chat "
                             "line."));
    const BindOutcome bound = keys.bind(KeyAction::Attack, 0, Key(Qt::Key_Insert), false);
    EXPECT_EQ(BindOutcomeText(bound, KeyAction::Attack, QStringLiteral("Insert")),
              QStringLiteral("Insert is now the key of \"Attack\"."));
}

// Control is Attack's default first key; binding it to slot 1 moves it there and leaves slot 0
// empty instead of refusing it.
TEST(KeyBindings, AKeyMovesBetweenTheSlotsOfOneAction) {
    KeyBindings keys;
    ASSERT_EQ(keys.bind(KeyAction::Attack, 1, Key(Qt::Key_Control), false).result,
              BindResult::Bound);
    EXPECT_TRUE(keys.key(KeyAction::Attack, 0).isNone());
    EXPECT_EQ(keys.key(KeyAction::Attack, 1), Key(Qt::Key_Control));
}

TEST(KeyBindings, DefaultsRestoreTheFirstKeys) {
    KeyBindings keys;
    keys.bind(KeyAction::Attack, 0, Key(Qt::Key_Insert), false);
    keys.clear(KeyAction::WalkUp, 0);
    keys.useKeypadForWalking();
    // Any change at all clears isDefault.
    EXPECT_FALSE(keys.isDefault());
    // restoreDefaults undoes a rebinding, a cleared slot and keypad walking alike, giving bindings
    // equal to a new object.
    keys.restoreDefaults();
    EXPECT_TRUE(keys.isDefault());
    EXPECT_EQ(keys, KeyBindings());
}

// Keypad walking fills slot 1 of each walk, so under KeypadModifier both the digit (Num Lock on)
// and the arrow (off) walk.
TEST(KeyBindings, TheKeypadWalksWithNumLockOnOrOff) {
    KeyBindings keys;
    EXPECT_EQ(keys.useKeypadForWalking().result, BindResult::Bound);
    struct Case {
        int qtKey;
        KeyAction action;
    };
    for (const Case& c : {Case{Qt::Key_8, KeyAction::WalkUp},
                          {Qt::Key_Up, KeyAction::WalkUp},
                          {Qt::Key_2, KeyAction::WalkDown},
                          {Qt::Key_Down, KeyAction::WalkDown},
                          {Qt::Key_4, KeyAction::WalkLeft},
                          {Qt::Key_Left, KeyAction::WalkLeft},
                          {Qt::Key_6, KeyAction::WalkRight},
                          {Qt::Key_Right, KeyAction::WalkRight}})
        EXPECT_EQ(keys.actionOfEvent(c.qtKey, Qt::KeypadModifier), c.action) << c.qtKey;
    // The main row's digits still type.
    EXPECT_EQ(keys.actionOfEvent(Qt::Key_8, Qt::NoModifier), std::nullopt);
    // A keypad key bound elsewhere is refused and named; the others are still bound.
    KeyBindings taken;
    // Attack takes keypad 2 first, so walking down cannot; the call reports Attack, yet still
    // binds keypad 8 to walk up and leaves walk down's slot 1 empty.
    taken.bind(KeyAction::Attack, 1, Key(Qt::Key_2, true), false);
    const BindOutcome o = taken.useKeypadForWalking();
    EXPECT_EQ(o.result, BindResult::BoundElsewhere);
    EXPECT_EQ(o.other, KeyAction::Attack);
    EXPECT_EQ(taken.key(KeyAction::WalkUp, 1), Key(Qt::Key_8, true));
    EXPECT_TRUE(taken.key(KeyAction::WalkDown, 1).isNone());
}

// Written as one name per action, "None" for an empty slot and both keys joined by ", "; untouched
// defaults such as HISTORY_BACK are written too, and reading the section back gives equal
// bindings.
TEST(KeyBindings, KeptInOurSectionAndReadBack) {
    Ini ini;
    KeyBindings keys;
    keys.bind(KeyAction::Attack, 0, Key(Qt::Key_Insert), false);
    keys.clear(KeyAction::Atlas, 0);
    keys.useKeypadForWalking();
    keys.write(ini.writer());
    EXPECT_EQ(ini.values.value(QStringLiteral("KEYS/ATTACK")), QStringLiteral("Insert"));
    EXPECT_EQ(ini.values.value(QStringLiteral("KEYS/ATLAS")), QStringLiteral("None"));
    EXPECT_EQ(ini.values.value(QStringLiteral("KEYS/WALK_UP")), QStringLiteral("Up, Keypad 8"));
    EXPECT_EQ(ini.values.value(QStringLiteral("KEYS/HISTORY_BACK")), QStringLiteral("Page Up"));
    EXPECT_EQ(KeyBindings::Read(ini.reader()), keys);
}

TEST(KeyBindings, AHandEditedSectionIsReadSafely) {
    Ini ini;
    // Names are read ignoring case and surrounding spaces.
    ini.values[QStringLiteral("KEYS/ATTACK")] = QStringLiteral("  page up ");
    ini.values[QStringLiteral("KEYS/RUN")] = QStringLiteral("Nonsense, F7, F8, F2");
    ini.values[QStringLiteral("KEYS/PICK_UP")] = QStringLiteral("a");
    ini.values[QStringLiteral("KEYS/DROP_ITEM")] = QStringLiteral("Enter");
    ini.values[QStringLiteral("KEYS/USE_ITEM")] = QStringLiteral("Page Up");
    const KeyBindings keys = KeyBindings::Read(ini.reader());
    EXPECT_EQ(keys.key(KeyAction::Attack, 0), Key(Qt::Key_PageUp));
    // Page Up went to Attack, so Use item (later) loses it, and the history's default key too.
    EXPECT_TRUE(keys.key(KeyAction::UseItem, 0).isNone());
    EXPECT_TRUE(keys.key(KeyAction::HistoryBack, 0).isNone());
    // Unknown names are skipped, and an action has two keys at most.
    EXPECT_EQ(keys.key(KeyAction::Run, 0), Key(Qt::Key_F7));
    EXPECT_EQ(keys.key(KeyAction::Run, 1), Key(Qt::Key_F8));
    // A character key and Enter for another action are never read in.
    EXPECT_TRUE(keys.key(KeyAction::PickUp, 0).isNone());
    // Enter is refused for dropping, since in the binding table only another action's use of Enter
    // is not bindable.
    EXPECT_TRUE(keys.key(KeyAction::DropItem, 0).isNone());
}

TEST(KeyBindings, NamesRoundTrip) {
    for (const KeyActionInfo& info : KeyActionTable()) {
        // Each default key has a name, and it is read back even in upper case.
        const QString name = KeyName(info.defaultKey);
        ASSERT_FALSE(name.isEmpty()) << info.configKey;
        EXPECT_EQ(KeyFromName(name.toUpper()), info.defaultKey) << info.configKey;
    }
    // Keypad digits have names of their own, so they round trip as keypad keys.
    for (int d = Qt::Key_0; d <= Qt::Key_9; ++d)
        EXPECT_EQ(KeyFromName(KeyName(Key(d, true))), Key(d, true));
    EXPECT_EQ(KeyName(Key(Qt::Key_F11)), QStringLiteral("F11"));
    // Function keys are named up to F24; F25 and an empty name give no key.
    EXPECT_EQ(KeyFromName(QStringLiteral("F24")), Key(Qt::Key_F24));
    EXPECT_EQ(KeyFromName(QStringLiteral("F25")), std::nullopt);
    EXPECT_EQ(KeyFromName(QString()), std::nullopt);
}

// ActionOnRelease runs Use item only when its third argument is true, while the atlas toggles
// either way, and no action gives none. GameKeyOf maps Run to the Shift game key and an action
// with no game key to Other.
TEST(KeyBindings, ReleaseActionsFollowTheirKeys) {
    ClientState state;
    state.LocalPlayer = 1;
    EXPECT_EQ(ActionOnRelease(KeyAction::UseItem, state, true), FunctionKeyAction::UseItem);
    EXPECT_EQ(ActionOnRelease(KeyAction::UseItem, state, false), FunctionKeyAction::None);
    EXPECT_EQ(ActionOnRelease(KeyAction::Atlas, state, false), FunctionKeyAction::ToggleAtlas);
    EXPECT_EQ(ActionOnRelease(std::nullopt, state, true), FunctionKeyAction::None);
    EXPECT_EQ(GameKeyOf(KeyAction::Run), GameKey::Shift);
    EXPECT_EQ(GameKeyOf(KeyAction::HistoryBack), GameKey::Other);
}
