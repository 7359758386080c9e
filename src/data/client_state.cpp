/*
 * Implements the clamping helpers and the checked accessors of ClientState. Each player getter and
 * setter first resolves the slot through player(i), which gives nullptr outside 1..PlayerCapacity,
 * so a bad slot reads as the fallback and writes nothing. Values are narrowed by NarrowU8,
 * ClampI16 or RoundToI32. Vitals are stored as doubles and read back rounded. Worn equipment holds
 * inventory slot numbers, which PlayerMoveStep follows into the inventory and the item table.
 */
#include "client_state.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace halvora {

// Example: 300 gives 255 and -4 gives 0; clamping first keeps the cast from wrapping.
std::uint8_t NarrowU8(long long v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0LL, 255LL));
}
std::int16_t ClampI16(long long v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768LL, 32767LL));
}

std::int32_t RoundToI32(double v) {
    // NaN is handled first because every comparison with it is false, so it would reach the cast,
    // whose result is undefined for values outside int32.
    if (std::isnan(v))
        return 0;
    // Example: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v); // default rounding mode: ties to even
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

int PlayerRecord::worn(EquipmentSlot s) const {
    switch (s) {
    case EquipArmor:
        return WornArmor;
    case EquipWeapon:
        return WornWeapon;
    case EquipHelmet:
        return WornHelmet;
    case EquipShield:
        return WornShield;
    case EquipBoots:
        return WornBoots;
    case EquipGloves:
        return WornGloves;
    case EquipLegs:
        return WornLegs;
    case EquipWristband:
        return WornWristband;
    case EquipRing:
        return WornRing;
    case EquipNecklace:
        return WornNecklace;
    }
    // Reached only for a value outside the ten enumerators, such as an int cast to EquipmentSlot.
    return 0;
}

void PlayerRecord::setWorn(EquipmentSlot s, int v) {
    const auto b = NarrowU8(v);
    switch (s) {
    case EquipArmor:
        WornArmor = b;
        break;
    case EquipWeapon:
        WornWeapon = b;
        break;
    case EquipHelmet:
        WornHelmet = b;
        break;
    case EquipShield:
        WornShield = v;
        break;
    case EquipBoots:
        WornBoots = b;
        break;
    case EquipGloves:
        WornGloves = b;
        break;
    case EquipLegs:
        WornLegs = b;
        break;
    case EquipWristband:
        WornWristband = b;
        break;
    case EquipRing:
        WornRing = b;
        break;
    case EquipNecklace:
        WornNecklace = b;
        break;
    }
}

ClientState::ClientState() {
    // Construction and restart share one reset, so a new object already awaits a map with every
    // slot clear.
    ResetForStartup();
}

void ClientState::ResetForStartup() {
    // Each slot goes through ClearPlayerSlot, so spell lists and party partners survive the reset.
    for (int i = PlayerTable.First; i <= PlayerTable.Last; ++i)
        ClearPlayerSlot(i);
    ClearDoorStates();
    GameActive = false;
    EditorActive = false;
    IndexModeItems = false;
    IndexModeNpcs = false;
    IndexModeShops = false;
    AwaitingMap = true;
}

void ClientState::ResizeClassTable(std::uint8_t top) {
    ClassTopIndex = top;
    // Example: top 3 gives four default entries, indices 0..3; since top is a u8, the table never
    // exceeds 256 entries.
    ClassTable.assign(static_cast<std::size_t>(top) + 1, ClassRecord{});
}

void ClientState::CommitIncomingMap() {
    // Only the current copies change; the incoming map and slots keep their contents.
    CurrentMap = IncomingMap;
    for (int i = MapItems.First; i <= MapItems.Last; ++i)
        MapItems[i] = IncomingMapItems[i];
    for (int i = MapNpcs.First; i <= MapNpcs.Last; ++i)
        MapNpcs[i] = IncomingMapNpcs[i];
}

QString ClientState::GetPlayerName(int i) const {
    const auto* p = player(i);
    return p ? p->Name.trimmed() : QString();
}
void ClientState::SetPlayerName(int i, const QString& name) {
    if (auto* p = player(i))
        p->Name.assign(name);
}
void ClientState::SetPlayerName(int i, std::string_view latin1) {
    if (auto* p = player(i))
        p->Name.assign(latin1);
}

// Expands to a declaration and a return, so it must be a getter's whole body; fallback is returned
// for a slot outside the table.
#define PLAYER_GET(expr, fallback)                                                                 \
    const auto* p = player(i);                                                                     \
    return p ? (expr) : (fallback)

std::int32_t ClientState::GetPlayerSprite(int i) const {
    PLAYER_GET(p->Sprite, 0);
}
void ClientState::SetPlayerSprite(int i, std::int32_t v) {
    if (auto* p = player(i))
        p->Sprite = v;
}
int ClientState::GetPlayerAccess(int i) const {
    PLAYER_GET(p->Access, 0);
}
void ClientState::SetPlayerAccess(int i, long long v) {
    if (auto* p = player(i))
        p->Access = NarrowU8(v);
}
int ClientState::GetPlayerPK(int i) const {
    PLAYER_GET(p->PlayerKiller, 0);
}
void ClientState::SetPlayerPK(int i, long long v) {
    if (auto* p = player(i))
        p->PlayerKiller = NarrowU8(v);
}
std::int32_t ClientState::GetPlayerHP(int i) const {
    PLAYER_GET(RoundToI32(p->HP), 0);
}
std::int32_t ClientState::GetPlayerMP(int i) const {
    PLAYER_GET(RoundToI32(p->MP), 0);
}
std::int32_t ClientState::GetPlayerSP(int i) const {
    PLAYER_GET(RoundToI32(p->SP), 0);
}
std::int32_t ClientState::GetPlayerMaxHP(int i) const {
    PLAYER_GET(RoundToI32(p->MaxHP), 0);
}
std::int32_t ClientState::GetPlayerMaxMP(int i) const {
    PLAYER_GET(RoundToI32(p->MaxMP), 0);
}
std::int32_t ClientState::GetPlayerMaxSP(int i) const {
    PLAYER_GET(RoundToI32(p->MaxSP), 0);
}

// Stores the vital, then lowers it to the rounded maximum when it lies above.
static void WriteVital(double& vital, double maximum, std::int32_t v) {
    // Example: with MaxHP 99.6 the rounded maximum is 100, so 120 is stored as 100; there is no
    // lower bound, so -5 stays -5.
    vital = v;
    const auto max = RoundToI32(maximum);
    if (max < RoundToI32(vital))
        vital = max;
}
void ClientState::SetPlayerHP(int i, std::int32_t v) {
    if (auto* p = player(i))
        WriteVital(p->HP, p->MaxHP, v);
}
void ClientState::SetPlayerMP(int i, std::int32_t v) {
    if (auto* p = player(i))
        WriteVital(p->MP, p->MaxMP, v);
}
void ClientState::SetPlayerSP(int i, std::int32_t v) {
    if (auto* p = player(i))
        WriteVital(p->SP, p->MaxSP, v);
}
void ClientState::SetPlayerStat(int i, int stat, std::int32_t v) {
    auto* p = player(i);
    // Stat numbers 1..4 map to Stats[0..3]; other numbers are ignored.
    if (p && stat >= 1 && stat <= 4)
        p->Stats[static_cast<std::size_t>(stat - 1)] = v;
}
int ClientState::GetPlayerMap(int i) const {
    PLAYER_GET(p->Map, 0);
}
void ClientState::SetPlayerMap(int i, int v) {
    if (auto* p = player(i))
        p->Map = ClampI16(v);
}
int ClientState::GetPlayerX(int i) const {
    PLAYER_GET(p->X, 0);
}
int ClientState::GetPlayerY(int i) const {
    PLAYER_GET(p->Y, 0);
}
int ClientState::GetPlayerDir(int i) const {
    PLAYER_GET(p->Dir, 0);
}
void ClientState::SetPlayerX(int i, long long v) {
    if (auto* p = player(i))
        p->X = NarrowU8(v);
}
void ClientState::SetPlayerY(int i, long long v) {
    if (auto* p = player(i))
        p->Y = NarrowU8(v);
}
void ClientState::SetPlayerDir(int i, long long v) {
    if (auto* p = player(i))
        p->Dir = NarrowU8(v);
}

// The slot number indexes Inventory as it is, unlike the stat number in SetPlayerStat, which is
// shifted down by one.
static bool ValidInvSlot(int s) {
    return s >= 1 && s <= InventorySize;
}

int ClientState::GetPlayerInvItemNum(int i, int s) const {
    const auto* p = player(i);
    return p && ValidInvSlot(s) ? p->Inventory[static_cast<std::size_t>(s)].ItemNum : 0;
}
void ClientState::SetPlayerInvItemNum(int i, int s, int v) {
    if (auto* p = player(i); p && ValidInvSlot(s))
        p->Inventory[static_cast<std::size_t>(s)].ItemNum = ClampI16(v);
}
std::int32_t ClientState::GetPlayerInvItemValue(int i, int s) const {
    const auto* p = player(i);
    return p && ValidInvSlot(s) ? p->Inventory[static_cast<std::size_t>(s)].Value : 0;
}
void ClientState::SetPlayerInvItemValue(int i, int s, std::int32_t v) {
    if (auto* p = player(i); p && ValidInvSlot(s))
        p->Inventory[static_cast<std::size_t>(s)].Value = v;
}
void ClientState::SetPlayerInvItemDur(int i, int s, int v) {
    if (auto* p = player(i); p && ValidInvSlot(s))
        p->Inventory[static_cast<std::size_t>(s)].Durability = ClampI16(v);
}
int ClientState::GetPlayerWorn(int i, EquipmentSlot e) const {
    PLAYER_GET(p->worn(e), 0);
}
void ClientState::SetPlayerWorn(int i, EquipmentSlot e, long long v) {
    if (auto* p = player(i))
        p->setWorn(e, static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)));
}
#undef PLAYER_GET

bool ClientState::IsPlayerSlotInUse(int i) const {
    const auto* p = player(i);
    // A slot counts as used when its name is not blank; a bad index reads as unused.
    return p && !p->Name.isBlank();
}

int ClientState::PlayerMoveStep(int i) const {
    const auto* p = player(i);
    if (!p)
        return 1;
    static constexpr EquipmentSlot order[] = {
        EquipWeapon, EquipHelmet, EquipShield,    EquipArmor, EquipLegs,
        EquipGloves, EquipBoots,  EquipWristband, EquipRing,  EquipNecklace};
    int count = 0;
    // Each worn value names an inventory slot; values outside 1..InventorySize are skipped, and
    // ItemTable.at gives nullptr for item number 0 or beyond the table.
    for (auto e : order) {
        const int s = p->worn(e);
        if (!ValidInvSlot(s))
            continue;
        const auto* item = ItemTable.at(p->Inventory[static_cast<std::size_t>(s)].ItemNum);
        // Any BonusStat of 5 or above counts as moving speed and adds 2.
        if (item && item->BonusStat >= BonusMovingSpeed)
            count += 2;
    }
    // Example: no such item gives 1, one gives 2, and two or more give 4 after the cap; count is
    // always even, so 3 never occurs.
    return count > 4 ? 4 : (count < 1 ? 1 : count);
}

void ClientState::ClearPlayerSlot(int i) {
    auto* p = player(i);
    if (!p)
        return;
    // Spells and PartyPartner are copied out before the record is reset and written back after, so
    // clearing a slot keeps them.
    const auto spells = p->Spells;
    const auto partner = p->PartyPartner;
    *p = PlayerRecord{};
    p->Spells = spells;
    p->PartyPartner = partner;
}

void ClientState::ClearDoorStates() {
    DoorStates.fill(TileDoorState{});
}

} // namespace halvora
