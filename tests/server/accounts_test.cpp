// Accounts and characters against the real server binary.
#include "test_client.h"
#include <QDir>

using namespace halvora::test;

namespace {

// Each test gets its own temporary directory, a server running on it and one connected client. dir
// is declared before server because server's initializer reads dir.path(). Members are destroyed
// in reverse order, so server goes before dir.
class Accounts : public ::testing::Test {
protected:
    // If the server does not start or the client cannot connect, the test ends here.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(client.connectTo(server.port()));
    }
    QTemporaryDir dir;
    ServerProcess server{dir.path()};
    Client client;
};

} // namespace

// Alice is created first, so "ALICE" hits the taken-name rule: names are compared ignoring case.
// Each case sends "newaccount" and expects the phrase in the alert. The streamed phrase labels any
// failure.
TEST_F(Accounts, NewAccountRefusalsAreExplained) {
    ASSERT_TRUE(client.newAccount("Alice", "secret1"));
    struct Case {
        QByteArray name, password;
        const char* says;
    } cases[] = {
        {"Al", "secret1", "account name is 3 to 20"}, {"1alice", "secret1", "without numbers"},
        {"alice7", "secret1", "without numbers"},     {"Ali ce", "secret1", "3 to 20 letters"},
        {"Bob", "abc", "password is 4 to 20"},        {"Bob", "has blank", "without blanks"},
        {"ALICE", "secret1", "already taken"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(client.alertFor("newaccount", {c.name, c.password}).contains(c.says)) << c.says;
}

// A client at 4.1.4 is refused with a message naming 4.1.5. A wrong password and an unknown name
// get the same message. The lower-case "alice" still logs in. While that login holds, a second
// client is refused.
TEST_F(Accounts, LoginChecksVersionPasswordAndDoubleLogin) {
    ASSERT_TRUE(client.newAccount("Alice", "secret1"));
    EXPECT_TRUE(
        client.alertFor("login", {"Alice", "secret1", "4", "1", "4"}).contains("Version 4.1.5"));
    EXPECT_TRUE(client.alertFor("login", {"Alice", "wrong", "4", "1", "5"})
                    .contains("Wrong account name or password"));
    EXPECT_TRUE(client.alertFor("login", {"Nobody", "secret1", "4", "1", "5"})
                    .contains("Wrong account name or password"));
    const Fields chars = client.login("alice", "secret1");
    ASSERT_EQ(chars.value(0), "allchars");
    // chars[3] is the third field of the first slot, which reads "0" for an empty slot.
    EXPECT_EQ(chars.size(), 10); // three empty slots: name, class, level each
    EXPECT_EQ(chars[3], "0");
    Client second;
    ASSERT_TRUE(second.connectTo(server.port()));
    EXPECT_TRUE(second.alertFor("login", {"Alice", "secret1", "4", "1", "5"})
                    .contains("already logged in"));
}

// "newcharclasses" carries the tag, the top class index and then ten fields for each class from 0
// to top. With top 3 that makes 2 + 40 = 42 fields, and [2] is the first class's name. "addchar"
// takes the name first and the slot last. Aria in slot 2 appears at [4], with class 1 shown as
// "Mage" and level 1, while slot 1's name at [1] stays empty.
TEST_F(Accounts, CharactersAreCreatedListedAndDeleted) {
    ASSERT_TRUE(client.newAccount("Alice", "secret1"));
    ASSERT_EQ(client.login("Alice", "secret1").value(0), "allchars");
    client.send("getclasses");
    const Fields classes = client.waitFor("newcharclasses");
    ASSERT_GE(classes.size(), 2);
    const int top = classes[1].toInt();
    EXPECT_GE(top, 3);
    EXPECT_EQ(classes.size(), 2 + 10 * (top + 1));
    EXPECT_EQ(classes[2], "Warrior");

    client.send("addchar", {"Aria", "1", "1", "2"});
    Fields list = client.waitFor("allchars");
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[4], "Aria");
    EXPECT_EQ(list[5], "Mage");
    EXPECT_EQ(list[6], "1");

    struct Case {
        QList<QByteArray> fields;
        const char* says;
    } refusals[] = {
        {{"Aria", "0", "0", "1"}, "already taken"},
        {{"Bo", "0", "0", "1"}, "character name is 3 to 20"},
        {{"Brand", "0", "0", "2"}, "slot is already in use"},
        {{"Brand", "0", "9", "1"}, "class does not exist"},
    };
    for (const auto& c : refusals) {
        // So each refusal below starts from a fresh login.
        ASSERT_EQ(client.login("Alice", "secret1").value(0), "allchars"); // an alert ends the menu
        EXPECT_TRUE(client.alertFor("addchar", c.fields).contains(c.says)) << c.says;
    }
    ASSERT_EQ(client.login("Alice", "secret1").value(0), "allchars");
    // Deleting slot 2 empties its name at [4], and using that slot afterwards is refused.
    client.send("delchar", {"2"});
    list = client.waitFor("allchars");
    EXPECT_EQ(list.value(4), "");
    EXPECT_TRUE(client.alertFor("usechar", {"2"}).contains("no character"));
}

// A wrong password leaves the account in place. The right one deletes it, and after that the login
// is refused.
TEST_F(Accounts, DeletingAnAccountNeedsItsPassword) {
    ASSERT_TRUE(client.newAccount("Alice", "secret1"));
    EXPECT_TRUE(client.alertFor("delaccount", {"Alice", "nope"}).contains("Wrong"));
    EXPECT_TRUE(client.alertFor("delaccount", {"Alice", "secret1"}).contains("deleted"));
    EXPECT_TRUE(client.alertFor("login", {"Alice", "secret1", "4", "1", "5"}).contains("Wrong"));
}

// Without a login, neither request gets an answer.
TEST_F(Accounts, MenuRequestsNeedALogin) {
    client.send("getclasses");
    client.send("usechar", {"1"});
    EXPECT_TRUE(client.none("newcharclasses"));
    EXPECT_TRUE(client.none("loginok", 50));
}

// Consecutive messages with the same name are collapsed into one, so each run of updates counts
// once and only the order is compared. "checkformap" names map 1. "playerstats" is second to last
// and carries four numbers. After "needmap yes", the map, its items, its NPCs and "mapdone" come
// first and "ingame" comes last, with "playerdata" somewhere in between.
TEST_F(Accounts, EnteringTheWorldFollowsTheMapTransferOrder) {
    ASSERT_TRUE(client.newAccount("Alice", "secret1"));
    ASSERT_EQ(client.login("Alice", "secret1").value(0), "allchars");
    client.send("addchar", {"Aria", "0", "0", "1"});
    ASSERT_FALSE(client.waitFor("allchars").isEmpty());
    client.send("usechar", {"1"});
    QList<Fields> got = client.until("checkformap");
    QList<QByteArray> names;
    for (const auto& f : got)
        if (names.isEmpty() || names.back() != f[0])
            names << f[0];
    const QList<QByteArray> expected = {"loginok",    "classesdata", "updateitem", "updatenpc",
                                        "updateshop", "updatespell", "playerinv",  "playerworneq",
                                        "playerhp",   "playermp",    "playersp",   "playerstats",
                                        "checkformap"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(got.back().value(1), "1");      // the start map
    EXPECT_EQ(got[got.size() - 2].size(), 5); // playerstats: four numbers
    client.send("needmap", {"yes"});
    got = client.until("ingame");
    names.clear();
    for (const auto& f : got)
        names << f[0];
    ASSERT_GE(names.size(), 6);
    EXPECT_EQ(names.mid(0, 4),
              (QList<QByteArray>{"mapdata", "mapitemdata", "mapnpcdata", "mapdone"}));
    EXPECT_EQ(names.back(), "ingame");
    EXPECT_TRUE(names.contains("playerdata"));
    EXPECT_EQ(got[0].size(), 1 + 1 + 1554); // name, map number, the whole map
    // Item data for the map: one field for the name and 100 fields after it.
    EXPECT_EQ(got[1].size(), 1 + 100);
    EXPECT_EQ(got[2].size(), 1 + 20);
}
