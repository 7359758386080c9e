// The real client against the real server: accounts, a character, the world, the next map
// with its cache file, and two clients meeting and talking, watched by a scripted third.
#include "data/map_file.h"
#include "server/test_client.h"
#include "support/client_program.h"
#include "world.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace halvora;
using halvora::test::Client;
using halvora::test::Fields;
using halvora::test::ServerProcess;
using halvora::testing::ClientProgram;
using halvora::testing::KeepScreenshot;
using halvora::testing::SubmitAccount;
using halvora::testing::SubmitPassword;
using halvora::testing::XSession;

namespace {

class ClientServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = ClientProgram::Missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(x.start());
    }

    // Through the menus by keyboard: new account, login, new character, into the world.
    void playThrough(ClientProgram& program, const QString& account, const QString& character,
                     quint16 port = 0) {
        ASSERT_TRUE(program.lay());
        ASSERT_TRUE(program.configure(port ? port : server.port(), Title(character)));
        ASSERT_TRUE(program.start(x));
        ASSERT_TRUE(SubmitAccount(x, "alt+n", "New Account", account, "secret1"));
        ASSERT_TRUE(x.focus(" ")); // "Your account has been created ..."
        ASSERT_TRUE(x.key("Return"));
        // Login offers the account just made.
        ASSERT_TRUE(SubmitPassword(x, "alt+l", "Login", "secret1"));
        ASSERT_TRUE(x.focus("Characters"));
        ASSERT_TRUE(x.key("Tab"));
        ASSERT_TRUE(x.key("Tab"));
        ASSERT_TRUE(x.key("space")); // New Character
        ASSERT_TRUE(x.focus("New Character"));
        ASSERT_TRUE(x.type(character));
        ASSERT_TRUE(x.key("Return"));
        ASSERT_TRUE(x.focus("Characters"));
        ASSERT_TRUE(x.key("Return")); // Use Character: the new one is in the first slot
        ASSERT_TRUE(x.focus(Title(character)));
    }
    static QString Title(const QString& character) {
        return QStringLiteral("Halvora %1").arg(character);
    }

    // The scripted observer waits until `name` is online.
    bool online(const QByteArray& name) {
        return QTest::qWaitFor(
            [&] {
                observer.send("WHOSONLINE");
                return observer.waitFor("playermsg", 500).value(1).contains(name);
            },
            20000);
    }

    QTemporaryDir data;
    ServerProcess server{data.path()};
    XSession x;
    Client observer;
};

} // namespace

TEST_F(ClientServer, TwoClientsMeetTalkAndOneWalksOntoTheNextMap) {
    ASSERT_TRUE(observer.connectTo(server.port()));
    ASSERT_GT(observer.enterWorld("watcher", "Watcher"), 0);
    observer.send("playermove", {"3", "1"}); // off the start tile, out of the way south
    ASSERT_TRUE(observer.none("playerxy", 300));

    auto aria = std::make_unique<ClientProgram>();
    playThrough(*aria, "alice", "Aria");
    ASSERT_TRUE(online("Aria"));
    auto brand = std::make_unique<ClientProgram>();
    playThrough(*brand, "bob", "Brand");
    ASSERT_TRUE(online("Brand"));

    // Brand talks; everyone on the map hears it.
    ASSERT_TRUE(x.type("hello Aria"));
    ASSERT_TRUE(x.key("Return"));
    EXPECT_EQ(observer.waitFor("saymsg", 10000).value(1), "Brand: hello Aria");

    // Aria, on the start tile (10,7), walks west to the town's south gate column (7) until the
    // house stops her, then south through the town onto the fields: the observer sees the steps,
    // and the client keeps the new map in its cache, byte for byte what the server serves.
    ASSERT_TRUE(x.focus(Title("Aria")));
    ASSERT_TRUE(x.keyDown("Left"));
    const bool atGate =
        QTest::qWaitFor([&] { return observer.waitFor("playermove", 500).value(2) == "7"; }, 20000);
    QTest::qWait(800); // the house at column 6 stops her there
    ASSERT_TRUE(x.keyUp("Left"));
    ASSERT_TRUE(atGate);
    const QString cache = aria->path("maps/map2.dat");
    ASSERT_TRUE(x.keyDown("Down"));
    const bool arrived = QTest::qWaitFor([&] { return QFile::exists(cache); }, 15000);
    ASSERT_TRUE(x.keyUp("Down"));
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(observer.waitFor("playermove", 10000).isEmpty());
    QTest::qWait(300); // the file is renamed into place whole; give the rename its moment
    KeepScreenshot(x);
    QFile f(cache);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    server::World world;
    QStringList errors;
    ASSERT_TRUE(server::LoadWorld(QDir(data.path()).filePath("world"), server::BuiltinCatalogue(),
                                  world, errors));
    EXPECT_EQ(f.readAll(), EncodeMapRecord(*world.map(2)));
}

// A staff member paints a tile of the map in place and sends it: the server stores the map under
// a new revision and sends it back, and the client's cache holds the painted tile.
TEST_F(ClientServer, StaffPaintsTheMapAndTheServerSendsItBack) {
    QTemporaryDir staffData;
    {
        QFile ini(QDir(staffData.path()).filePath("server.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("spawn_npcs = 0\nstaff = alice=4\nstaff_register = alice\n");
    }
    ServerProcess staffServer(staffData.path());
    ASSERT_TRUE(staffServer.start());
    auto aria = std::make_unique<ClientProgram>();
    playThrough(*aria, "alice", "Aria", staffServer.port());
    const QString cache = aria->path("maps/map1.dat");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(cache); }, 15000));
    const auto tileOf = [&](int x, int y) {
        QFile f(cache);
        MapRecord map;
        if (!f.open(QIODevice::ReadOnly) || !DecodeMapRecord(f.readAll(), map))
            return TileRecord{};
        return map.tile(x, y);
    };
    const TileRecord before = tileOf(2, 2);

    ASSERT_TRUE(x.focus(Title("Aria")));
    const QString id = x.xdotool({"search", "--onlyvisible", "--name", "^" + Title("Aria") + "$"})
                           .trimmed()
                           .section('\n', 0, 0);
    ASSERT_FALSE(id.isEmpty());
    const auto width = [&] {
        return x.xdotool({"getwindowgeometry", "--shell", id})
            .section("WIDTH=", 1)
            .section('\n', 0, 0)
            .toInt();
    };
    const int narrow = width();
    ASSERT_GT(narrow, 0);

    // The server's "editmap" opens the editor beside the map: the window grows.
    ASSERT_TRUE(x.type("/mapeditor"));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return width() > narrow; }, 20000));
    // The play screen sits at the window's top left; with the editor's border of one tile,
    // tile (2,2) is 96 px in from its corner.
    ASSERT_FALSE(x.xdotool({"mousemove", "--window", id, "120", "120", "click", "1"}).isNull());
    ASSERT_TRUE(x.key("ctrl+s"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const TileRecord now = tileOf(2, 2);
            return now.Ground != before.Ground || now.Mask != before.Mask;
        },
        20000));
}

// The server goes away under a player and comes back on the same port: the notice offers
// Reconnect, Alt+R logs in again, and the player is back on the map where the game was left.
TEST_F(ClientServer, ThePlayerReconnectsWhenTheServerComesBack) {
    // A watcher on the start map is told of every player who enters it, with the map.
    const auto mapOfAria = [](Client& watcher) {
        for (int i = 0; i < 100; ++i) {
            const Fields f = watcher.waitFor("playerdata", 10000);
            if (f.isEmpty())
                break;
            if (f.value(2) == "Aria")
                return f.value(4);
        }
        return QByteArray();
    };
    ASSERT_TRUE(observer.connectTo(server.port()));
    ASSERT_GT(observer.enterWorld("watcher", "Watcher"), 0);
    auto aria = std::make_unique<ClientProgram>();
    playThrough(*aria, "alice", "Aria");
    const QByteArray before = mapOfAria(observer);
    ASSERT_FALSE(before.isEmpty());

    const quint16 port = server.port();
    server.terminate(); // saves everyone and stops
    ASSERT_TRUE(x.focus(" ")) << "no notice of the lost connection";
    ASSERT_TRUE(server.start({"--port", QString::number(port)}));
    ASSERT_EQ(server.port(), port);
    Client watcher;
    ASSERT_TRUE(watcher.connectTo(port));
    ASSERT_GT(watcher.enterWorld("keeper", "Keeper"), 0);

    ASSERT_TRUE(x.focus(" ")); // the notice still has the keyboard
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(x.key("alt+r"));
    const QByteArray after = mapOfAria(watcher);
    const qint64 ms = back.elapsed();
    std::cout << "[ figure ] back in the game " << ms << " ms after Alt+R\n";
    EXPECT_EQ(after, before);
    EXPECT_TRUE(x.focus(Title("Aria"))) << "the game window is not back";
    KeepScreenshot(x);
}
