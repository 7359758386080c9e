/*
 * Checks that each req:: builder turns its arguments into exactly the bytes the server expects, by
 * comparing against Framed(), which frames a list of fields. One table test covers every builder
 * with small arguments, including trimming, Latin-1 encoding and the characters that make a
 * builder return an empty array. Separate tests confirm that the Request enum has 67 distinct
 * names, and that the Save builders for item, NPC, shop and spell records send their fields in a
 * fixed order with fixed-width names trimmed.
 */
#include "net/requests.h"
#include "support/message_bytes.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace halvora;

namespace {

// One table row: a label printed when the row fails, the bytes a builder produced and the bytes it
// must match.
struct RequestCase {
    const char* what;
    QByteArray got;
    QByteArray expected;
};

TEST(Requests, EveryRequestByteForByte) {
    // The blanks around the name show that account names are trimmed; passwords are trimmed too,
    // as "  pw " and " secret  " become "pw" and "secret", while SayMsg keeps " hi " as given.
    const QString bob = " bob ";
    // Numbers go out as decimal text with their sign, as SetSprite(-1) sends "-1", and list
    // positions pass through unchanged: UseStatPoint(0) sends 0, while TradeRequest(1) and
    // FixItem(1) send 1. The last three rows cover encoding: "Grüß" becomes the single bytes 0xFC
    // and 0xDF, while a text holding character 237 or a password holding character 0 yields an
    // empty QByteArray instead of a message.
    const std::vector<RequestCase> cases = {
        {"newaccount", req::NewAccount(bob, "  pw "), Framed({"newaccount", "bob", "pw"})},
        {"delaccount", req::DelAccount(bob, "pw"), Framed({"delaccount", "bob", "pw"})},
        {"login", req::Login(bob, " secret  "), Framed({"login", "bob", "secret", "4", "1", "5"})},
        {"getclasses", req::GetClasses(), Framed({"getclasses"})},
        {"addchar: female, first class, second slot", req::AddChar(" Ann ", 1, 0, 2),
         Framed({"addchar", "Ann", "1", "0", "2"})},
        {"delchar", req::DelChar(3), Framed({"delchar", "3"})},
        {"usechar", req::UseChar(2), Framed({"usechar", "2"})},
        {"saymsg keeps blanks", req::SayMsg(" hi "), Framed({"saymsg", " hi "})},
        {"broadcastmsg", req::BroadcastMsg("all"), Framed({"broadcastmsg", "all"})},
        {"emotemsg", req::EmoteMsg("waves"), Framed({"emotemsg", "waves"})},
        {"globalmsg", req::GlobalMsg("g"), Framed({"globalmsg", "g"})},
        {"adminmsg", req::AdminMsg("a"), Framed({"adminmsg", "a"})},
        {"playermsg", req::PlayerMsg("Bob", "psst you"), Framed({"playermsg", "Bob", "psst you"})},
        {"playershpmp", req::PlayersHpMp(), Framed({"playershpmp"})},
        {"getstats", req::GetStats(), Framed({"getstats"})},
        {"playermove", req::PlayerMove(3, 2), Framed({"playermove", "3", "2"})},
        {"playerdir", req::PlayerDir(1), Framed({"playerdir", "1"})},
        {"requestnewmap", req::RequestNewMap(0), Framed({"requestnewmap", "0"})},
        {"attack", req::Attack(), Framed({"attack"})},
        {"mapgetitem", req::MapGetItem(), Framed({"mapgetitem"})},
        {"search", req::Search(15, 11), Framed({"search", "15", "11"})},
        {"needmap yes", req::NeedMap(true), Framed({"needmap", "yes"})},
        {"needmap no", req::NeedMap(false), Framed({"needmap", "no"})},
        {"GmTime", req::GmTime(1), Framed({"GmTime", "1"})},
        {"USEITEM", req::UseItem(50), Framed({"USEITEM", "50"})},
        {"MAPDROPITEM", req::MapDropItem(4, 2000000000),
         Framed({"MAPDROPITEM", "4", "2000000000"})},
        {"cast", req::Cast(20), Framed({"cast", "20"})},
        {"spells", req::Spells(), Framed({"spells"})},
        {"usestatpoint first entry sends 0", req::UseStatPoint(0), Framed({"usestatpoint", "0"})},
        {"trade", req::Trade(), Framed({"trade"})},
        {"traderequest first line sends 1", req::TradeRequest(1), Framed({"traderequest", "1"})},
        {"fixitem first entry sends 1", req::FixItem(1), Framed({"fixitem", "1"})},
        {"playerinforequest", req::PlayerInfoRequest("Bob"), Framed({"playerinforequest", "Bob"})},
        {"WHOSONLINE", req::WhosOnline(), Framed({"WHOSONLINE"})},
        {"PARTY", req::Party("Bob"), Framed({"PARTY", "Bob"})},
        {"JOINPARTY", req::JoinParty(), Framed({"JOINPARTY"})},
        {"LEAVEPARTY", req::LeaveParty(), Framed({"LEAVEPARTY"})},
        {"INNSLEEP", req::InnSleep(), Framed({"INNSLEEP"})},
        {"WARPMETO", req::WarpMeTo("Bob"), Framed({"WARPMETO", "Bob"})},
        {"WARPTOME", req::WarpToMe("Bob"), Framed({"WARPTOME", "Bob"})},
        {"WARPTO", req::WarpTo(12), Framed({"WARPTO", "12"})},
        {"SETACCESS", req::SetAccess("Bob", 255), Framed({"SETACCESS", "Bob", "255"})},
        {"SETSPRITE", req::SetSprite(-1), Framed({"SETSPRITE", "-1"})},
        {"KICKPLAYER", req::KickPlayer("Bob"), Framed({"KICKPLAYER", "Bob"})},
        {"BANPLAYER", req::BanPlayer("Bob"), Framed({"BANPLAYER", "Bob"})},
        {"BANLIST", req::BanList(), Framed({"BANLIST"})},
        {"BANDESTROY", req::BanDestroy(), Framed({"BANDESTROY"})},
        {"KILLTHEPLAYER", req::KillThePlayer("Bob"), Framed({"KILLTHEPLAYER", "Bob"})},
        {"MAPRESPAWN", req::MapRespawn(), Framed({"MAPRESPAWN"})},
        {"REQUESTLOCATION", req::RequestLocation(), Framed({"REQUESTLOCATION"})},
        {"SETMOTD", req::SetMotd("Welcome!"), Framed({"SETMOTD", "Welcome!"})},
        {"requestmapreport", req::RequestMapReport(), Framed({"requestmapreport"})},
        {"mapreport", req::MapReport(), Framed({"mapreport"})},
        {"REQUESTEDITMAP", req::RequestEditMap(), Framed({"REQUESTEDITMAP"})},
        {"REQUESTEDITITEM", req::RequestEditItem(), Framed({"REQUESTEDITITEM"})},
        {"REQUESTEDITNPC", req::RequestEditNpc(), Framed({"REQUESTEDITNPC"})},
        {"REQUESTEDITSHOP", req::RequestEditShop(), Framed({"REQUESTEDITSHOP"})},
        {"REQUESTEDITSPELL", req::RequestEditSpell(), Framed({"REQUESTEDITSPELL"})},
        {"EDITITEM", req::EditItem(1000), Framed({"EDITITEM", "1000"})},
        {"EDITNPC", req::EditNpc(7), Framed({"EDITNPC", "7"})},
        {"EDITSHOP", req::EditShop(255), Framed({"EDITSHOP", "255"})},
        {"EDITSPELL", req::EditSpell(500), Framed({"EDITSPELL", "500"})},
        {"REPORTMAP", req::ReportMap(3), Framed({"REPORTMAP", "3"})},
        {"Latin-1 travels one byte per character", req::SayMsg(QString::fromUtf8("Grüß")),
         Framed({"saymsg", "Gr\xFC\xDF"})},
        {"a text with code 237 is not built", req::SayMsg(QString::fromUtf8("í")), QByteArray()},
        {"a password with code 0 is not built", req::Login("bob", QString(QChar(0))), QByteArray()},
    };
    // Each row is checked on its own and labelled, so one mismatch does not hide the others.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Requests, NamesAreUniqueAndComplete) {
    EXPECT_EQ(RequestCount, 67);
    // Casting every value from 0 to RequestCount - 1 and collecting the names in a set proves them
    // distinct only if the set ends up with all 67 entries.
    std::set<std::string_view> names;
    for (int i = 0; i < RequestCount; ++i)
        names.insert(RequestName(static_cast<Request>(i)));
    EXPECT_EQ(names.size(), 67u);
    // Names keep the case the server uses: GmTime is mixed case, MAPDATA is upper case.
    EXPECT_EQ(RequestName(Request::GmTime), "GmTime");
    EXPECT_EQ(RequestName(Request::MapData), "MAPDATA");
}

TEST(Requests, SaveItemSendsTheTrimmedName) {
    ItemRecord item;
    item.Name.assign(std::string_view("Sword"));
    // Name is a fixed 20-character field padded with blanks; SaveItem must send only "Sword".
    ASSERT_EQ(item.Name.raw().size(), 20u); // five letters and 15 blanks
    item.Pic = 12;
    item.Kind = 1;
    item.Arg1 = 100;
    item.Arg2 = 5;
    item.Arg3 = 0;
    item.Unbreakable = 1;
    item.BonusStat = -1;
    item.BonusAmount = 3;
    // After the slot number the fields run: name, picture, kind, the three arguments, the
    // unbreakable flag, the bonus stat and its amount; BonusStat -1 goes out as "-1".
    EXPECT_EQ(req::SaveItem(4, item),
              Framed({"SAVEITEM", "4", "Sword", "12", "1", "100", "5", "0", "1", "-1", "3"}));
}

TEST(Requests, SaveNpcSendsDropsInOrder) {
    NpcRecord n;
    // Name and attack text are trimmed at both ends: " Rat" and "Squeak! " are sent as "Rat" and
    // "Squeak!".
    n.Name.assign(std::string_view(" Rat"));
    n.AttackSay.assign(std::string_view("Squeak! "));
    n.Sprite = 9;
    // 70000 is above the 16-bit range, so it comes out unchanged only if the spawn time is held in
    // a wider field.
    n.SpawnSecs = 70000;
    n.Behavior = 0;
    n.Range = 5;
    // Drops 1 to 5 get the numbers (i, 10 + i, 20 + i), so the expected bytes show each drop's
    // three values in index order, from 1, 11, 21 to 5, 15, 25.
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
    // After the drops come Str, Def, Speed, Magi, StartHP and ExpGiven; Magi 255 and ExpGiven -4
    // check that a large and a negative value come through as text.
    EXPECT_EQ(req::SaveNpc(1000, n),
              Framed({"SAVENPC", "1000", "Rat", "Squeak!", "9", "70000", "0",   "5",  "1",  "11",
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
        Framed({"SAVESHOP", "255", "Forge", "Hello", "Bye", "1", "0", "0", "0", "0", "3", "40", "5",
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
    // After the slot the fields run: name, class requirement, level requirement, kind and the
    // three arguments.
    EXPECT_EQ(req::SaveSpell(500, s),
              Framed({"SAVESPELL", "500", "Heal", "2", "10", "6", "33", "2", "0"}));
}

} // namespace
