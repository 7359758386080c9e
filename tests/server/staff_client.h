#pragma once
// Scripted staff and players: joining the world as the real client does (map answered, the
// time echoed after it), and waiting for the line a request is answered with.
#include "test_client.h"

namespace halvora::test {

// The staff accounts of the staff tests, one per level, and the options that name them.
inline const QList<QByteArray> LevelAccounts = {"levelzero", "levelone", "leveltwo", "levelthree",
                                                "levelfour"};
inline const QList<QByteArray> LevelCharacters = {"Zed", "Una", "Duo", "Tri", "Quad"};
inline QStringList StaffOptions() {
    return {"--staff", "levelone=1",   "--staff", "leveltwo=2",
            "--staff", "levelthree=3", "--staff", "levelfour=4"};
}

// After "checkformap": the answer, the map's messages up to "mapdone", and the time echo the
// client sends after every map. Returns what arrived (from "checkformap" on).
inline QList<Fields> AnswerMap(Client& c, const QByteArray& need = "yes") {
    c.send("needmap", {need});
    QList<Fields> got = c.until("mapdone", 10000);
    c.send("GmTime", {"0"});
    return got;
}

inline Fields Find(const QList<Fields>& got, const QByteArray& name) {
    for (const Fields& f : got)
        if (f.value(0) == name)
            return f;
    return {};
}

// Creates the account and its character in slot 1 when they do not exist, then enters the
// world. Returns the player slot, 0 on failure; `map` receives every message from "loginok"
// to "ingame".
inline int Join(Client& c, quint16 port, const QByteArray& account, const QByteArray& character,
                QList<Fields>* map = nullptr) {
    if (!c.connectTo(port))
        return 0;
    c.alertFor("newaccount", {account, "secret1"}); // "taken" when it exists: fine
    const Fields chars = c.login(account, "secret1");
    if (chars.value(0) != "allchars")
        return 0;
    if (chars.value(1).isEmpty()) {
        c.send("addchar", {character, "0", "0", "1"});
        c.waitFor("allchars");
    }
    c.send("usechar", {"1"});
    QList<Fields> got = c.until("checkformap", 10000);
    const Fields ok = Find(got, "loginok");
    if (ok.size() < 2 || got.isEmpty() || got.back()[0] != "checkformap")
        return 0;
    c.send("needmap", {"yes"});
    got += c.until("ingame", 10000);
    if (got.back()[0] != "ingame")
        return 0;
    if (map)
        *map = got;
    c.send("GmTime", {"0"});
    return ok[1].toInt();
}

// Collects messages until one answers: a chat line ("playermsg" or "globalmsg") containing
// `part`, or, when `part` starts with '>', a message of the name after it. Empty when none
// comes in time; otherwise everything received, the answer last.
// The time is generous: only a failing test waits it out.
inline QList<Fields> Answer(Client& c, const QByteArray& part, int ms = 10000) {
    const bool byName = part.startsWith('>');
    const QByteArray name = byName ? part.mid(1) : QByteArray();
    QList<Fields> got;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        const QList<Fields> some =
            c.until(byName ? name : QByteArray("playermsg"), static_cast<int>(ms - t.elapsed()));
        got += some;
        for (const Fields& f : some)
            if (byName ? f.value(0) == name
                       : ((f.value(0) == "playermsg" || f.value(0) == "globalmsg") &&
                          f.value(1).contains(part)))
                return got;
    }
    return {};
}

// The answer's text (a chat line) or name; "<nothing>" when none came.
inline QByteArray AnswerText(Client& c, const QByteArray& part) {
    const QList<Fields> got = Answer(c, part);
    return got.isEmpty() ? QByteArray("<nothing>")
                         : (part.startsWith('>') ? got.back().value(0) : got.back().value(1));
}

// Whether the server closes the connection within the time.
inline bool Disconnected(Client& c, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (c.connected() && t.elapsed() < ms)
        c.none("", 100);
    return !c.connected();
}

// Answers a map the server sent among `got`, as the client would.
inline void SettleMap(Client& c, const QList<Fields>& got) {
    if (!Find(got, "checkformap").isEmpty())
        AnswerMap(c, "no");
}

} // namespace halvora::test
