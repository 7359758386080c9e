#pragma once
// Every request the client sends, as framed bytes ready for SendToServer. Names are sent in
// exactly the case of the table in requests.cpp. Texts go as given or trimmed (blanks removed at
// both ends) as each request says; record texts are always trimmed. A text that cannot travel
// (see text_check.h) yields an empty array, which SendToServer drops.
#include "data/records.h"
#include <QByteArray>
#include <QString>
#include <string_view>

namespace halvora {

enum class Request : int {
    // account and character
    NewAccount,
    DelAccount,
    Login,
    GetClasses,
    AddChar,
    DelChar,
    UseChar,
    // chat
    SayMsg,
    BroadcastMsg,
    EmoteMsg,
    GlobalMsg,
    AdminMsg,
    PlayerMsg,
    // game play
    PlayersHpMp,
    GetStats,
    PlayerMove,
    PlayerDir,
    RequestNewMap,
    Attack,
    MapGetItem,
    Search,
    NeedMap,
    GmTime,
    UseItem,
    MapDropItem,
    Cast,
    Spells,
    UseStatPoint,
    Trade,
    TradeRequest,
    FixItem,
    PlayerInfoRequest,
    WhosOnline,
    Party,
    JoinParty,
    LeaveParty,
    InnSleep,
    // administration and editors
    WarpMeTo,
    WarpToMe,
    WarpTo,
    SetAccess,
    SetSprite,
    KickPlayer,
    BanPlayer,
    BanList,
    BanDestroy,
    KillThePlayer,
    MapRespawn,
    RequestLocation,
    SetMotd,
    RequestMapReport,
    MapReport,
    RequestEditMap,
    RequestEditItem,
    RequestEditNpc,
    RequestEditShop,
    RequestEditSpell,
    EditItem,
    EditNpc,
    EditShop,
    EditSpell,
    ReportMap,
    SaveItem,
    SaveNpc,
    SaveShop,
    SaveSpell,
    MapData,
    Count
};
inline constexpr int RequestCount = static_cast<int>(Request::Count); // 67

// The wire name, in the case it is sent ("login", "WARPTO", "GmTime").
std::string_view RequestName(Request r);

namespace req {

// Account and character.
QByteArray NewAccount(const QString& name, const QString& password);
QByteArray DelAccount(const QString& name, const QString& password);
QByteArray Login(const QString& name, const QString& password); // + version 4, 1, 5
QByteArray GetClasses();
QByteArray AddChar(const QString& name, int sex, int classIndex, int charSlot);
QByteArray DelChar(int charSlot);
QByteArray UseChar(int charSlot);

// Chat.
QByteArray SayMsg(const QString& text);
QByteArray BroadcastMsg(const QString& text);
QByteArray EmoteMsg(const QString& text);
QByteArray GlobalMsg(const QString& text);
QByteArray AdminMsg(const QString& text);
QByteArray PlayerMsg(const QString& recipient, const QString& text);

// Game play.
QByteArray PlayersHpMp();
QByteArray GetStats();
QByteArray PlayerMove(int dir, int moveMode);
QByteArray PlayerDir(int dir);
QByteArray RequestNewMap(int dir);
QByteArray Attack();
QByteArray MapGetItem();
QByteArray Search(int x, int y);
QByteArray NeedMap(bool yes);
QByteArray GmTime(int timeOfDay);
QByteArray UseItem(int invSlot);
QByteArray MapDropItem(int invSlot, long long amount);
QByteArray Cast(int spellEntry);
QByteArray Spells();
QByteArray UseStatPoint(int statIndex); // 0-based, sent as it is
QByteArray Trade();
QByteArray TradeRequest(int tradeLine);
QByteArray FixItem(int invSlot);
QByteArray PlayerInfoRequest(const QString& name);
QByteArray WhosOnline();
QByteArray Party(const QString& name);
QByteArray JoinParty();
QByteArray LeaveParty();
QByteArray InnSleep();

// Administration.
QByteArray WarpMeTo(const QString& name);
QByteArray WarpToMe(const QString& name);
QByteArray WarpTo(int map);
QByteArray SetAccess(const QString& name, int access);
QByteArray SetSprite(int sprite);
QByteArray KickPlayer(const QString& name);
QByteArray BanPlayer(const QString& name);
QByteArray BanList();
QByteArray BanDestroy();
QByteArray KillThePlayer(const QString& name);
QByteArray MapRespawn();
QByteArray RequestLocation();
QByteArray SetMotd(const QString& text);
QByteArray RequestMapReport();
QByteArray MapReport();
QByteArray RequestEditMap();
QByteArray RequestEditItem();
QByteArray RequestEditNpc();
QByteArray RequestEditShop();
QByteArray RequestEditSpell();
QByteArray EditItem(int number);
QByteArray EditNpc(int number);
QByteArray EditShop(int number);
QByteArray EditSpell(int number);
QByteArray ReportMap(int map);

// Definition uploads: the number, then the whole record.
QByteArray SaveItem(int number, const ItemRecord& item);
QByteArray SaveNpc(int number, const NpcRecord& npc);
QByteArray SaveShop(int number, const ShopRecord& shop);
QByteArray SaveSpell(int number, const SpellRecord& spell);
// The map editor's upload: the map number the player is on, then the whole map.
QByteArray MapData(int mapNumber, const MapRecord& map);

} // namespace req
} // namespace halvora
