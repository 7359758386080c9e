// Staff levels come from the data folder's settings and the command line, never a password.
#include "test_client.h"
#include <QDir>
#include <QFile>

using namespace halvora::test;

namespace {

// The access field of the player's own "playerdata" once in the game.
QByteArray AccessOf(quint16 port, const QByteArray& account, const QByteArray& character) {
    Client c;
    if (!c.connectTo(port) || !c.newAccount(account, "secret1") ||
        c.login(account, "secret1").value(0) != "allchars")
        return "?";
    c.send("addchar", {character, "0", "0", "1"});
    c.waitFor("allchars");
    c.send("usechar", {"1"});
    const QByteArray slot = c.waitFor("loginok").value(1);
    c.waitFor("checkformap");
    c.send("needmap", {"no"});
    for (const Fields& f : c.until("ingame"))
        if (f[0] == "playerdata" && f.value(1) == slot)
            return f.value(8);
    return "?";
}

} // namespace

TEST(Staff, TheFirstAccountOfASandboxAndNamedAccountsGetTheirLevels) {
    QTemporaryDir dir;
    QFile ini(QDir(dir.path()).filePath("server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("spawn_npcs = 0\nfirst_account_level = 4\nstaff = carol=2\n"
              "staff_register = carol, dave\n");
    ini.close();
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start({"--staff", "dave=3"}));
    EXPECT_EQ(AccessOf(server.port(), "alice", "Aria"), "4"); // first account of the world
    EXPECT_EQ(AccessOf(server.port(), "bob", "Brand"), "0");  // everyone after
    EXPECT_EQ(AccessOf(server.port(), "carol", "Cara"), "2"); // named in server.ini
    EXPECT_EQ(AccessOf(server.port(), "dave", "Dax"), "3");   // named on the command line
}

TEST(Staff, StaffNamesAreKeptFromStrangersAndAnOldWorldGrantsNothing) {
    QTemporaryDir dir;
    QFile ini(QDir(dir.path()).filePath("server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("spawn_npcs = 0\nfirst_account_level = 4\nstaff = carol=2\n");
    ini.close();
    {
        ServerProcess first(dir.path()); // makes the database, and nobody registers
        ASSERT_TRUE(first.start());
    }
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    // An emptied world is not a new one: its first account is no one special.
    EXPECT_EQ(AccessOf(server.port(), "alice", "Aria"), "0");
    // A configured staff name not yet registered cannot be taken from the network.
    Client stranger;
    ASSERT_TRUE(stranger.connectTo(server.port()));
    EXPECT_TRUE(stranger.alertFor("newaccount", {"Carol", "secret1"}).contains("already taken"));
}

TEST(Staff, AGrantNamesAnAccountThatAlreadyExists) {
    QTemporaryDir dir;
    {
        ServerProcess first(dir.path()); // carol registers before anyone names her staff
        ASSERT_TRUE(first.start());
        EXPECT_EQ(AccessOf(first.port(), "carol", "Cara"), "0");
    }
    QFile ini(QDir(dir.path()).filePath("server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("spawn_npcs = 0\nstaff = carol=2\n");
    ini.close();
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    Client c;
    ASSERT_TRUE(c.connectTo(server.port()));
    ASSERT_EQ(c.login("carol", "secret1").value(0), "allchars");
    c.send("usechar", {"1"});
    const QByteArray slot = c.waitFor("loginok").value(1);
    c.waitFor("checkformap");
    c.send("needmap", {"no"});
    QByteArray access = "?";
    for (const Fields& f : c.until("ingame"))
        if (f[0] == "playerdata" && f.value(1) == slot)
            access = f.value(8);
    EXPECT_EQ(access, "2");
}
