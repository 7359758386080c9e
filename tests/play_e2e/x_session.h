#pragma once
// A private X display (Xvfb) and xdotool to type into the program shown on it. Every wait
// keeps this process's event loop running, so the in-process peer goes on receiving.
#include "support/stop_process.h"
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

namespace halvora::testing {

class XSession {
public:
    static bool Available() {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // Starts Xvfb on a free display. Xvfb picks the number itself and reports it on a pipe.
    // Two servers starting at once can both claim a number, so starts are taken one at a time
    // (a lock file shared by every test process), and the display must answer with this
    // session's own screen size before it counts as ours.
    bool start() {
        const int lock = ::open("/tmp/halvora-xvfb-start.lock", O_CREAT | O_RDWR, 0666);
        if (lock >= 0)
            ::flock(lock, LOCK_EX);
        const QString size = QStringLiteral("%1 1024").arg(1280 + 2 * (::getpid() % 100));
        bool ok = false;
        for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
            ok = startServer(size) &&
                 xdotool({QStringLiteral("getdisplaygeometry")}).startsWith(size);
            if (ok) {
                QTest::qWait(300);
                ok = server_.state() == QProcess::Running;
            }
            if (!ok)
                stopServer();
        }
        if (lock >= 0) {
            ::flock(lock, LOCK_UN);
            ::close(lock);
        }
        return ok;
    }
    ~XSession() { stopServer(); }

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
    bool startServer(const QString& size) {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        server_.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
             QStringLiteral("0"),
             QString(size).replace(QLatin1Char(' '), QLatin1Char('x')) + QStringLiteral("x24"),
             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ::close(fds[1]);
        QByteArray number;
        const bool reported = QTest::qWaitFor(
            [&] {
                pollfd p{fds[0], POLLIN, 0};
                char c = 0;
                while (::poll(&p, 1, 0) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
                    number += c;
                return c == '\n' || server_.state() == QProcess::NotRunning;
            },
            15000);
        ::close(fds[0]);
        if (!reported || number.isEmpty() || server_.state() != QProcess::Running)
            return false;
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }

    void stopServer() { StopProcess(server_); }
    QProcess server_;
    QString display_;
};

} // namespace halvora::testing
