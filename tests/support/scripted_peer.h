#pragma once
// The server's side of an end-to-end test, scripted by the test: messages built from their
// fields, the map a client fetches, and what the client sent as "name|field|field" lines.
#include "data/records.h"
#include "support/client_program.h"
#include "support/loopback_peer.h"
#include <QByteArray>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace halvora::testing {

// A whole message with these text fields.
QByteArray Message(const char* name, std::initializer_list<QByteArray> fields);
// A whole message of `count` zeros.
QByteArray Zeros(const char* name, int count);
// A message as "name|field|field", its terminator left off; "<unclosed>" before it when its last
// element is not followed by code 0.
std::string Line(const QByteArray& message);
// What a server sends for a map the client asked for: its data, no items, no NPCs, done.
QByteArray MapMessages(int number, const MapRecord& map);

class ScriptedPeer : public LoopbackPeer {
public:
    void send(const QByteArray& framed);
    void send(std::initializer_list<QByteArray> fields);

    // The complete messages so far, as "name|field|field": every element on the wire is
    // followed by code 0 and every message by code 237.
    std::vector<std::string> messages() const;
    // Without the requests the client repeats on its own timers.
    std::vector<std::string> requests() const;
    // The client sent whole messages only, every element closed by code 0.
    bool onlyWholeMessages() const;
    static bool IsPeriodic(const std::string& m) { return m == "getstats" || m == "playershpmp"; }
    // Waits until the client has made `request` `times` times in all.
    bool waitFor(const std::string& request, int times = 1, int ms = 20000) const;

    // The server's side of entering map `number`: "checkformap", the map once the client asks
    // for it, and the client's "GmTime" after it (the `times`-th of each).
    void serveMap(int number, const MapRecord& map, int times = 1);
};

// The built client on a display of its own, pointed at a scripted peer; its game window is
// titled `title`. Skipped where the client cannot run.
class ClientAgainstPeer : public ::testing::Test {
protected:
    explicit ClientAgainstPeer(QString title) : title_(std::move(title)) {}
    void SetUp() override;

    ScriptedPeer peer_;
    std::unique_ptr<XSession> x_;
    ClientProgram client_;

private:
    QString title_;
};

// Through the menus by keyboard as "bob": login, the character list with Bob, "usechar".
void LogInByKeyboard(XSession& x, ScriptedPeer& peer);

} // namespace halvora::testing
