#pragma once
// The process-wide client state: one object handed to whoever needs it.
// Every index is checked: an index outside its table is refused without touching memory
// (reads give 0 or empty, writes do nothing). A value outside a field's range is clamped to
// the nearest value the field holds: 0..255 for u8 fields (NarrowU8), -32768..32767 for i16
// fields; that is the one narrowing rule of every setter here.
#include "records.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace halvora {

// A table numbered Lo..Hi, refusing other indices.
template <typename T, int Lo, int Hi> class Table {
public:
    Table() : items_(static_cast<std::size_t>(Hi - Lo + 1)) {}
    static constexpr bool Valid(int i) { return i >= Lo && i <= Hi; }
    static constexpr int First = Lo;
    static constexpr int Last = Hi;
    T* at(int i) { return Valid(i) ? &items_[static_cast<std::size_t>(i - Lo)] : nullptr; }
    const T* at(int i) const {
        return Valid(i) ? &items_[static_cast<std::size_t>(i - Lo)] : nullptr;
    }
    // For loops over Lo..Hi and indices already checked.
    T& operator[](int i) { return items_[static_cast<std::size_t>(i - Lo)]; }
    const T& operator[](int i) const { return items_[static_cast<std::size_t>(i - Lo)]; }
    void clear() { std::fill(items_.begin(), items_.end(), T{}); }

private:
    std::vector<T> items_;
};

std::uint8_t NarrowU8(long long v);
std::int16_t ClampI16(long long v);
// Nearest 32-bit integer, ties to even; out-of-range and NaN values saturate (NaN reads 0).
std::int32_t RoundToI32(double v);

class ClientState {
public:
    ClientState();

    Table<PlayerRecord, 1, PlayerCapacity> PlayerTable;
    Table<ItemRecord, 1, ItemCapacity> ItemTable;
    Table<NpcRecord, 1, NpcCapacity> NpcTable;
    Table<ShopRecord, 1, ShopCapacity> ShopTable;
    Table<SpellRecord, 1, SpellCapacity> SpellTable;
    std::vector<ClassRecord> ClassTable; // 0..ClassTopIndex; empty until the first class list
    MapRecord CurrentMap;
    MapRecord IncomingMap;
    Table<MapItemSlot, 1, MapItemCapacity> MapItems;
    Table<MapNpcSlot, 1, MapNpcCapacity> MapNpcs;
    Table<MapItemSlot, 1, MapItemCapacity> IncomingMapItems;
    Table<MapNpcSlot, 1, MapNpcCapacity> IncomingMapNpcs;
    std::array<TileDoorState, MapTileCount> DoorStates{};

    std::int32_t LocalPlayer = 0;
    std::uint8_t ClassTopIndex = 0;
    bool GameActive = false;
    bool AwaitingMap = true;
    bool EditorActive = false;
    bool IndexModeItems = false;
    bool IndexModeNpcs = false;
    bool IndexModeShops = false;
    bool IndexModeSpells = false;
    bool IndexModeMapReport = false;
    std::int32_t EditNumber = 0;
    bool UpHeld = false;
    bool DownHeld = false;
    bool LeftHeld = false;
    bool RightHeld = false;
    bool ShiftHeld = false;
    bool ControlHeld = false;
    QString ChatLine;
    std::int32_t TimeOfDay = 0;

    // Start-up state: every player slot and door cleared, modes off, awaiting a map.
    void ResetForStartup();
    // Resizes the class table to 0..top, discarding its contents.
    void ResizeClassTable(std::uint8_t top);
    // Map complete: CurrentMap, MapItems and MapNpcs take the incoming copies.
    void CommitIncomingMap();

    // Player fields. Slot 1..70, inventory slot 1..50.
    QString GetPlayerName(int i) const;
    void SetPlayerName(int i, const QString& name);
    void SetPlayerName(int i, std::string_view latin1);
    std::int32_t GetPlayerSprite(int i) const;
    void SetPlayerSprite(int i, std::int32_t v);
    int GetPlayerAccess(int i) const;
    void SetPlayerAccess(int i, long long v);
    int GetPlayerPK(int i) const;
    void SetPlayerPK(int i, long long v);
    std::int32_t GetPlayerHP(int i) const;
    std::int32_t GetPlayerMP(int i) const;
    std::int32_t GetPlayerSP(int i) const;
    void SetPlayerHP(int i, std::int32_t v);
    void SetPlayerMP(int i, std::int32_t v);
    void SetPlayerSP(int i, std::int32_t v);
    std::int32_t GetPlayerMaxHP(int i) const;
    std::int32_t GetPlayerMaxMP(int i) const;
    std::int32_t GetPlayerMaxSP(int i) const;
    void SetPlayerStat(int i, int stat /*1..4*/, std::int32_t v);
    int GetPlayerMap(int i) const;
    void SetPlayerMap(int i, int v);
    int GetPlayerX(int i) const;
    int GetPlayerY(int i) const;
    int GetPlayerDir(int i) const;
    void SetPlayerX(int i, long long v);
    void SetPlayerY(int i, long long v);
    void SetPlayerDir(int i, long long v);
    int GetPlayerInvItemNum(int i, int s) const;
    void SetPlayerInvItemNum(int i, int s, int v);
    std::int32_t GetPlayerInvItemValue(int i, int s) const;
    void SetPlayerInvItemValue(int i, int s, std::int32_t v);
    void SetPlayerInvItemDur(int i, int s, int v);
    int GetPlayerWorn(int i, EquipmentSlot e) const;
    void SetPlayerWorn(int i, EquipmentSlot e, long long v);

    bool IsPlayerSlotInUse(int i) const;
    // Speed factor 1, 2 or 4 from worn moving-speed items.
    int PlayerMoveStep(int i) const;
    void ClearPlayerSlot(int i);
    void ClearDoorStates();

    PlayerRecord* player(int i) { return PlayerTable.at(i); }
    const PlayerRecord* player(int i) const { return PlayerTable.at(i); }
    PlayerRecord* localPlayer() { return PlayerTable.at(LocalPlayer); }
    const PlayerRecord* localPlayer() const { return PlayerTable.at(LocalPlayer); }
    TileDoorState* door(int x, int y) {
        return MapRecord::InBounds(x, y) ? &DoorStates[static_cast<std::size_t>(y * MapColumns + x)]
                                         : nullptr;
    }
    const TileDoorState* door(int x, int y) const {
        return MapRecord::InBounds(x, y) ? &DoorStates[static_cast<std::size_t>(y * MapColumns + x)]
                                         : nullptr;
    }
    // Class 0..ClassTopIndex, nullptr outside the table (and before the first class list).
    ClassRecord* classAt(int i) {
        return i >= 0 && static_cast<std::size_t>(i) < ClassTable.size()
                   ? &ClassTable[static_cast<std::size_t>(i)]
                   : nullptr;
    }
    const ClassRecord* classAt(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < ClassTable.size()
                   ? &ClassTable[static_cast<std::size_t>(i)]
                   : nullptr;
    }
};

} // namespace halvora
