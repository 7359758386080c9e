#include "net/requests.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace halvora;

namespace {

// The expected bytes: every element followed by code 0, then code 237.
QByteArray Wire(std::initializer_list<const char*> elements) {
    QByteArray m;
    for (const char* e : elements) {
        m += e;
        m += '\0';
    }
    m += '\xED';
    return m;
}

struct RequestCase {
    const char* what;
    QByteArray got;
    QByteArray expected;
};

TEST(Requests, EveryRequestByteForByte) {
    const QString bob = " bob ";
    const std::vector<RequestCase> cases = {
        {"newaccount", req::NewAccount(bob, "  pw "), Wire({"newaccount", "bob", "pw"})},
        {"delaccount", req::DelAccount(bob, "pw"), Wire({"delaccount", "bob", "pw"})},
        {"login", req::Login(bob, " secret  "), Wire({"login", "bob", "secret", "4", "1", "5"})},
        {"getclasses", req::GetClasses(), Wire({"getclasses"})},
        {"addchar: female, first class, second slot", req::AddChar(" Ann ", 1, 0, 2),
         Wire({"addchar", "Ann", "1", "0", "2"})},
        {"delchar", req::DelChar(3), Wire({"delchar", "3"})},
        {"usechar", req::UseChar(2), Wire({"usechar", "2"})},
        {"saymsg keeps blanks", req::SayMsg(" hi "), Wire({"saymsg", " hi "})},
        {"broadcastmsg", req::BroadcastMsg("all"), Wire({"broadcastmsg", "all"})},
        {"emotemsg", req::EmoteMsg("waves"), Wire({"emotemsg", "waves"})},
        {"globalmsg", req::GlobalMsg("g"), Wire({"globalmsg", "g"})},
        {"adminmsg", req::AdminMsg("a"), Wire({"adminmsg", "a"})},
        {"playermsg", req::PlayerMsg("Bob", "psst you"), Wire({"playermsg", "Bob", "psst you"})},
        {"playershpmp", req::PlayersHpMp(), Wire({"playershpmp"})},
        {"getstats", req::GetStats(), Wire({"getstats"})},
        {"playermove", req::PlayerMove(3, 2), Wire({"playermove", "3", "2"})},
        {"playerdir", req::PlayerDir(1), Wire({"playerdir", "1"})},
        {"requestnewmap", req::RequestNewMap(0), Wire({"requestnewmap", "0"})},
        {"attack", req::Attack(), Wire({"attack"})},
        {"mapgetitem", req::MapGetItem(), Wire({"mapgetitem"})},
        {"search", req::Search(15, 11), Wire({"search", "15", "11"})},
        {"needmap yes", req::NeedMap(true), Wire({"needmap", "yes"})},
        {"needmap no", req::NeedMap(false), Wire({"needmap", "no"})},
        {"GmTime", req::GmTime(1), Wire({"GmTime", "1"})},
        {"USEITEM", req::UseItem(50), Wire({"USEITEM", "50"})},
        {"MAPDROPITEM", req::MapDropItem(4, 2000000000), Wire({"MAPDROPITEM", "4", "2000000000"})},
        {"cast", req::Cast(20), Wire({"cast", "20"})},
        {"spells", req::Spells(), Wire({"spells"})},
        {"usestatpoint first entry sends 0", req::UseStatPoint(0), Wire({"usestatpoint", "0"})},
        {"trade", req::Trade(), Wire({"trade"})},
        {"traderequest first line sends 1", req::TradeRequest(1), Wire({"traderequest", "1"})},
        {"fixitem first entry sends 1", req::FixItem(1), Wire({"fixitem", "1"})},
        {"playerinforequest", req::PlayerInfoRequest("Bob"), Wire({"playerinforequest", "Bob"})},
        {"WHOSONLINE", req::WhosOnline(), Wire({"WHOSONLINE"})},
        {"PARTY", req::Party("Bob"), Wire({"PARTY", "Bob"})},
        {"JOINPARTY", req::JoinParty(), Wire({"JOINPARTY"})},
        {"LEAVEPARTY", req::LeaveParty(), Wire({"LEAVEPARTY"})},
        {"INNSLEEP", req::InnSleep(), Wire({"INNSLEEP"})},
        {"WARPMETO", req::WarpMeTo("Bob"), Wire({"WARPMETO", "Bob"})},
        {"WARPTOME", req::WarpToMe("Bob"), Wire({"WARPTOME", "Bob"})},
        {"WARPTO", req::WarpTo(12), Wire({"WARPTO", "12"})},
        {"SETACCESS", req::SetAccess("Bob", 255), Wire({"SETACCESS", "Bob", "255"})},
        {"SETSPRITE", req::SetSprite(-1), Wire({"SETSPRITE", "-1"})},
        {"KICKPLAYER", req::KickPlayer("Bob"), Wire({"KICKPLAYER", "Bob"})},
        {"BANPLAYER", req::BanPlayer("Bob"), Wire({"BANPLAYER", "Bob"})},
        {"BANLIST", req::BanList(), Wire({"BANLIST"})},
        {"BANDESTROY", req::BanDestroy(), Wire({"BANDESTROY"})},
        {"KILLTHEPLAYER", req::KillThePlayer("Bob"), Wire({"KILLTHEPLAYER", "Bob"})},
        {"MAPRESPAWN", req::MapRespawn(), Wire({"MAPRESPAWN"})},
        {"REQUESTLOCATION", req::RequestLocation(), Wire({"REQUESTLOCATION"})},
        {"SETMOTD", req::SetMotd("Welcome!"), Wire({"SETMOTD", "Welcome!"})},
        {"requestmapreport", req::RequestMapReport(), Wire({"requestmapreport"})},
        {"mapreport", req::MapReport(), Wire({"mapreport"})},
        {"REQUESTEDITMAP", req::RequestEditMap(), Wire({"REQUESTEDITMAP"})},
        {"REQUESTEDITITEM", req::RequestEditItem(), Wire({"REQUESTEDITITEM"})},
        {"REQUESTEDITNPC", req::RequestEditNpc(), Wire({"REQUESTEDITNPC"})},
        {"REQUESTEDITSHOP", req::RequestEditShop(), Wire({"REQUESTEDITSHOP"})},
        {"REQUESTEDITSPELL", req::RequestEditSpell(), Wire({"REQUESTEDITSPELL"})},
        {"EDITITEM", req::EditItem(1000), Wire({"EDITITEM", "1000"})},
        {"EDITNPC", req::EditNpc(7), Wire({"EDITNPC", "7"})},
        {"EDITSHOP", req::EditShop(255), Wire({"EDITSHOP", "255"})},
        {"EDITSPELL", req::EditSpell(500), Wire({"EDITSPELL", "500"})},
        {"REPORTMAP", req::ReportMap(3), Wire({"REPORTMAP", "3"})},
        {"Latin-1 travels one byte per character", req::SayMsg(QString::fromUtf8("Grüß")),
         Wire({"saymsg", "Gr\xFC\xDF"})},
        {"a text with code 237 is not built", req::SayMsg(QString::fromUtf8("í")), QByteArray()},
        {"a password with code 0 is not built", req::Login("bob", QString(QChar(0))), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Requests, NamesAreUniqueAndComplete) {
    EXPECT_EQ(RequestCount, 67);
    std::set<std::string_view> names;
    for (int i = 0; i < RequestCount; ++i)
        names.insert(RequestName(static_cast<Request>(i)));
    EXPECT_EQ(names.size(), 67u);
    EXPECT_EQ(RequestName(Request::GmTime), "GmTime");
    EXPECT_EQ(RequestName(Request::MapData), "MAPDATA");
}

TEST(Requests, SaveItemSendsTheTrimmedName) {
    ItemRecord item;
    item.Name.assign(std::string_view("Sword"));
    ASSERT_EQ(item.Name.raw().size(), 20u); // five letters and 15 blanks
    item.Pic = 12;
    item.Kind = 1;
    item.Arg1 = 100;
    item.Arg2 = 5;
    item.Arg3 = 0;
    item.Unbreakable = 1;
    item.BonusStat = -1;
    item.BonusAmount = 3;
    EXPECT_EQ(req::SaveItem(4, item),
              Wire({"SAVEITEM", "4", "Sword", "12", "1", "100", "5", "0", "1", "-1", "3"}));
}

TEST(Requests, SaveNpcSendsDropsInOrder) {
    NpcRecord n;
    n.Name.assign(std::string_view(" Rat"));
    n.AttackSay.assign(std::string_view("Squeak! "));
    n.Sprite = 9;
    n.SpawnSecs = 70000;
    n.Behavior = 0;
    n.Range = 5;
    for (int i = 1; i <= 5; ++i)
        n.Drops[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(i),
                                                static_cast<std::int16_t>(10 + i),
                                                static_cast<std::int16_t>(20 + i)};
    n.Str = 1;
    n.Def = 2;
    n.Speed = 3;
    n.Magi = 255;
    n.StartHP = 30;
    n.ExpGiven = -4;
    EXPECT_EQ(req::SaveNpc(1000, n),
              Wire({"SAVENPC", "1000", "Rat", "Squeak!", "9", "70000", "0",   "5",  "1",  "11",
                    "21",      "2",    "12",  "22",      "3", "13",    "23",  "4",  "14", "24",
                    "5",       "15",   "25",  "1",       "2", "3",     "255", "30", "-4"}));
}

TEST(Requests, SaveShopCarriesAllEightLinesEmptyOnesIncluded) {
    ShopRecord s;
    s.Name.assign(std::string_view("Forge"));
    s.JoinSay.assign(std::string_view("Hello"));
    s.LeaveSay.assign(std::string_view("Bye"));
    s.FixesItems = 1;
    s.Trades[2] = {3, 40, 5, 1};
    s.Trades[8] = {0, 7, 5, 9}; // GiveItem 0: empty, still sent as stored
    EXPECT_EQ(
        req::SaveShop(255, s),
        Wire({"SAVESHOP", "255", "Forge", "Hello", "Bye", "1", "0", "0", "0", "0", "3", "40", "5",
              "1",        "0",   "0",     "0",     "0",   "0", "0", "0", "0", "0", "0", "0",  "0",
              "0",        "0",   "0",     "0",     "0",   "0", "0", "0", "0", "7", "5", "9"}));
}

TEST(Requests, SaveSpell) {
    SpellRecord s;
    s.Name.assign(std::string_view("Heal"));
    s.ClassReq = 2;
    s.LevelReq = 10;
    s.Kind = 6;
    s.Arg1 = 33;
    s.Arg2 = 2;
    s.Arg3 = 0;
    EXPECT_EQ(req::SaveSpell(500, s),
              Wire({"SAVESPELL", "500", "Heal", "2", "10", "6", "33", "2", "0"}));
}

} // namespace
