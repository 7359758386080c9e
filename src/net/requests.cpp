/*
 * Builds each client request as a message: the request's wire name from the Names table, then its
 * fields through MessageBuilder, taken out as bytes. Four helpers cover the common shapes: no
 * fields, one number, one text, or a trimmed name and password. The remaining requests chain
 * builder calls themselves. Definition and map uploads put the record number first and then hand
 * the builder to the encoders of record_wire.h and map_wire.h, which write every field of the
 * record in a fixed order.
 */
#include "requests.h"
#include "data/constants.h"
#include "map_wire.h"
#include "message_builder.h"
#include "record_wire.h"
#include <array>

namespace halvora {

namespace {

// Wire names, in the order of Request.
constexpr std::array<std::string_view, RequestCount> Names = {
    "newaccount",
    "delaccount",
    "login",
    "getclasses",
    "addchar",
    "delchar",
    "usechar",
    "saymsg",
    "broadcastmsg",
    "emotemsg",
    "globalmsg",
    "adminmsg",
    "playermsg",
    "playershpmp",
    "getstats",
    "playermove",
    "playerdir",
    "requestnewmap",
    "attack",
    "mapgetitem",
    "search",
    "needmap",
    "GmTime",
    "USEITEM",
    "MAPDROPITEM",
    "cast",
    "spells",
    "usestatpoint",
    "trade",
    "traderequest",
    "fixitem",
    "playerinforequest",
    "WHOSONLINE",
    "PARTY",
    "JOINPARTY",
    "LEAVEPARTY",
    "INNSLEEP",
    "WARPMETO",
    "WARPTOME",
    "WARPTO",
    "SETACCESS",
    "SETSPRITE",
    "KICKPLAYER",
    "BANPLAYER",
    "BANLIST",
    "BANDESTROY",
    "KILLTHEPLAYER",
    "MAPRESPAWN",
    "REQUESTLOCATION",
    "SETMOTD",
    "requestmapreport",
    "mapreport",
    "REQUESTEDITMAP",
    "REQUESTEDITITEM",
    "REQUESTEDITNPC",
    "REQUESTEDITSHOP",
    "REQUESTEDITSPELL",
    "EDITITEM",
    "EDITNPC",
    "EDITSHOP",
    "EDITSPELL",
    "REPORTMAP",
    "SAVEITEM",
    "SAVENPC",
    "SAVESHOP",
    "SAVESPELL",
    "MAPDATA",
};

// Starts every request with its wire name; callers then append fields in wire order.
MessageBuilder Build(Request r) {
    return MessageBuilder(RequestName(r));
}

QByteArray Bare(Request r) {
    // A request with no fields beyond its name.
    return Build(r).take();
}
QByteArray Num(Request r, long long v) {
    return Build(r).num(v).take();
}
QByteArray Text(Request r, const QString& t) {
    // The text goes as given, blanks included, unlike the trimmed fields of Account.
    return Build(r).text(t).take();
}
QByteArray Account(Request r, const QString& name, const QString& password) {
    // Name and password are both trimmed, so " bob " is sent as "bob".
    return Build(r).trimmed(name).trimmed(password).take();
}

} // namespace

std::string_view RequestName(Request r) {
    // Only enumerators before Count are valid; Count itself would index past the table.
    return Names[static_cast<std::size_t>(r)];
}

namespace req {

using R = Request;

QByteArray NewAccount(const QString& n, const QString& p) {
    return Account(R::NewAccount, n, p);
}
QByteArray DelAccount(const QString& n, const QString& p) {
    return Account(R::DelAccount, n, p);
}
QByteArray Login(const QString& name, const QString& password) {
    // The three version numbers follow the trimmed credentials.
    return Build(R::Login)
        .trimmed(name)
        .trimmed(password)
        .num(VersionMajor)
        .num(VersionMinor)
        .num(VersionRevision)
        .take();
}
QByteArray GetClasses() {
    return Bare(R::GetClasses);
}
QByteArray AddChar(const QString& name, int sex, int classIndex, int charSlot) {
    // Only the name is trimmed; sex, class and slot follow as numbers in that order.
    return Build(R::AddChar).trimmed(name).num(sex).num(classIndex).num(charSlot).take();
}
QByteArray DelChar(int charSlot) {
    return Num(R::DelChar, charSlot);
}
QByteArray UseChar(int charSlot) {
    return Num(R::UseChar, charSlot);
}

QByteArray SayMsg(const QString& t) {
    // Chat text is sent untrimmed, so leading blanks typed by the user are kept.
    return Text(R::SayMsg, t);
}
QByteArray BroadcastMsg(const QString& t) {
    return Text(R::BroadcastMsg, t);
}
QByteArray EmoteMsg(const QString& t) {
    return Text(R::EmoteMsg, t);
}
QByteArray GlobalMsg(const QString& t) {
    return Text(R::GlobalMsg, t);
}
QByteArray AdminMsg(const QString& t) {
    return Text(R::AdminMsg, t);
}
QByteArray PlayerMsg(const QString& recipient, const QString& text) {
    // Recipient and text are two separate fields, and neither is trimmed.
    return Build(R::PlayerMsg).text(recipient).text(text).take();
}

QByteArray PlayersHpMp() {
    return Bare(R::PlayersHpMp);
}
QByteArray GetStats() {
    return Bare(R::GetStats);
}
QByteArray PlayerMove(int dir, int moveMode) {
    return Build(R::PlayerMove).num(dir).num(moveMode).take();
}
QByteArray PlayerDir(int dir) {
    return Num(R::PlayerDir, dir);
}
QByteArray RequestNewMap(int dir) {
    return Num(R::RequestNewMap, dir);
}
QByteArray Attack() {
    return Bare(R::Attack);
}
QByteArray MapGetItem() {
    return Bare(R::MapGetItem);
}
QByteArray Search(int x, int y) {
    return Build(R::Search).num(x).num(y).take();
}
QByteArray NeedMap(bool yes) {
    // The choice travels as the text "yes" or "no", not as a number.
    return Build(R::NeedMap).text(QByteArrayView(yes ? "yes" : "no")).take();
}
QByteArray GmTime(int timeOfDay) {
    return Num(R::GmTime, timeOfDay);
}
QByteArray UseItem(int invSlot) {
    return Num(R::UseItem, invSlot);
}
QByteArray MapDropItem(int invSlot, long long amount) {
    // The amount is taken as long long, so large stack values reach the builder without narrowing
    // here.
    return Build(R::MapDropItem).num(invSlot).num(amount).take();
}
QByteArray Cast(int spellEntry) {
    return Num(R::Cast, spellEntry);
}
QByteArray Spells() {
    return Bare(R::Spells);
}
QByteArray UseStatPoint(int statIndex) {
    return Num(R::UseStatPoint, statIndex);
}
QByteArray Trade() {
    return Bare(R::Trade);
}
QByteArray TradeRequest(int tradeLine) {
    return Num(R::TradeRequest, tradeLine);
}
QByteArray FixItem(int invSlot) {
    return Num(R::FixItem, invSlot);
}
QByteArray PlayerInfoRequest(const QString& name) {
    return Text(R::PlayerInfoRequest, name);
}
QByteArray WhosOnline() {
    return Bare(R::WhosOnline);
}
QByteArray Party(const QString& name) {
    return Text(R::Party, name);
}
QByteArray JoinParty() {
    return Bare(R::JoinParty);
}
QByteArray LeaveParty() {
    return Bare(R::LeaveParty);
}
QByteArray InnSleep() {
    return Bare(R::InnSleep);
}

QByteArray WarpMeTo(const QString& name) {
    return Text(R::WarpMeTo, name);
}
QByteArray WarpToMe(const QString& name) {
    return Text(R::WarpToMe, name);
}
QByteArray WarpTo(int map) {
    return Num(R::WarpTo, map);
}
QByteArray SetAccess(const QString& name, int access) {
    // Name first, then the access level; the name is not trimmed.
    return Build(R::SetAccess).text(name).num(access).take();
}
QByteArray SetSprite(int sprite) {
    return Num(R::SetSprite, sprite);
}
QByteArray KickPlayer(const QString& name) {
    return Text(R::KickPlayer, name);
}
QByteArray BanPlayer(const QString& name) {
    return Text(R::BanPlayer, name);
}
QByteArray BanList() {
    return Bare(R::BanList);
}
QByteArray BanDestroy() {
    return Bare(R::BanDestroy);
}
QByteArray KillThePlayer(const QString& name) {
    return Text(R::KillThePlayer, name);
}
QByteArray MapRespawn() {
    return Bare(R::MapRespawn);
}
QByteArray RequestLocation() {
    return Bare(R::RequestLocation);
}
QByteArray SetMotd(const QString& text) {
    return Text(R::SetMotd, text);
}
QByteArray RequestMapReport() {
    return Bare(R::RequestMapReport);
}
QByteArray MapReport() {
    return Bare(R::MapReport);
}
QByteArray RequestEditMap() {
    return Bare(R::RequestEditMap);
}
QByteArray RequestEditItem() {
    return Bare(R::RequestEditItem);
}
QByteArray RequestEditNpc() {
    return Bare(R::RequestEditNpc);
}
QByteArray RequestEditShop() {
    return Bare(R::RequestEditShop);
}
QByteArray RequestEditSpell() {
    return Bare(R::RequestEditSpell);
}
QByteArray EditItem(int number) {
    return Num(R::EditItem, number);
}
QByteArray EditNpc(int number) {
    return Num(R::EditNpc, number);
}
QByteArray EditShop(int number) {
    return Num(R::EditShop, number);
}
QByteArray EditSpell(int number) {
    return Num(R::EditSpell, number);
}
QByteArray ReportMap(int map) {
    return Num(R::ReportMap, map);
}

QByteArray SaveItem(int number, const ItemRecord& item) {
    // The record number goes first, then every field in the order ForEachItemField walks them,
    // with texts trimmed.
    auto b = Build(R::SaveItem).num(number);
    EncodeItemFields(b, item);
    return b.take();
}
QByteArray SaveNpc(int number, const NpcRecord& npc) {
    // Same layout as SaveItem: the number, then the NPC's fields, including the chance, item and
    // value of each drop.
    auto b = Build(R::SaveNpc).num(number);
    EncodeNpcFields(b, npc);
    return b.take();
}
QByteArray SaveShop(int number, const ShopRecord& shop) {
    // The number, then the shop texts, FixesItems and the four fields of each trade line.
    auto b = Build(R::SaveShop).num(number);
    EncodeShopFields(b, shop);
    return b.take();
}
QByteArray SaveSpell(int number, const SpellRecord& spell) {
    auto b = Build(R::SaveSpell).num(number);
    EncodeSpellFields(b, spell);
    return b.take();
}
QByteArray MapData(int mapNumber, const MapRecord& map) {
    // The map number comes before the map body written by EncodeMapFields.
    auto b = Build(R::MapData).num(mapNumber);
    EncodeMapFields(b, map);
    return b.take();
}

} // namespace req
} // namespace halvora
