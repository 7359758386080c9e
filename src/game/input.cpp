/*
 * Turns key presses and releases into held flags on the client state, and from those flags and the
 * clock decides the local player's step, melee attack and pick-up, sending requests through the
 * context's send function. TrackMovementKey keeps the arrow, Shift and Control flags, and
 * BeginLocalStep and TryMeleeAttack read them on each call. BeginLocalStep acts only after
 * StepAllowed has passed. While AwaitingMap is set by a map request or a warp, key tracking and
 * stepping return early. Function-key releases and tile clicks are only mapped or sent, and touch
 * no held flag.
 */
#include "input.h"
#include "data/fixed_text.h"
#include "net/requests.h"
#include <Qt>
#include <cmath>

namespace halvora {

namespace {

// An attack is refused until strictly more than this many ms have passed since AttackStartTick:
// started at 5000, refused at 6000, allowed at 6001.
constexpr std::int32_t AttackCooldownMs = 1000;
constexpr std::int32_t SpellCastLockMs = 1000;
constexpr std::int32_t PickUpIntervalMs = 250;

bool& HeldFlag(ClientState& s, int dir) {
    switch (dir) {
    case DirUp:
        return s.UpHeld;
    case DirDown:
        return s.DownHeld;
    case DirLeft:
        return s.LeftHeld;
    default:
        return s.RightHeld;
    }
}

// Holds exactly one arrow.
void HoldOnly(ClientState& s, int dir) {
    // Every direction from DirUp to DirRight is cleared except dir, so pressing a new arrow drops
    // the old one.
    for (int d = DirUp; d <= DirRight; ++d)
        HeldFlag(s, d) = d == dir;
}

int DirectionOf(GameKey key) {
    switch (key) {
    case GameKey::Up:
        return DirUp;
    case GameKey::Down:
        return DirDown;
    case GameKey::Left:
        return DirLeft;
    case GameKey::Right:
        return DirRight;
    default:
        return -1;
    }
}

// The neighbour map on the side a step in `dir` would leave by.
int NeighbourOf(const MapRecord& map, int dir) {
    switch (dir) {
    case DirUp:
        return map.Up;
    case DirDown:
        return map.Down;
    case DirLeft:
        return map.Left;
    default:
        return map.Right;
    }
}

bool AtEdge(int x, int y, int dir) {
    switch (dir) {
    case DirUp:
        return y <= 0;
    case DirDown:
        return y >= MapRows - 1;
    case DirLeft:
        return x <= 0;
    default:
        return x >= MapColumns - 1;
    }
}

// A used player slot on `map`, or any NPC slot with NpcNum above zero, counts; NPC slots are
// matched by position alone.
bool FigureStandsOn(const ClientState& s, int map, int x, int y) {
    for (int i = s.PlayerTable.First; i <= s.PlayerTable.Last; ++i) {
        if (s.IsPlayerSlotInUse(i) && s.GetPlayerMap(i) == map && s.GetPlayerX(i) == x &&
            s.GetPlayerY(i) == y)
            return true;
    }
    for (int i = s.MapNpcs.First; i <= s.MapNpcs.Last; ++i) {
        const MapNpcSlot& n = s.MapNpcs[i];
        if (n.NpcNum > 0 && n.X == x && n.Y == y)
            return true;
    }
    return false;
}

// Blocked by a blocked tile, a key tile whose door has DoorOpen zero, or a figure on the target
// tile.
bool StepBlocked(const ClientState& s, int x, int y) {
    const TileRecord& t = s.CurrentMap.tile(x, y);
    if (t.Attribute == TileBlocked)
        return true;
    if (t.Attribute == TileKey && s.door(x, y)->DoorOpen == 0)
        return true;
    return FigureStandsOn(s, s.GetPlayerMap(s.LocalPlayer), x, y);
}

} // namespace

GameKey GameKeyOf(std::optional<KeyAction> action) {
    if (!action)
        return GameKey::Other;
    switch (*action) {
    case KeyAction::PickUp:
        return GameKey::Enter;
    case KeyAction::Run:
        return GameKey::Shift;
    case KeyAction::Attack:
        return GameKey::Control;
    case KeyAction::WalkLeft:
        return GameKey::Left;
    case KeyAction::WalkUp:
        return GameKey::Up;
    case KeyAction::WalkRight:
        return GameKey::Right;
    case KeyAction::WalkDown:
        return GameKey::Down;
    default:
        return GameKey::Other;
    }
}

GameKey GameKeyFromQt(int qtKey) {
    // Built once from the defaults, so customised bindings are not consulted here and no modifier
    // is passed.
    static const KeyBindings defaults;
    return GameKeyOf(defaults.actionOfEvent(qtKey, Qt::NoModifier));
}

void TrackMovementKey(PlayContext& ctx, bool down, GameKey key) {
    ClientState& s = ctx.state;
    // Releases are dropped too while AwaitingMap is set, so a flag held at that moment stays set.
    if (s.AwaitingMap)
        return;
    const int dir = DirectionOf(key);
    if (down) {
        if (key == GameKey::Enter)
            RequestPickUp(ctx);
        else if (key == GameKey::Shift)
            s.ShiftHeld = true;
        else if (key == GameKey::Control)
            s.ControlHeld = true;
        else if (dir >= 0)
            HoldOnly(s, dir);
        return;
    }
    if (key == GameKey::Shift)
        s.ShiftHeld = false;
    else if (key == GameKey::Control)
        s.ControlHeld = false;
    else if (dir >= 0)
        HeldFlag(s, dir) = false;
}

bool AnyDirectionHeld(const ClientState& s) {
    return s.UpHeld || s.DownHeld || s.LeftHeld || s.RightHeld;
}

// With no arrow held the loop does nothing and true is returned, so callers check AnyDirectionHeld
// first.
bool StepAllowed(PlayContext& ctx) {
    ClientState& s = ctx.state;
    PlayerRecord* me = s.localPlayer();
    if (me == nullptr || me->MoveMode != MoveStanding)
        return false;
    // A pending spell cast pins the player for SpellCastLockMs after AttackStartTick; once that
    // has passed the flag is cleared here.
    if (me->SpellCastPending == 1) {
        if (TicksSince(ctx.clock.now(), me->AttackStartTick) <= SpellCastLockMs)
            return false;
        me->SpellCastPending = 0;
    }
    // The player turns to the held direction even when the step is then refused; the old facing is
    // kept so a blocked step sends a turn only when the direction changed.
    const int facing = me->Dir;
    for (int dir = DirUp; dir <= DirRight; ++dir) {
        if (!HeldFlag(s, dir))
            continue;
        me->Dir = static_cast<std::uint8_t>(dir);
        const int tx = me->X + StepOf(dir).dx;
        const int ty = me->Y + StepOf(dir).dy;
        // At an edge the step never happens; with a neighbour map the request goes out and
        // AwaitingMap makes later calls return early, so it is sent once.
        if (AtEdge(me->X, me->Y, dir)) {
            if (NeighbourOf(s.CurrentMap, dir) > 0) {
                ctx.send(req::RequestNewMap(dir));
                s.AwaitingMap = true;
            }
            return false;
        }
        if (!MapRecord::InBounds(tx, ty))
            return false; // a position off the map: nothing to step onto
        if (StepBlocked(s, tx, ty)) {
            if (dir != facing)
                ctx.send(req::PlayerDir(dir));
            return false;
        }
    }
    return true;
}

void BeginLocalStep(PlayContext& ctx) {
    ClientState& s = ctx.state;
    // StepAllowed runs last because it turns the player and may send requests.
    if (s.AwaitingMap || !AnyDirectionHeld(s) || !StepAllowed(ctx))
        return;
    PlayerRecord* me = s.localPlayer();
    me->MoveMode = s.ShiftHeld ? MoveRunning : MoveWalking;
    // The move is sent before the local tile changes; the offsets from StartOffsetOf then set
    // where drawing of the step begins.
    ctx.send(req::PlayerMove(me->Dir, me->MoveMode));
    const DirectionStep step = StepOf(me->Dir);
    const DirectionStep offset = StartOffsetOf(me->Dir);
    me->X = static_cast<std::uint8_t>(me->X + step.dx);
    me->Y = static_cast<std::uint8_t>(me->Y + step.dy);
    me->OffsetX = static_cast<std::int16_t>(offset.dx);
    me->OffsetY = static_cast<std::int16_t>(offset.dy);
    if (MapRecord::InBounds(me->X, me->Y) && s.CurrentMap.tile(me->X, me->Y).Attribute == TileWarp)
        s.AwaitingMap = true; // the server performs the warp
}

void TryMeleeAttack(PlayContext& ctx) {
    ClientState& s = ctx.state;
    PlayerRecord* me = s.localPlayer();
    // While the map editor is open, Control is its shortcut key.
    if (me == nullptr || !s.ControlHeld || s.EditorActive || me->Attacking != 0)
        return;
    const std::int32_t now = ctx.clock.now();
    if (TicksSince(now, me->AttackStartTick) <= AttackCooldownMs)
        return;
    // AttackStartTick is shared with the spell-cast lock in StepAllowed.
    me->Attacking = 1;
    me->AttackStartTick = now;
    ctx.send(req::Attack());
}

void RequestPickUp(PlayContext& ctx) {
    // Enter also ends the chat line, so a pick-up is asked for only when the trimmed chat line is
    // empty.
    ClientState& s = ctx.state;
    PlayerRecord* me = s.localPlayer();
    if (me == nullptr || !TrimBlanks(s.ChatLine).isEmpty())
        return;
    const std::int32_t now = ctx.clock.now();
    if (TicksSince(now, me->PickUpTick) <= PickUpIntervalMs)
        return;
    me->PickUpTick = now;
    ctx.send(req::MapGetItem());
}

void RequestTileSearch(PlayContext& ctx, int x, int y) {
    // Floor division, so a pixel left of or above the screen is outside too.
    const int tx = static_cast<int>(std::floor(x / double(TilePixels)));
    const int ty = static_cast<int>(std::floor(y / double(TilePixels)));
    // Worked: x = -5 gives floor(-5 / TilePixels) = -1, which InBounds rejects, where integer
    // division would give 0 and search the first column.
    if (MapRecord::InBounds(tx, ty))
        ctx.send(req::Search(tx, ty));
}

FunctionKeyAction FunctionKeyOnRelease(int qtKey, const ClientState& s, bool inventoryVisible) {
    static const KeyBindings defaults;
    return ActionOnRelease(defaults.actionOfEvent(qtKey, Qt::NoModifier), s, inventoryVisible);
}

FunctionKeyAction ActionOnRelease(std::optional<KeyAction> action, const ClientState& s,
                                  bool inventoryVisible) {
    // The admin panel needs nonzero access, and item use and drop need a visible inventory; the
    // atlas always acts, and every other action gives None.
    if (!action)
        return FunctionKeyAction::None;
    switch (*action) {
    case KeyAction::AdminPanel:
        return s.GetPlayerAccess(s.LocalPlayer) != 0 ? FunctionKeyAction::ToggleAdmin
                                                     : FunctionKeyAction::None;
    case KeyAction::UseItem:
        return inventoryVisible ? FunctionKeyAction::UseItem : FunctionKeyAction::None;
    case KeyAction::DropItem:
        return inventoryVisible ? FunctionKeyAction::DropItem : FunctionKeyAction::None;
    case KeyAction::Atlas:
        return FunctionKeyAction::ToggleAtlas;
    default:
        return FunctionKeyAction::None;
    }
}

} // namespace halvora
