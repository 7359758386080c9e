#pragma once
// A private X display (Xvfb) and xdotool to type into the program shown on it. Every wait
// keeps this process's event loop running, so the in-process peer goes on receiving.
#include "support/stop_process.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace halvora::testing {

class XSession {
public:
    static bool Available() {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // Starts Xvfb on a display number of its own. Each number in our range has a lock file that
    // this session holds from before its server starts until after that server has ended, so
    // no other test process can start a server on the same number while ours is still coming
    // up or shutting down (an X server that is going away removes the socket of its number).
    // The display must answer with this session's own screen size before it counts as ours.
    bool start() {
        const QString size = QStringLiteral("%1 1024").arg(1280 + 2 * (::getpid() % 100));
        const int first = ::getpid() % kDisplays;
        for (int i = 0; i < kDisplays; ++i) {
            const int number = kFirstDisplay + (first + i) % kDisplays;
            if (!claim(number))
                continue;
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (startServer(number, size)) {
                    QTest::qWait(300);
                    if (server_.state() == QProcess::Running)
                        return true;
                }
                stopServer();
            }
            release();
        }
        return false;
    }
    ~XSession() {
        stopServer();
        release();
    }

    QString display() const { return display_; }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("XAUTHORITY"));
        return env;
    }

    // Runs xdotool to its end; its output, or a null string when it failed.
    QString xdotool(const QStringList& args, int ms = 15000) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForStarted(5000))
            return {};
        (void)QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, ms);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(2000);
            return {};
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput()) + QStringLiteral(" ");
    }

    // Waits for a visible window whose title is exactly `title` and gives it the keyboard.
    bool focus(const QString& title, int ms = 20000) {
        const QString pattern = QStringLiteral("^%1$").arg(title);
        QString id;
        (void)QTest::qWaitFor(
            [&] {
                id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), pattern},
                             3000)
                         .trimmed();
                return !id.isEmpty();
            },
            ms);
        if (id.isEmpty())
            return false;
        id = id.section(QLatin1Char('\n'), 0, 0);
        // No window manager: the pointer goes over the window too, so focus-follows-pointer
        // agrees with the explicit focus.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("5"),
                 QStringLiteral("5")});
        const bool ok = !xdotool({QStringLiteral("windowfocus"), id}).isNull();
        QTest::qWait(300);
        return ok;
    }
    bool key(const QString& keys) {
        return !xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}).isNull();
    }
    bool keyDown(const QString& k) { return !xdotool({QStringLiteral("keydown"), k}).isNull(); }
    bool keyUp(const QString& k) { return !xdotool({QStringLiteral("keyup"), k}).isNull(); }
    bool type(const QString& text) {
        return !xdotool(
                    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text})
                    .isNull();
    }

private:
    static constexpr int kFirstDisplay = 340;
    static constexpr int kDisplays = 200;

    // Takes the lock of display `number` without waiting; refuses a number whose X server
    // (of anyone, e.g. one left behind by a test process that was killed) is still alive.
    bool claim(int number) {
        const QByteArray path =
            QStringLiteral("/tmp/halvora-xdisplay-%1.lock").arg(number).toLatin1();
        const int fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        QFile xlock(QStringLiteral("/tmp/.X%1-lock").arg(number));
        if (xlock.open(QIODevice::ReadOnly)) {
            const qint64 pid = xlock.readAll().trimmed().toLongLong();
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0) {
                ::close(fd);
                return false;
            }
        }
        lock_ = fd;
        return true;
    }
    void release() {
        if (lock_ >= 0) {
            ::flock(lock_, LOCK_UN);
            ::close(lock_);
            lock_ = -1;
        }
    }

    bool startServer(int number, const QString& size) {
        display_ = QStringLiteral(":%1").arg(number);
        // The server ends with this test process, even when the process is killed. No reset when
        // the last client leaves: a client connecting during a reset is refused.
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server_.start(
            QStringLiteral("Xvfb"),
            {display_, QStringLiteral("-screen"), QStringLiteral("0"),
             QString(size).replace(QLatin1Char(' '), QLatin1Char('x')) + QStringLiteral("x24"),
             QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!server_.waitForStarted(10000))
            return false;
        // Ready when the display answers with our screen size (a socket file alone could be a
        // stale one of a server that was killed).
        bool answered = false;
        (void)QTest::qWaitFor(
            [&] {
                answered = xdotool({QStringLiteral("getdisplaygeometry")}, 3000).startsWith(size);
                return answered || server_.state() == QProcess::NotRunning;
            },
            15000);
        return answered && server_.state() == QProcess::Running;
    }

    void stopServer() { StopProcess(server_); }
    int lock_ = -1;
    QProcess server_;
    QString display_;
};

} // namespace halvora::testing
