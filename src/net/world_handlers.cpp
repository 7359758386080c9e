/*
 * Applies the server's world messages to ClientState: inventory, worn equipment, vitals, stats,
 * player and NPC positions, attacks and map items. One World holds references to the state, clock
 * and UI. Each entry of WorldMessages pairs a wire name with a function that calls the matching
 * World method, and RegisterWorldHandlers registers them all so they share that one World. Most
 * handlers read every field before changing any state. FormatVital turns a value and its maximum
 * into the text and bar length the UI shows.
 */
#include "world_handlers.h"
#include "data/client_state.h"
#include "data/clock.h"
#include <array>

namespace halvora {
namespace {

// Scale of the percentage in the vital text.
constexpr int VitalPercent = 100;

// Holds references only, so the state, clock and UI must outlive every handler registered with
// this World.
struct World {
    ClientState& state;
    const Clock& clock;
    WorldUi& ui;

    // Index of the local player, the target of the inventory, equipment, vital and stat messages.
    int me() const { return state.LocalPlayer; }

    void playerInv(const MessageReader& m) {
        std::array<InventorySlot, InventorySize + 1> incoming{};
        for (int s = 1; s <= InventorySize; ++s) {
            // Slot s uses fields 3s-2 to 3s for item number, value and durability: slot 1 reads
            // fields 1 to 3, slot 2 reads fields 4 to 6.
            const int n = 3 * s - 2;
            incoming[static_cast<std::size_t>(s)] = {m.i16(n), m.i32(n + 1), m.i16(n + 2)};
        }
        // Writing starts only after every slot has been read, so a read that throws leaves the
        // inventory as it was.
        for (int s = 1; s <= InventorySize; ++s)
            writeInventorySlot(s, incoming[static_cast<std::size_t>(s)]);
        ui.UpdateInventoryList();
    }

    void playerInvUpdate(const MessageReader& m) {
        // The slot number in field 1 must lie in 1..InventorySize; the slot's three fields follow
        // it.
        const int s = m.index(1, 1, InventorySize);
        const InventorySlot slot{m.i16(2), m.i32(3), m.i16(4)};
        writeInventorySlot(s, slot);
        ui.UpdateInventoryList();
    }

    void writeInventorySlot(int s, const InventorySlot& slot) {
        state.SetPlayerInvItemNum(me(), s, slot.ItemNum);
        state.SetPlayerInvItemValue(me(), s, slot.Value);
        state.SetPlayerInvItemDur(me(), s, slot.Durability);
    }

    void playerWornEq(const MessageReader& m) {
        // Fields in equipment-slot order; the shield alone is 32 bits wide.
        std::array<std::int32_t, EquipmentSlotCount> worn{};
        for (int k = 0; k < EquipmentSlotCount; ++k)
            worn[static_cast<std::size_t>(k)] = k == EquipShield ? m.i32(k + 1) : m.u8(k + 1);
        for (int k = 0; k < EquipmentSlotCount; ++k)
            state.SetPlayerWorn(me(), static_cast<EquipmentSlot>(k),
                                worn[static_cast<std::size_t>(k)]);
        ui.UpdateInventoryList();
    }

    void vital(const MessageReader& m, VitalKind kind) {
        // The maximum arrives as a decimal and is stored into the record directly, while the
        // current value goes through the setter.
        const double maximum = m.dbl(1);
        const std::int32_t value = m.i32(2);
        PlayerRecord* p = state.localPlayer();
        // The fields are read before this check, so a short message still fails when there is no
        // local player.
        if (!p)
            return;
        std::int32_t shown = 0, max = 0;
        switch (kind) {
        case VitalKind::HP:
            p->MaxHP = maximum;
            state.SetPlayerHP(me(), value);
            // Read back through the getters, so the display shows what the state keeps after the
            // setter.
            shown = state.GetPlayerHP(me());
            max = state.GetPlayerMaxHP(me());
            break;
        case VitalKind::MP:
            p->MaxMP = maximum;
            state.SetPlayerMP(me(), value);
            shown = state.GetPlayerMP(me());
            max = state.GetPlayerMaxMP(me());
            break;
        case VitalKind::SP:
            p->MaxSP = maximum;
            state.SetPlayerSP(me(), value);
            shown = state.GetPlayerSP(me());
            max = state.GetPlayerMaxSP(me());
            break;
        }
        // Nothing is shown when the maximum is zero or below, because FormatVital returns nothing
        // then.
        if (const auto d = FormatVital(shown, max))
            ui.showVital(kind, *d);
    }

    void playerStats(const MessageReader& m) {
        const std::array<std::int32_t, 4> stats = {m.i32(1), m.i32(2), m.i32(3), m.i32(4)};
        for (int k = 0; k < 4; ++k)
            state.SetPlayerStat(me(), k + 1, stats[static_cast<std::size_t>(k)]);
    }

    void playerData(const MessageReader& m) {
        // Any player index in range is accepted, not only the local player's.
        const int i = m.index(1, 1, PlayerCapacity);
        const std::string_view name = m.latin1(2);
        const std::int32_t sprite = m.i32(3);
        const std::int16_t map = m.i16(4);
        const std::uint8_t x = m.u8(5), y = m.u8(6), dir = m.u8(7), access = m.u8(8),
                           killer = m.u8(9);
        state.SetPlayerName(i, name);
        state.SetPlayerSprite(i, sprite);
        state.SetPlayerMap(i, map);
        state.SetPlayerX(i, x);
        state.SetPlayerY(i, y);
        state.SetPlayerDir(i, dir);
        state.SetPlayerAccess(i, access);
        state.SetPlayerPK(i, killer);
        // A new position or map makes the figure stand on its tile instead of finishing an old
        // slide.
        standStill(*state.player(i));
        // A held arrow must not carry the player on from the old position.
        if (i == me())
            state.UpHeld = state.DownHeld = state.LeftHeld = state.RightHeld = false;
    }

    void playerMove(const MessageReader& m) {
        const int i = m.index(1, 1, PlayerCapacity);
        const std::int32_t x = m.i32(2), y = m.i32(3), dir = m.i32(4), mode = m.i32(5);
        // The sixth field carries nothing the client uses.
        state.SetPlayerX(i, x);
        state.SetPlayerY(i, y);
        state.SetPlayerDir(i, dir);
        PlayerRecord& p = *state.player(i);
        // The position is already the destination; the offset set here draws the figure back on
        // the tile it came from.
        startStep(p.OffsetX, p.OffsetY, p.Dir);
        // The mode arrives as 32 bits and passes through NarrowU8 before it is stored.
        p.MoveMode = NarrowU8(mode);
        ui.AdvancePlayerStep(i); // the slide starts at once
    }

    void playerDir(const MessageReader& m) {
        const int i = m.index(1, 1, PlayerCapacity);
        const std::uint8_t dir = m.u8(2);
        state.SetPlayerDir(i, dir);
        standStill(*state.player(i));
    }

    void playerXY(const MessageReader& m) {
        const std::uint8_t x = m.u8(1), y = m.u8(2);
        PlayerRecord* p = state.localPlayer();
        if (!p)
            return;
        // Only the local player moves here, since the message carries no player index.
        p->X = x;
        p->Y = y;
        standStill(*p);
    }

    void attack(const MessageReader& m) {
        PlayerRecord& p = *state.player(m.index(1, 1, PlayerCapacity));
        p.Attacking = 1;
        p.AttackStartTick = clock.now();
    }

    // The NPC slot number in field 1 is checked against 1..MapNpcCapacity before any slot is
    // touched.
    MapNpcSlot& npc(const MessageReader& m) { return state.MapNpcs[m.index(1, 1, MapNpcCapacity)]; }

    void npcMove(const MessageReader& m) {
        MapNpcSlot& n = npc(m);
        const std::uint8_t x = m.u8(2), y = m.u8(3), dir = m.u8(4), mode = m.u8(5);
        n.X = x;
        n.Y = y;
        n.Dir = dir;
        // The NPC's fields are written directly, and startStep gets the direction read from this
        // message.
        startStep(n.OffsetX, n.OffsetY, dir);
        n.MoveMode = mode;
    }

    void npcDir(const MessageReader& m) {
        MapNpcSlot& n = npc(m);
        n.Dir = m.u8(2);
        n.OffsetX = n.OffsetY = 0;
        // Turning ends any slide in progress.
        n.MoveMode = MoveStanding;
    }

    void npcAttack(const MessageReader& m) {
        MapNpcSlot& n = npc(m);
        n.Attacking = 1;
        n.AttackStartTick = clock.now();
    }

    void spawnNpc(const MessageReader& m) {
        MapNpcSlot& n = npc(m);
        const std::int16_t number = m.i16(2);
        const std::uint8_t x = m.u8(3), y = m.u8(4), dir = m.u8(5);
        n.NpcNum = number;
        n.X = x;
        n.Y = y;
        n.Dir = dir;
        n.OffsetX = n.OffsetY = 0;
        n.MoveMode = MoveStanding;
    }

    void npcDead(const MessageReader& m) {
        MapNpcSlot& n = npc(m);
        // The attack animation is left to run out.
        n.NpcNum = 0;
        n.X = n.Y = n.Dir = 0;
        n.OffsetX = n.OffsetY = 0;
        n.MoveMode = MoveStanding;
    }

    void spawnItem(const MessageReader& m) {
        const int j = m.index(1, 1, MapItemCapacity);
        const MapItemSlot slot{m.i16(2), m.i32(3), m.i16(4), m.u8(5), m.u8(6)};
        // The whole slot is replaced by the five fields of this message.
        state.MapItems[j] = slot;
    }

    static void standStill(PlayerRecord& p) {
        p.MoveMode = MoveStanding;
        p.OffsetX = p.OffsetY = 0;
    }

    // The figure is drawn on the tile it came from and slides to its new one.
    static void startStep(std::int16_t& offsetX, std::int16_t& offsetY, int dir) {
        // The offset for this direction comes from StartOffsetOf and is narrowed to the 16-bit
        // offset fields.
        const DirectionStep start = StartOffsetOf(dir);
        offsetX = static_cast<std::int16_t>(start.dx);
        offsetY = static_cast<std::int16_t>(start.dy);
    }
};

using WorldHandler = void (*)(World&, const MessageReader&);
struct WorldMessage {
    std::string_view name;
    WorldHandler handle;
};

// Lambdas without captures convert to plain function pointers, which lets the table be constexpr;
// the size 18 must match the entry count.
constexpr std::array<WorldMessage, 18> WorldMessages = {{
    {"playerinv", [](World& w, const MessageReader& m) { w.playerInv(m); }},
    {"playerinvupdate", [](World& w, const MessageReader& m) { w.playerInvUpdate(m); }},
    {"playerworneq", [](World& w, const MessageReader& m) { w.playerWornEq(m); }},
    {"playerhp", [](World& w, const MessageReader& m) { w.vital(m, VitalKind::HP); }},
    {"playermp", [](World& w, const MessageReader& m) { w.vital(m, VitalKind::MP); }},
    {"playersp", [](World& w, const MessageReader& m) { w.vital(m, VitalKind::SP); }},
    {"playerstats", [](World& w, const MessageReader& m) { w.playerStats(m); }},
    {"playerdata", [](World& w, const MessageReader& m) { w.playerData(m); }},
    {"playermove", [](World& w, const MessageReader& m) { w.playerMove(m); }},
    {"playerdir", [](World& w, const MessageReader& m) { w.playerDir(m); }},
    {"playerxy", [](World& w, const MessageReader& m) { w.playerXY(m); }},
    {"attack", [](World& w, const MessageReader& m) { w.attack(m); }},
    {"npcmove", [](World& w, const MessageReader& m) { w.npcMove(m); }},
    {"npcdir", [](World& w, const MessageReader& m) { w.npcDir(m); }},
    {"npcattack", [](World& w, const MessageReader& m) { w.npcAttack(m); }},
    {"spawnnpc", [](World& w, const MessageReader& m) { w.spawnNpc(m); }},
    {"npcdead", [](World& w, const MessageReader& m) { w.npcDead(m); }},
    {"spawnitem", [](World& w, const MessageReader& m) { w.spawnItem(m); }},
}};

// Whole part of value / maximum x 100, exact in integers (floating point would show 29 of 100
// as 28%).
long long PercentOf(std::int32_t value, std::int32_t maximum) {
    // Widened before multiplying, so value times 100 cannot overflow 32 bits.
    const long long scaled = static_cast<long long>(value) * VitalPercent;
    long long q = scaled / maximum;
    // Division truncates toward zero, so a negative value with a remainder loses one more: -1 of 3
    // gives -100/3 = -33, then -34, the floor of -33.3.
    if (scaled % maximum != 0 && scaled < 0)
        --q; // rounded down, also below zero
    return q;
}

} // namespace

std::optional<VitalDisplay> FormatVital(std::int32_t value, std::int32_t maximum) {
    // A zero or negative maximum gives no display, which also keeps PercentOf from dividing by
    // zero.
    if (maximum <= 0)
        return std::nullopt;
    // For example, value 2 of 3 gives "2/3   66%" and a bar of two thirds of VitalBarUnits.
    return VitalDisplay{
        QStringLiteral("%1/%2   %3%").arg(value).arg(maximum).arg(PercentOf(value, maximum)),
        static_cast<double>(value) / maximum * VitalBarUnits};
}

void RegisterWorldHandlers(Dispatcher& dispatcher, ClientState& state, const Clock& clock,
                           WorldUi& ui) {
    // One World is shared by all handlers; each lambda holds a shared_ptr copy, so the World lives
    // as long as any registered handler.
    auto world = std::make_shared<World>(World{state, clock, ui});
    for (const WorldMessage& msg : WorldMessages)
        dispatcher.registerHandler(
            msg.name, [world, handle = msg.handle](const MessageReader& m) { handle(*world, m); });
}

} // namespace halvora
