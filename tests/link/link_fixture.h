#pragma once
// The program's Application against a scripted server side that lets "bob" in as "Hero" on a
// small map, and can do so again after the connection was lost.
#include "app/application.h"
#include "app/reconnect.h"
#include "data/records.h"
#include "support/app_client.h"
#include "support/scripted_peer.h"
#include <QMessageBox>
#include <gtest/gtest.h>
#include <memory>

namespace halvora::testing {

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // From the main menu by the widgets: login, the character list with Hero in slot 1,
    // "usechar", into the game.
    void enterGame();
    // The server's side of a login after a lost connection, the `times`-th the peer has seen
    // since it was last cleared: the character list with Hero, then into the game once
    // "usechar" comes.
    void serveReturn(int times);
    // The server lets the client in: "loginok", the player and the map, "ingame". The map is
    // sent once; later entries find it in the cache.
    void letIn();
    bool inGame();
    // The notice of a lost connection, once it shows.
    QMessageBox* lostNotice();
    Reconnector& reconnector() { return client->app().reconnector(); }

    ScriptedPeer peer;
    std::unique_ptr<AppClient> client;
    MapRecord map;
    int entries = 0;
};

} // namespace halvora::testing
