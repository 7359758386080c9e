/*
 * Drives the scripted peer through the server's side of a session so that each test starts from a
 * client standing in the game. SetUp fills a small map with ground and starts the client on the
 * peer's port. enterGame logs in through the widgets, and serveReturn answers a later login after
 * a lost connection. Both end in letIn, whose `entries` counter decides whether the map is sent in
 * full or found in the client's cache. TearDown destroys the client before deleting any message
 * box still open.
 */
#include "link_fixture.h"
#include "frontend/chars_screen.h"
#include "game/game_session.h"
#include "game/game_window.h"
#include "support/open_box.h"
#include <QAbstractButton>
#include <QListWidget>

namespace halvora::testing {

void LinkTest::SetUp() {
    map.Name.assign(QStringLiteral("Meadow"));
    // letIn sends this revision in "checkformap", so it has to match what serveMap handed over the
    // first time for the client to answer "needmap|no".
    map.Revision = 3;
    map.Moral = MoralSafeZone;
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x)
            map.tile(x, y).Ground = 1;
    client = std::make_unique<AppClient>(peer.port());
}

void LinkTest::TearDown() {
    client.reset();
    // Message boxes without a parent outlive the program that opened them.
    while (QMessageBox* box = OpenBox())
        delete box;
}

// All four must hold at once: the game running, no map still awaited, a local player, and the game
// window shown.
bool LinkTest::inGame() {
    const ClientState& s = client->state();
    return s.GameActive && !s.AwaitingMap && s.localPlayer() != nullptr &&
           client->window().isVisible();
}

void LinkTest::letIn() {
    peer.send({"loginok", "1"});
    peer.send({"playerdata", "1", "Hero", "2", "5", "6", "8", "1", "0", "0"});
    // The first entry serves the map. Later entries rely on the cache, and the wait counts answers
    // since the peer was cleared: on the second entry `entries` is 2, so the first "needmap|no" is
    // awaited.
    if (entries++ == 0) {
        ASSERT_NO_FATAL_FAILURE(peer.serveMap(5, map));
    } else {
        peer.send(Message("checkformap", {"5", QByteArray::number(map.Revision)}));
        ASSERT_TRUE(peer.waitFor("needmap|no", entries - 1))
            << ::testing::PrintToString(peer.requests());
        // Zero fields for each item slot (five per slot) and each NPC slot (four per slot), then
        // "mapdone" ends the map transfer without a fresh map.
        peer.send(Zeros("mapitemdata", MapItemCapacity * 5) +
                  Zeros("mapnpcdata", MapNpcCapacity * 4) + Message("mapdone", {}));
    }
    peer.send({"ingame"});
    ASSERT_TRUE(WaitUntil([&] { return inGame(); })) << "not in the game";
}

void LinkTest::enterGame() {
    ASSERT_NO_FATAL_FAILURE(client->logIn(QStringLiteral("bob"), QStringLiteral("secret")));
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5"));
    peer.send(Message("allchars", {"Hero", "Warrior", "5", "", "", "0", "", "", "0"}));
    CharsScreen* chars = client->app().frontend().chars();
    ASSERT_TRUE(WaitUntil([&] { return chars->isVisible(); }));
    chars->findChild<QAbstractButton*>(QStringLiteral("picUseChar"))->click();
    ASSERT_TRUE(peer.waitFor("usechar|1"));
    ASSERT_NO_FATAL_FAILURE(letIn());
}

void LinkTest::serveReturn(int times) {
    // `times` is passed to both waits, so a second return since the last clear looks for the
    // second login and the second "usechar".
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5", times))
        << ::testing::PrintToString(peer.requests());
    peer.send(Message("allchars", {"Hero", "Warrior", "5", "", "", "0", "", "", "0"}));
    ASSERT_TRUE(peer.waitFor("usechar|1", times)) << ::testing::PrintToString(peer.requests());
    ASSERT_NO_FATAL_FAILURE(letIn());
}

QMessageBox* LinkTest::lostNotice() {
    QMessageBox* box = WaitForBox();
    // Any other box, or none at all, yields nullptr, so a test can tell the lost-connection notice
    // apart from an alert.
    return box && box->objectName() == QLatin1String("gameNotice") ? box : nullptr;
}

} // namespace halvora::testing
