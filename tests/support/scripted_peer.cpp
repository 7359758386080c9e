/*
 * Builds the messages a scripted server sends and reads back what the client sent. Message and
 * Zeros frame fields through MessageBuilder, and Line turns a received message into "name|field"
 * text. ScriptedPeer splits the recorded bytes on code 237 to list, filter, check and wait for the
 * client's messages. serveMap and LogInByKeyboard script the map and login exchanges, and
 * ClientAgainstPeer starts the built client aimed at the peer.
 */
#include "scripted_peer.h"
#include "net/map_wire.h"
#include "net/message_builder.h"
#include "support/message_bytes.h"
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace halvora::testing {

QByteArray Message(const char* name, std::initializer_list<QByteArray> fields) {
    MessageBuilder b(name);
    for (const auto& f : fields)
        b.text(QByteArrayView(f));
    return b.take();
}

QByteArray Zeros(const char* name, int count) {
    MessageBuilder b(name);
    for (int i = 0; i < count; ++i)
        b.num(0);
    return b.take();
}

// Example: "login\0bob\0\xED" loses 237, then its final 0, and gives "login|bob"; "login\0bob"
// gives "<unclosed>login|bob".
std::string Line(const QByteArray& message) {
    const QByteArray m = message.endsWith('\xED') ? message.chopped(1) : message;
    std::string text =
        m.endsWith('\0') ? m.chopped(1).toStdString() : "<unclosed>" + m.toStdString();
    std::replace(text.begin(), text.end(), '\0', '|');
    return text;
}

// With every item and NPC field zero, the map is served with no items and no NPCs.
QByteArray MapMessages(int number, const MapRecord& map) {
    MessageBuilder data("mapdata");
    data.num(number);
    EncodeMapFields(data, map);
    // Five fields for each item slot, four for each NPC slot.
    return data.take() + Zeros("mapitemdata", MapItemCapacity * 5) +
           Zeros("mapnpcdata", MapNpcCapacity * 4) + Message("mapdone", {});
}

void ScriptedPeer::send(const QByteArray& framed) {
    ASSERT_TRUE(write(framed));
}

void ScriptedPeer::send(std::initializer_list<QByteArray> fields) {
    send(Framed(fields));
}

std::vector<std::string> ScriptedPeer::messages() const {
    std::vector<std::string> out;
    // The part after the last 237 is empty or a message still arriving, so it is skipped. For
    // example, "a\0\xEDb\0" lists only "a".
    const QList<QByteArray> parts = received().split('\xED');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        out.push_back(Line(parts[i]));
    return out;
}

// Rebuilds the bytes from the listed lines, closing every element with 0 and every message with
// 237. Any trailing partial message, or an element not closed by 0, makes the result differ from
// what was received.
bool ScriptedPeer::onlyWholeMessages() const {
    QByteArray rebuilt;
    for (const std::string& m : messages()) {
        QByteArray bytes = QByteArray::fromStdString(m);
        bytes.replace('|', '\0');
        rebuilt += bytes + QByteArray("\0\xED", 2);
    }
    return rebuilt == received();
}

std::vector<std::string> ScriptedPeer::requests() const {
    std::vector<std::string> out;
    for (auto& m : messages())
        if (!IsPeriodic(m))
            out.push_back(m);
    return out;
}

// Counts every request since the start, so requests made before the call count toward `times`.
bool ScriptedPeer::waitFor(const std::string& request, int times, int ms) const {
    return QTest::qWaitFor(
        [&] {
            const auto r = requests();
            return std::count(r.begin(), r.end(), request) >= times;
        },
        ms);
}

// Waiting for the `times`-th answer skips the "needmap|yes" and "GmTime|0" left by earlier maps.
void ScriptedPeer::serveMap(int number, const MapRecord& map, int times) {
    send(Message("checkformap", {QByteArray::number(number), QByteArray::number(map.Revision)}));
    ASSERT_TRUE(waitFor("needmap|yes", times)) << ::testing::PrintToString(requests());
    send(MapMessages(number, map));
    ASSERT_TRUE(waitFor("GmTime|0", times)) << ::testing::PrintToString(requests());
}

// Skips the test where the client cannot run, and points the client at the peer's listening port.
void ClientAgainstPeer::SetUp() {
    if (const QString missing = ClientProgram::Missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(client_.lay());
    ASSERT_TRUE(client_.configure(peer_.port(), title_));
    ASSERT_TRUE(client_.startOnOwnDisplay(x_)) << "the client could not open a display";
}

void LogInByKeyboard(XSession& x, ScriptedPeer& peer) {
    ASSERT_TRUE(SubmitAccount(x, "alt+l", "Login", "bob", "secret"));
    ASSERT_TRUE(peer.waitFor("login|bob|secret|4|1|5"))
        << ::testing::PrintToString(peer.messages());
    // One character in the list, so Return on the Characters screen chooses it, and the client
    // asks for it as "usechar|1".
    peer.send(Message("allchars", {"Bob", "Warrior", "5", "", "", "0", "", "", "0"}));
    ASSERT_TRUE(x.focus("Characters"));
    ASSERT_TRUE(x.key("Return"));
    ASSERT_TRUE(peer.waitFor("usechar|1"));
}

} // namespace halvora::testing
