#include "test_client.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>

namespace halvora::test {

QString ServerBinary() {
    // HALVORA_BIN names the program folder; without it, the one beside the tests' folder.
    const QByteArray bin = qgetenv("HALVORA_BIN");
    // With HALVORA_BIN unset, a tests folder at /x/tests resolves to /x/tests/../bin.
    const QString dir = bin.isEmpty()
                            ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")
                            : QString::fromLocal8Bit(bin);
    return QDir(dir).filePath(QStringLiteral("halvora-server"));
}

bool ServerProcess::start(const QStringList& extra) {
    // NPCs wander at random; tests that walk want a quiet world unless they say otherwise.
    QFile settings(QDir(dataDir_).filePath(QStringLiteral("server.ini")));
    // An existing server.ini is left as written by the test, apart from the two limits appended
    // below.
    if (!settings.exists() && settings.open(QIODevice::WriteOnly)) {
        settings.write("spawn_npcs = 0\n");
        // Staff named on the command line register from the test, as a new sandbox's owner would.
        QStringList names;
        // The i + 1 bound skips a trailing "--staff" that has no value; "dave=3" yields "dave".
        for (qsizetype i = 0; i + 1 < extra.size(); ++i)
            if (extra[i] == QLatin1String("--staff"))
                names << extra[i + 1].section(QLatin1Char('='), 0, 0);
        if (!names.isEmpty())
            settings.write("staff_register = " + names.join(QLatin1String(", ")).toLatin1() + "\n");
    }
    settings.close();
    // Every test client comes from 127.0.0.1 and many tests put more players in the world than
    // one address may; the tests of that limit name it themselves.
    // Scripted clients are silent between requests where the real one asks for its stats many
    // times a second: on a loaded machine a long test would lose its quiet players to the
    // silence limit. The tests of that limit name it themselves.
    if (settings.open(QIODevice::ReadWrite)) {
        // Reading everything first moves the position to the end, so the writes below append.
        // Their leading newline keeps them off a last line that has no newline of its own.
        const QByteArray named = settings.readAll();
        if (!named.contains("max_players_per_address"))
            settings.write("\nmax_players_per_address = 100\n");
        if (!named.contains("silence_seconds"))
            settings.write("\nsilence_seconds = 3600\n");
    }
    settings.close();
    proc_.setProgram(ServerBinary());
    // Port 0 lets the system pick a free port; the real one is read from the server's output
    // below.
    proc_.setArguments(QStringList{"--port", "0", "--data", dataDir_} + extra);
    // The channels are kept separate, so readLine sees only stdout.
    proc_.setProcessChannelMode(QProcess::SeparateChannels);
    proc_.start();
    if (!proc_.waitForStarted(5000))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (proc_.canReadLine()) {
            const QByteArray line = proc_.readLine().trimmed();
            if (line.startsWith("listening on ")) {
                port_ = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).toUInt());
                return port_ != 0;
            }
        }
        // A server that exits before it prints the line fails at once instead of waiting out the
        // 10 seconds.
        if (proc_.state() != QProcess::Running)
            return false;
        proc_.waitForReadyRead(100);
    }
    return false;
}

void ServerProcess::terminate() {
    if (proc_.state() == QProcess::NotRunning)
        return;
    proc_.terminate();
    proc_.waitForFinished(10000);
}

void ServerProcess::kill() {
    if (proc_.state() == QProcess::NotRunning)
        return;
    // Unlike terminate, this ends the process without letting it shut down normally.
    proc_.kill();
    proc_.waitForFinished(5000);
}

bool Client::connectTo(quint16 port) {
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket_.waitForConnected(3000);
}

// For example, send("needmap", {"yes"}) writes "needmap", NUL, "yes", NUL and then the 0xED byte.
void Client::send(const QByteArray& name, const QList<QByteArray>& fields) {
    QByteArray m = name;
    m.append('\0');
    for (const auto& f : fields) {
        m += f;
        m.append('\0');
    }
    m.append('\xED');
    sendRaw(m);
}

void Client::sendRaw(const QByteArray& bytes) {
    socket_.write(bytes);
    socket_.waitForBytesWritten(1000);
}

// Returns false only when nothing arrived in time. A message cut off mid-way stays in buffer_
// until its 0xED byte comes.
bool Client::readSome(int ms) {
    if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(ms))
        return false;
    buffer_ += socket_.readAll();
    qsizetype end;
    while ((end = buffer_.indexOf('\xED')) >= 0) {
        const QByteArray msg = buffer_.left(end);
        buffer_.remove(0, end + 1);
        if (msg.isEmpty())
            continue;
        Fields f = msg.split('\0');
        // This drops the empty field left by the final NUL: "x" NUL splits into {"x", ""} and
        // becomes {"x"}.
        if (f.size() > 1 && f.back().isEmpty())
            f.removeLast();
        inbox_.push_back(f);
    }
    return true;
}

Fields Client::waitFor(const QByteArray& name, int ms) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        for (auto it = inbox_.begin(); it != inbox_.end(); ++it)
            if ((*it)[0] == name) {
                Fields f = *it;
                // Everything before the match is erased as well, so messages skipped here are lost
                // to later waits.
                inbox_.erase(inbox_.begin(), it + 1);
                return f;
            }
        const auto left = ms - t.elapsed();
        // Returns empty only once the full time has passed; bytes that did arrive are searched on
        // the next pass.
        if (left <= 0 || !readSome(static_cast<int>(left)))
            if (t.elapsed() >= ms)
                return {};
    }
}

QList<Fields> Client::until(const QByteArray& name, int ms) {
    QList<Fields> out;
    QElapsedTimer t;
    t.start();
    for (;;) {
        // The match is returned as the last element. A name that no message has, such as "-",
        // collects everything for the whole time.
        while (!inbox_.empty()) {
            out << inbox_.front();
            inbox_.pop_front();
            if (out.back()[0] == name)
                return out;
        }
        const auto left = ms - t.elapsed();
        if (left <= 0 || (!readSome(static_cast<int>(left)) && t.elapsed() >= ms))
            return out;
    }
}

bool Client::none(const QByteArray& name, int ms) {
    QElapsedTimer t;
    t.start();
    // Reads for the full time, even after a match arrives, and removes nothing from the inbox.
    while (t.elapsed() < ms)
        readSome(static_cast<int>(ms - t.elapsed()));
    for (const auto& f : inbox_)
        if (f[0] == name)
            return false;
    return true;
}

void Client::drain(int ms) {
    none("", ms);
    inbox_.clear();
}

QByteArray Client::alertFor(const QByteArray& request, const QList<QByteArray>& fields) {
    send(request, fields);
    const Fields f = waitFor("alertmsg");
    return f.size() > 1 ? f[1] : QByteArray("<no alert>");
}

bool Client::newAccount(const QByteArray& name, const QByteArray& password) {
    return alertFor("newaccount", {name, password}).contains("created");
}

// Returns the first alertmsg or allchars among the messages up to allchars, or empty when neither
// came.
Fields Client::login(const QByteArray& name, const QByteArray& password) {
    send("login", {name, password, "4", "1", "5"});
    const QList<Fields> got = until("allchars");
    for (const Fields& f : got)
        if (f[0] == "alertmsg" || f[0] == "allchars")
            return f;
    return {};
}

// Needs a new account, because newAccount must report "created"; the character goes into slot 1,
// and the result is the player slot from field 1 of "loginok".
int Client::enterWorld(const QByteArray& account, const QByteArray& character, int classIndex) {
    if (!newAccount(account, "secret1"))
        return 0;
    Fields chars = login(account, "secret1");
    if (chars.value(0) != "allchars")
        return 0;
    send("addchar", {character, "0", QByteArray::number(classIndex), "1"});
    if (waitFor("allchars").isEmpty())
        return 0;
    send("usechar", {"1"});
    const Fields ok = waitFor("loginok");
    if (ok.size() < 2 || waitFor("checkformap").isEmpty())
        return 0;
    send("needmap", {"yes"});
    if (waitFor("ingame").isEmpty())
        return 0;
    return ok[1].toInt();
}

} // namespace halvora::test
