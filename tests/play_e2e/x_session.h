#pragma once
// A private X display (Xvfb) and xdotool to type into the program shown on it. Every wait
// keeps this process's event loop running, so the in-process peer goes on receiving.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace halvora::testing {

class XSession {
public:
    static bool Available() {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // Starts Xvfb on the first free display from :70 on.
    bool start() {
        for (int n = 70; n < 130; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            server_.start(QStringLiteral("Xvfb"),
                          {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QTest::qWaitFor(
                    [&] {
                        return QFile::exists(socket) || server_.state() == QProcess::NotRunning;
                    },
                    10000) &&
                server_.state() == QProcess::Running) {
                display_ = QStringLiteral(":%1").arg(n);
                return true;
            }
            stopServer(); // taken meanwhile by someone else: try the next one
        }
        return false;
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
    void stopServer() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000))
                server_.kill();
            server_.waitForFinished(2000);
        }
    }
    QProcess server_;
    QString display_;
};

} // namespace halvora::testing
