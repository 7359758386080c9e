// halvora-loadtest: starts halvora-server in a fresh data folder whose characters begin on the
// Green Fields (where players may fight), connects bots on loopback, lets each walk five steps
// a second, attack what stands next to it (NPCs and other bots) once a second, cast its spell
// every two seconds, chat every ten seconds and ask for its statistics twenty times a second,
// then reports the server's request-to-broadcast times and its CPU use. Bounded in bots and
// time; stops by itself. With --port the bots join a server already running on loopback instead
// (the soak test), and only the bots' own figures are reported.
#include "data/constants.h"
#include "data/platform.h"
#include "data/records.h"
#include "hostile.h"
#include "net/framing.h"
#include "net/map_wire.h"
#include "net/message.h"
#include "net/message_builder.h"
#include "world.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace halvora;
using namespace halvora::loadtest;

namespace {

QElapsedTimer Clock;
std::map<int, qint64> LastMoveSent; // by player slot: when its latest step left the bot
std::vector<qint64> ObservedMicros; // first bot to see a step: send to receive
std::map<int, bool> MoveSeen;

struct Bot {
    int index = 0;
    QTcpSocket socket;               // the connection as made, from the bot's own address
    std::unique_ptr<QSslSocket> tls; // with --tls: the same connection, encrypted
    QTcpSocket& io() { return tls ? *tls : socket; }
    FrameBuffer frames;
    std::vector<QByteArrayView> fields;
    int slot = 0;
    bool inGame = false;
    int x = 0, y = 0;
    MapRecord map;
    std::map<int, std::pair<int, int>> others; // slot -> position on our map
    std::map<int, std::pair<int, int>> npcs;
    int tick = 0, dir = DirDown;
    long statsSent = 0, statsAnswered = 0, movesSent = 0, refused = 0, chats = 0, attacks = 0,
         casts = 0, deaths = 0;
    QTimer timer;

    void send(const QByteArray& m) { io().write(m); }

    bool created = false;
    void sendCredentials() {
        if (!created)
            send(MessageBuilder("newaccount")
                     .text(AccountName(index))
                     .text(QByteArrayView("secret1"))
                     .take());
        else
            send(MessageBuilder("login")
                     .text(AccountName(index))
                     .text(QByteArrayView("secret1"))
                     .num(4)
                     .num(1)
                     .num(5)
                     .take());
    }

    bool freeTile(int tx, int ty) const {
        if (!MapRecord::InBounds(tx, ty))
            return false;
        const int a = map.tile(tx, ty).Attribute;
        if (a == TileBlocked || a == TileWarp || a == TileKey || a == TileKill)
            return false;
        for (const auto& [s, p] : others)
            if (p.first == tx && p.second == ty)
                return false;
        for (const auto& [s, p] : npcs)
            if (p.first == tx && p.second == ty)
                return false;
        return true;
    }

    void step() {
        int dirs[4] = {0, 1, 2, 3};
        std::shuffle(dirs, dirs + 4, *QRandomGenerator::global());
        for (int d : dirs) {
            const auto s = StepOf(d);
            if (freeTile(x + s.dx, y + s.dy)) {
                x += s.dx;
                y += s.dy;
                dir = d;
                LastMoveSent[slot] = Clock.nsecsElapsed();
                MoveSeen[slot] = false;
                send(MessageBuilder("playermove").num(d).num(2).take());
                ++movesSent;
                return;
            }
        }
    }

    // Turns towards an NPC or bot on a neighbouring tile, if there is one, and strikes.
    void attack() {
        for (int d = 0; d < 4; ++d) {
            const auto s = StepOf(d);
            bool there = false;
            for (const auto& [k, p] : npcs)
                there = there || (p.first == x + s.dx && p.second == y + s.dy);
            for (const auto& [k, p] : others)
                there = there || (p.first == x + s.dx && p.second == y + s.dy);
            if (there) {
                if (d != dir)
                    send(MessageBuilder("playerdir").num(d).take());
                dir = d;
                break;
            }
        }
        send(MessageBuilder("attack").take());
        ++attacks;
    }

    bool walking = false; // steps and chat once every bot is in
    void onTick() {
        ++tick;
        send(MessageBuilder("getstats").take());
        ++statsSent;
        if (!walking)
            return;
        if ((tick + index) % 20 == 0)
            attack();
        else if ((tick + index * 7) % 40 == 1) {
            send(MessageBuilder("cast").num(1).take());
            ++casts;
        } else if ((tick + index) % 4 == 0)
            step();
        if ((tick + index) % 20 == 0)
            send(MessageBuilder("playershpmp").take());
        if ((tick + index * 3) % 200 == 0) {
            send(MessageBuilder("saymsg")
                     .text(QStringLiteral("hello from bot %1").arg(index))
                     .take());
            ++chats;
        }
    }

    void onMessage(QByteArrayView m, const std::function<void()>& entered) {
        SplitFields(m, fields);
        const QByteArray name = fields[0].toByteArray().toLower();
        try {
            const MessageReader r(fields);
            if (name == "loginok") {
                slot = r.i32(1);
            } else if (name == "allchars") {
                if (r.text(1).isEmpty())
                    send(MessageBuilder("addchar")
                             .text(QStringLiteral("Bot%1").arg(index))
                             .num(0)
                             .num(index % 4)
                             .num(1)
                             .take());
                else
                    send(MessageBuilder("usechar").num(1).take());
            } else if (name == "checkformap") {
                others.clear();
                deaths += inGame ? 1 : 0; // a map change in the game: a death
                send(MessageBuilder("needmap").text(QByteArrayView("yes")).take());
            } else if (name == "mapdata") {
                DecodeMapFields(r, 2, map);
            } else if (name == "mapnpcdata") {
                npcs.clear();
                for (int i = 0; i < MapNpcCapacity; ++i)
                    if (r.i32(1 + 4 * i))
                        npcs[i + 1] = {r.i32(2 + 4 * i), r.i32(3 + 4 * i)};
            } else if (name == "npcdead") {
                npcs.erase(r.i32(1));
            } else if (name == "spawnnpc" || name == "npcmove") {
                const int k = r.i32(1);
                npcs[k] = name == "spawnnpc" ? std::pair{r.i32(3), r.i32(4)}
                                             : std::pair{r.i32(2), r.i32(3)};
            } else if (name == "playerdata") {
                const int s = r.i32(1);
                if (s == slot) {
                    x = r.i32(5);
                    y = r.i32(6);
                } else if (r.i32(4) != 0 && !r.text(2).isEmpty()) {
                    others[s] = {r.i32(5), r.i32(6)};
                } else {
                    others.erase(s);
                }
            } else if (name == "playermove") {
                const int s = r.i32(1);
                others[s] = {r.i32(2), r.i32(3)};
                if (!MoveSeen[s]) {
                    MoveSeen[s] = true;
                    ObservedMicros.push_back((Clock.nsecsElapsed() - LastMoveSent[s]) / 1000);
                }
            } else if (name == "playerxy") {
                x = r.i32(1);
                y = r.i32(2);
                ++refused;
            } else if (name == "picrstats") {
                ++statsAnswered;
            } else if (name == "ingame") {
                inGame = true;
                // Read the spell scrolls every character starts with; the one of its class
                // teaches the spell cast from the first entry.
                for (int s = 4; s <= 7; ++s)
                    send(MessageBuilder("USEITEM").num(s).take());
                entered();
            } else if (name == "alertmsg") {
                if (r.text(1).contains(QLatin1String("created"))) {
                    created = true;
                    sendCredentials();
                } else if (r.text(1).contains(QLatin1String("Too many")) ||
                           r.text(1).contains(QLatin1String("busy")))
                    // Password work is rationed; an honest client simply tries again.
                    QTimer::singleShot(1000, &socket, [this] { sendCredentials(); });
                else
                    std::fprintf(stderr, "bot %d: %s\n", index, qPrintable(r.text(1)));
            }
        } catch (const BadMessage&) {
            std::fprintf(stderr, "bot %d: malformed %s\n", index, name.constData());
        }
    }
};

// The built-in world with the characters starting, and coming back after a death, on the
// Green Fields, where players may fight; each carries a scroll for every class.
bool PrepareWorld(const QString& folder) {
    if (!QDir().mkpath(folder) || !server::InstallBuiltinWorld(folder, nullptr))
        return false;
    auto rewrite = [&](const QString& file, const QString& key, const QString& line,
                       const QString& extra) {
        QFile f(QDir(folder).filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        for (QString& l : lines)
            if (l.startsWith(key))
                l = line;
        lines << extra;
        f.setPermissions(f.permissions() | QFile::WriteOwner);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(lines.join(QLatin1Char('\n')).toUtf8());
        return true;
    };
    return rewrite(QStringLiteral("world.txt"), QStringLiteral("start ="),
                   QStringLiteral("start = 2 7 7"),
                   QStringLiteral("starter_item = 14 1\nstarter_item = 37 1\n"
                                  "starter_item = 40 1\nstarter_item = 39 1\n")) &&
           rewrite(QStringLiteral("maps/02-fields.txt"), QStringLiteral("boot ="),
                   QStringLiteral("boot = 2 7 7"), QString());
}

qint64 Percentile(std::vector<qint64> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int botCount = 70, seconds = 60, hostileCount = 0;
    bool tls = false;
    quint16 port = 0;
    QString serverPath =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("halvora-server"));
    QStringList args = app.arguments();
    // --tls: the server speaks TLS and every bot connects with it.
    tls = args.removeAll(QStringLiteral("--tls")) > 0;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--bots"))
            botCount = std::clamp(args[i + 1].toInt(), 1, PlayerCapacity);
        else if (args[i] == QLatin1String("--seconds"))
            seconds = std::clamp(args[i + 1].toInt(), 1, 3600);
        else if (args[i] == QLatin1String("--hostile"))
            hostileCount = std::clamp(args[i + 1].toInt(), 0, 50);
        else if (args[i] == QLatin1String("--server"))
            serverPath = args[i + 1];
        else if (args[i] == QLatin1String("--port"))
            port = static_cast<quint16>(args[i + 1].toUInt());
    }
    Clock.start();
    QTemporaryDir data;
    const QString report = data.filePath(QStringLiteral("latency.txt"));
    {
        QFile ini(data.filePath(QStringLiteral("server.ini")));
        ini.open(QIODevice::WriteOnly);
        // Bots run at five steps a second for the whole minute: running costs no stamina here.
        ini.write("run_stamina_cost = 0\n");
        // Seventy accounts wait their turn on the password thread; on a busy machine that
        // takes longer than a connection may normally stay without logging in.
        ini.write("login_seconds = 900\n");
    }
    if (!PrepareWorld(data.filePath(QStringLiteral("world")))) {
        std::fprintf(stderr, "cannot prepare the world in %s\n", qPrintable(data.path()));
        return 1;
    }
    QProcess server;
    if (port == 0) {
        QStringList serverArgs{"--port", "0", "--data", data.path(), "--latency-report", report};
        if (tls)
            serverArgs << QStringLiteral("--tls");
        server.start(serverPath, serverArgs);
        QByteArray line;
        // With TLS the fingerprint comes first; making the certificate takes a moment.
        while (!line.startsWith("listening on")) {
            if (!server.canReadLine() && !server.waitForReadyRead(10000)) {
                std::fprintf(stderr, "the server did not start\n");
                return 1;
            }
            while (server.canReadLine() && !line.startsWith("listening on"))
                line = server.readLine().trimmed();
        }
        port = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).toUInt());
        std::printf("%s%s; %d bots, %d s\n", line.constData(), tls ? " (TLS)" : "", botCount,
                    seconds);
    } else {
        std::printf("joining 127.0.0.1:%u; %d bots, %d s\n", port, botCount, seconds);
    }
    const bool ownServer = server.state() == QProcess::Running;

    std::vector<std::unique_ptr<Bot>> bots;
    std::vector<std::unique_ptr<Hostile>> hostiles;
    int entered = 0, disconnected = 0, nextBot = 0;
    std::function<void()> connectNext;
    double cpuStart = 0;
    qint64 wallStart = 0;
    bool measuring = false;
    auto beginMeasuring = [&] {
        measuring = true;
        ObservedMicros.clear();
        cpuStart = ownServer ? platform::ProcessCpuSeconds(server.processId()) : 0;
        wallStart = Clock.elapsed();
        for (auto& b : bots)
            b->walking = true;
        for (int i = 0; i < hostileCount; ++i) {
            auto h = std::make_unique<Hostile>();
            h->index = i;
            h->port = port;
            h->reconnect();
            hostiles.push_back(std::move(h));
        }
        QTimer::singleShot(seconds * 1000, &app, [&] {
            for (auto& b : bots)
                b->timer.stop();
            long hostileConnects = 0;
            for (auto& h : hostiles) {
                h->stopped = true;
                h->timer.stop();
                hostileConnects += h->connects;
                if (h->socket)
                    h->socket->abort();
            }
            const double memory =
                ownServer ? platform::ProcessPeakMemoryMiB(server.processId()) : 0;
            const double cpu =
                ownServer ? platform::ProcessCpuSeconds(server.processId()) - cpuStart : 0;
            const double wall = static_cast<double>(Clock.elapsed() - wallStart) / 1000.0;
            QTimer::singleShot(1500, &app, [&, cpu, wall, memory, hostileConnects] {
                const int lost = disconnected; // before the server's own stop closes everyone
                if (ownServer) {
                    server.terminate();
                    server.waitForFinished(10000);
                }
                long sent = 0, answered = 0, moves = 0, refused = 0, chats = 0, attacks = 0,
                     casts = 0, deaths = 0;
                for (auto& b : bots) {
                    attacks += b->attacks;
                    casts += b->casts;
                    deaths += b->deaths;
                    sent += b->statsSent;
                    answered += b->statsAnswered;
                    moves += b->movesSent;
                    refused += b->refused;
                    chats += b->chats;
                }
                // The report's timings are shown as they are; the pacing counters go beside
                // the steps below (-1: no figure, the server is not ours).
                long paceSteps = -1, paceCrossings = -1;
                QFile f(report);
                if (ownServer && f.open(QIODevice::ReadOnly)) {
                    QByteArray times;
                    for (const QByteArray& line : f.readAll().split('\n')) {
                        if (line.startsWith("pace_refused_steps "))
                            paceSteps = line.mid(19).toLong();
                        else if (line.startsWith("pace_refused_crossings "))
                            paceCrossings = line.mid(23).toLong();
                        else if (!line.isEmpty())
                            times += line + '\n';
                    }
                    std::printf("server request-to-broadcast times (playermove, saymsg, attack, "
                                "cast):\n%s",
                                times.constData());
                }
                std::printf(
                    "bots seeing a step (send to first receive): p50 %lld us, p99 %lld us\n",
                    Percentile(ObservedMicros, 0.5), Percentile(ObservedMicros, 0.99));
                if (ownServer) {
                    std::printf("server CPU: %.2f s in %.1f s = %.1f%% of one core\n", cpu, wall,
                                100.0 * cpu / wall);
                    std::printf("server peak memory %.1f MiB\n", memory);
                }
                std::printf("%d hostile connections made %ld connects", hostileCount,
                            hostileConnects);
                // Only the hostile connections cross maps; the bots only step.
                if (hostileCount > 0 && paceCrossings >= 0)
                    std::printf(", map crossings refused for pace %ld", paceCrossings);
                std::printf("\n");
                std::printf("steps sent %ld (refused %ld", moves, refused);
                if (paceSteps >= 0)
                    std::printf(", refused for pace %ld", paceSteps);
                std::printf("), chat lines %ld, getstats %ld answered %ld, disconnected %d\n",
                            chats, sent, answered, lost);
                std::printf("attacks %ld, casts %ld, deaths %ld\n", attacks, casts, deaths);
                app.exit(lost == 0 && answered >= sent ? 0 : 1); // levels and kills add a few
            });
        });
    };
    for (int i = 0; i < botCount; ++i) {
        auto b = std::make_unique<Bot>();
        b->index = i;
        Bot* raw = b.get();
        QObject::connect(&raw->timer, &QTimer::timeout, &app, [raw] { raw->onTick(); });
        const auto wire = [&, raw](QTcpSocket& io) {
            QObject::connect(&io, &QTcpSocket::disconnected, &app, [&] { ++disconnected; });
            QObject::connect(&io, &QTcpSocket::readyRead, &app, [&, raw] {
                const QByteArray bytes = raw->io().readAll();
                raw->frames.feed(bytes, [&, raw](QByteArrayView m) {
                    raw->onMessage(m, [&, raw] {
                        // In the game a client asks for its statistics at once, as a real one
                        // does (the server lets go of players that fall silent).
                        raw->timer.start(50);
                        connectNext();
                        if (++entered == botCount && !measuring) {
                            std::printf("all %d bots in the game after %.1f s; measuring\n",
                                        botCount, static_cast<double>(Clock.elapsed()) / 1000.0);
                            std::fflush(stdout);
                            beginMeasuring();
                        }
                    });
                });
            });
        };
        if (!tls) {
            wire(raw->socket);
            QObject::connect(&raw->socket, &QTcpSocket::connected, &app,
                             [raw] { raw->sendCredentials(); });
        } else {
            // Qt's TLS socket cannot be bound to an address of its own, so the bound plain
            // socket connects and the TLS socket takes the connection over before a byte moves.
            QObject::connect(&raw->socket, &QTcpSocket::connected, &app, [&, raw, wire] {
                QTimer::singleShot(0, &app, [&, raw, wire] {
                    const qintptr fd = platform::DuplicateSocket(raw->socket.socketDescriptor());
                    raw->socket.abort();
                    raw->tls = std::make_unique<QSslSocket>();
                    if (fd < 0 || !raw->tls->setSocketDescriptor(fd)) {
                        ++disconnected;
                        return;
                    }
                    // The test's own server, a self-signed certificate made a moment ago.
                    raw->tls->setPeerVerifyMode(QSslSocket::VerifyNone);
                    wire(*raw->tls);
                    QObject::connect(raw->tls.get(), &QSslSocket::encrypted, &app,
                                     [raw] { raw->sendCredentials(); });
                    raw->tls->startClientEncryption();
                });
            });
        }
        bots.push_back(std::move(b));
    }
    // Players come from many addresses, a few each, as the server's limits expect, and not all
    // in the same second: a few dozen wait at the door at a time.
    connectNext = [&] {
        if (nextBot >= botCount)
            return;
        Bot* raw = bots[static_cast<std::size_t>(nextBot)].get();
        raw->socket.bind(QHostAddress(QStringLiteral("127.0.1.%1").arg(1 + nextBot / 3)));
        raw->socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        ++nextBot;
    };
    for (int i = 0; i < 24; ++i)
        connectNext();
    // Bounded whatever happens: the measuring ends by itself, and entering gets ten minutes (two
    // password checks per bot add up to minutes for 70 bots on a loaded machine).
    QTimer::singleShot(600 * 1000, &app, [&] {
        if (measuring)
            return;
        std::fprintf(stderr, "gave up: %d of %d bots entered\n", entered, botCount);
        if (ownServer)
            server.kill();
        app.exit(2);
    });
    return app.exec();
}
