// What one account, connection or address may hold: staff levels that change everywhere at
// once, bytes paid for as they are read, the world and the door shared between addresses, and
// staff names that are not given away.
#include "session.h"
#include "staff_client.h"
#include <QDir>
#include <QFile>
#include <memory>
#include <vector>

using namespace halvora::test;

namespace {

void WriteSettings(const QTemporaryDir& dir, const QByteArray& text) {
    QFile ini(QDir(dir.path()).filePath("server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("spawn_npcs = 0\n" + text);
}

// The staff level in the player's own "playerdata" after entering with the character in `slot`.
QByteArray EnterAndGetAccess(Client& c, const QByteArray& characterSlot) {
    c.send("usechar", {characterSlot});
    const QByteArray slot = c.waitFor("loginok").value(1);
    if (slot.isEmpty() || c.waitFor("checkformap").isEmpty())
        return "?";
    c.send("needmap", {"no"});
    for (const Fields& f : c.until("ingame"))
        if (f[0] == "playerdata" && f.value(1) == slot)
            return f.value(8);
    return "?";
}

// Logs in once the server has let go of the account's previous connection.
Fields LoginWhenFree(Client& c, const QByteArray& account) {
    QElapsedTimer t;
    t.start();
    Fields chars;
    do
        chars = c.login(account, "secret1");
    while (chars.value(0) != "allchars" && t.elapsed() < 15000 && (c.drain(200), true));
    return chars;
}

} // namespace

TEST(Limits, ADemotionReachesTheMenuAndAnotherCharacterAtOnce) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start({"--staff", "boss=4"}));
    Client boss;
    ASSERT_GT(Join(boss, server.port(), "boss", "Boss"), 0);
    {
        Client setup; // Eve's account with two characters, then promoted while away
        ASSERT_TRUE(setup.connectTo(server.port()));
        ASSERT_TRUE(setup.newAccount("eve", "secret1"));
        ASSERT_EQ(setup.login("eve", "secret1").value(0), "allchars");
        setup.send("addchar", {"Eve", "1", "0", "1"});
        ASSERT_FALSE(setup.waitFor("allchars").isEmpty());
        setup.send("addchar", {"Evetwo", "1", "0", "2"});
        ASSERT_FALSE(setup.waitFor("allchars").isEmpty());
    }
    boss.send("SETACCESS", {"Eve", "3"});
    ASSERT_EQ(AnswerText(boss, "staff level is now"), "Eve's staff level is now 3.");

    // Waiting in the character menu.
    auto eve = std::make_unique<Client>();
    ASSERT_TRUE(eve->connectTo(server.port()));
    ASSERT_EQ(LoginWhenFree(*eve, "eve").value(0), "allchars");
    boss.send("SETACCESS", {"Eve", "0"});
    ASSERT_EQ(AnswerText(boss, "staff level is now"), "Eve's staff level is now 0.");
    EXPECT_EQ(EnterAndGetAccess(*eve, "1"), "0");
    eve->send("KICKPLAYER", {"Boss"});
    EXPECT_TRUE(AnswerText(*eve, "not authorized").contains("staff level 1 is needed"));

    // Playing another character of the same account.
    boss.send("SETACCESS", {"Eve", "3"});
    ASSERT_EQ(AnswerText(boss, "staff level is now"), "Eve's staff level is now 3.");
    eve->socket().disconnectFromHost();
    eve = std::make_unique<Client>();
    ASSERT_TRUE(eve->connectTo(server.port()));
    ASSERT_EQ(LoginWhenFree(*eve, "eve").value(0), "allchars");
    ASSERT_EQ(EnterAndGetAccess(*eve, "2"), "3");
    eve->send("GmTime", {"0"});
    eve->drain(200);
    boss.send("SETACCESS", {"Eve", "0"});
    ASSERT_EQ(AnswerText(boss, "staff level is now"), "Eve's staff level is now 0.");
    EXPECT_EQ(AnswerText(*eve, "set your staff level"), "Boss set your staff level to 0.");
    eve->send("KICKPLAYER", {"Boss"});
    EXPECT_TRUE(AnswerText(*eve, "not authorized").contains("staff level 1 is needed"));
}

TEST(Limits, BytesArePaidForAsTheyAreReadAndAFloodIsClosed) {
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    Client good;
    ASSERT_TRUE(good.connectTo(server.port()));
    ASSERT_GT(good.enterWorld("alice", "Aria"), 0);
    good.drain();
    struct Flood {
        const char* what;
        QByteArray chunk; // sent again and again
        int count;        // connections doing it at once
    };
    // Bare terminators never reach a handler; large unknown requests stay within the request
    // budget but far over the byte budget.
    const Flood floods[] = {
        {"terminators", QByteArray(4096, '\xED'), 4},
        {"large requests", "junk" + QByteArray(30000, 'x') + '\xED', 2},
    };
    for (const Flood& f : floods) {
        SCOPED_TRACE(f.what);
        std::vector<std::unique_ptr<Client>> flooders;
        for (int i = 0; i < f.count; ++i) {
            flooders.push_back(std::make_unique<Client>());
            ASSERT_TRUE(flooders.back()->socket().bind(QHostAddress("127.0.0.7")));
            ASSERT_TRUE(flooders.back()->connectTo(server.port()));
        }
        int asked = 0, answered = 0;
        QElapsedTimer t;
        t.start();
        auto anyOpen = [&] {
            for (auto& c : flooders)
                if (c->connected())
                    return true;
            return false;
        };
        // Generous: only a failing server is waited out.
        while (anyOpen() && t.elapsed() < 20000) {
            for (auto& c : flooders)
                if (c->connected()) {
                    c->socket().write(f.chunk);
                    c->socket().flush();
                }
            good.send("getstats");
            ++asked;
            answered += good.waitFor("picrstats", 10000).isEmpty() ? 0 : 1;
            for (auto& c : flooders)
                c->drain(20);
        }
        EXPECT_FALSE(anyOpen());
        EXPECT_EQ(answered, asked);
    }
}

TEST(Limits, AFewAddressesCannotHoldTheDoor) {
    QTemporaryDir dir;
    // Only the share of the connections is tested here, not the deadlines.
    WriteSettings(dir, "quiet_login_seconds = 600\nlogin_seconds = 600\n");
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    // Thirteen addresses, each with all the connections it may open, none logging in.
    std::vector<std::unique_ptr<Client>> idle;
    for (int a = 2; a <= 14; ++a)
        for (int i = 0; i < 10; ++i) {
            idle.push_back(std::make_unique<Client>());
            ASSERT_TRUE(
                idle.back()->socket().bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(a))));
            idle.back()->connectTo(server.port()); // may be refused at once: fine
        }
    // They hold at most the share of connections not logged in (half of 128).
    auto open = [&] {
        int n = 0;
        for (auto& c : idle) {
            c->none("", 1);
            n += c->connected() ? 1 : 0;
        }
        return n;
    };
    QElapsedTimer t;
    t.start();
    while (open() > 64 && t.elapsed() < 20000)
        ;
    EXPECT_LE(open(), 64);
    // A fourteenth address is served.
    Client newcomer;
    ASSERT_TRUE(newcomer.socket().bind(QHostAddress("127.0.0.15")));
    ASSERT_TRUE(newcomer.connectTo(server.port()));
    EXPECT_TRUE(newcomer.newAccount("fourteen", "secret1"));
    EXPECT_EQ(newcomer.login("fourteen", "secret1").value(0), "allchars");
}

TEST(Limits, OneAddressHasAFewPlayersInTheWorld) {
    QTemporaryDir dir;
    WriteSettings(dir, "max_players_per_address = 3\n");
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<Client>> players;
    const QList<QByteArray> names = {"Aria", "Brand", "Cara"};
    for (const QByteArray& n : names) {
        players.push_back(std::make_unique<Client>());
        ASSERT_TRUE(players.back()->connectTo(server.port()));
        ASSERT_GT(players.back()->enterWorld(n.toLower() + "acc", n), 0);
    }
    Client fourth;
    ASSERT_TRUE(fourth.connectTo(server.port()));
    ASSERT_TRUE(fourth.newAccount("dalacc", "secret1"));
    ASSERT_EQ(fourth.login("dalacc", "secret1").value(0), "allchars");
    fourth.send("addchar", {"Dal", "0", "0", "1"});
    ASSERT_FALSE(fourth.waitFor("allchars").isEmpty());
    fourth.send("usechar", {"1"});
    EXPECT_EQ(fourth.waitFor("alertmsg").value(1),
              "Too many players from your address are in the world. Please try again later.");
    EXPECT_TRUE(fourth.none("loginok", 300));
    // Another address is not held back by this one.
    Client other;
    ASSERT_TRUE(other.socket().bind(QHostAddress("127.0.0.9")));
    ASSERT_TRUE(other.connectTo(server.port()));
    EXPECT_GT(other.enterWorld("elsacc", "Els"), 0);
}

TEST(Limits, AConnectionThatSaysNothingIsLetGoSoon) {
    QTemporaryDir dir;
    WriteSettings(dir, "quiet_login_seconds = 1\nlogin_seconds = 600\n");
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    Client quiet, talker;
    ASSERT_TRUE(quiet.connectTo(server.port()));
    ASSERT_TRUE(talker.connectTo(server.port()));
    talker.send("getclasses"); // not logged in: ignored, but it has spoken
    EXPECT_TRUE(Disconnected(quiet, 15000));
    EXPECT_TRUE(talker.connected());
}

TEST(Limits, AddressesAreCountedByHostAndIPv6ByItsNetwork) {
    using halvora::server::AddressKey;
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.2", false},
        {"::ffff:10.0.0.1", "10.0.0.1", true},
        {"2001:db8:1:2:aaaa::1", "2001:db8:1:2:bbbb:cccc:dddd:2", true},
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"::1", "::1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(AddressKey(QHostAddress(QString::fromLatin1(c.a))) ==
                      AddressKey(QHostAddress(QString::fromLatin1(c.b))),
                  c.same);
    }
}

TEST(Limits, AReservedStaffNameIsRefusedAsATakenOneAndOnlyWithinTheBudget) {
    QTemporaryDir dir;
    WriteSettings(dir, "staff = root=4\n");
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.start());
    {
        Client first;
        ASSERT_TRUE(first.connectTo(server.port()));
        ASSERT_TRUE(first.newAccount("alice", "secret1"));
    }
    Client prober;
    ASSERT_TRUE(prober.socket().bind(QHostAddress("127.0.0.6")));
    ASSERT_TRUE(prober.connectTo(server.port()));
    const QByteArray taken = prober.alertFor("newaccount", {"alice", "secret1"});
    EXPECT_EQ(taken, "That account name is already taken.");
    EXPECT_EQ(prober.alertFor("newaccount", {"Root", "secret1"}), taken);
    // Each probe of the staff name spends the budget as any other try does, so probing soon
    // meets the refusal every try meets (the address's budget refills one every five seconds).
    bool refused = false;
    for (int i = 0; i < 30 && !refused; ++i)
        refused = prober.alertFor("newaccount", {"Root", "secret1"}).contains("Too many");
    EXPECT_TRUE(refused);
}
