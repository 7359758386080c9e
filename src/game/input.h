#pragma once
// Keys, clicks and the local player's step: plain logic over the client state, a clock and a
// send function, so the game window only translates its events and the rules stay testable.
#include "data/client_state.h"
#include "data/clock.h"
#include "key_bindings.h"
#include <QByteArray>
#include <functional>

namespace halvora {

using SendFn = std::function<void(const QByteArray&)>;

// What the input rules act on. The send function takes framed messages (SendToServer).
struct PlayContext {
    ClientState& state;
    const Clock& clock;
    SendFn send;
};

// The keys the game reacts to; every other key is Other.
enum class GameKey { Other, Enter, Shift, Control, Left, Up, Right, Down };
// The game key of a key event under the default keys.
GameKey GameKeyFromQt(int qtKey);
// The game key an action holds or presses (walking, running, attacking, picking up).
GameKey GameKeyOf(std::optional<KeyAction> action);

// Key down and key up of the game window. Ignored while a map change is pending. At most one
// arrow flag is held: a new arrow replaces the old one, and releasing it leaves none held.
// Enter down asks to pick up.
void TrackMovementKey(PlayContext& ctx, bool down, GameKey key);

bool AnyDirectionHeld(const ClientState& state);

// Whether the local player may step now. Turns the player to the held direction, and at a map
// edge with a neighbour asks for the new map once.
bool StepAllowed(PlayContext& ctx);

// Starts the local player's step when an arrow is held and the step is allowed (loop step 16).
void BeginLocalStep(PlayContext& ctx);

// Attacks while Control is held, at most once per second (loop step 17); never while the map
// editor is open.
void TryMeleeAttack(PlayContext& ctx);

// Enter with an empty chat line picks up, at most once per 250 ms.
void RequestPickUp(PlayContext& ctx);

// A click at play-screen pixel (x, y), 0..511 x 0..383 at any screen scale: searches that
// tile. Any button.
void RequestTileSearch(PlayContext& ctx, int x, int y);

// F1, F3, F5 and F9 (or the keys bound to their actions) act on key release.
enum class FunctionKeyAction { None, ToggleAdmin, UseItem, DropItem, ToggleAtlas };
FunctionKeyAction FunctionKeyOnRelease(int qtKey, const ClientState& state, bool inventoryVisible);
FunctionKeyAction ActionOnRelease(std::optional<KeyAction> action, const ClientState& state,
                                  bool inventoryVisible);

} // namespace halvora
