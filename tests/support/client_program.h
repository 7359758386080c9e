#pragma once
// The built client in a program folder of its own (the program, its pictures, its config.ini),
// started on a private X display for the end-to-end tests that drive it with xdotool.
#include "support/x_session.h"
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace halvora::testing {

class ClientProgram {
public:
    // Why the client cannot be run here, empty when it can: no Xvfb or xdotool, or the client
    // (or one of `files`, relative to its build folder) is not built.
    static QString Missing(const QStringList& files = {});

    ClientProgram();
    ~ClientProgram();

    // Copies the program, its picture sheets and `files` (relative to the build folder).
    bool lay(const QStringList& files = {});
    // config.ini: the server at 127.0.0.1:`port`, the game name (which titles the game window)
    // and `extra` lines after the [IPCONFIG] section.
    bool configure(quint16 port, const QString& title, const QString& extra = {});

    // Starts the program on display `x`.
    bool start(XSession& x);
    // Starts the program on a display of its own, made in `x` when there is none. A client that
    // cannot open its display ends at once (seldom, under load, a fresh display is not yet
    // reachable for it): then it gets a new display, up to three times.
    bool startOnOwnDisplay(std::unique_ptr<XSession>& x);
    void stop();

    QString path(const QString& relative) const;
    QProcess& process() { return process_; }
    const QProcess& process() const { return process_; }

private:
    QTemporaryDir folder_;
    QProcess process_;
};

// From the main menu by keyboard: the menu entry `accelerator` (alt+l, alt+n ...) opens the
// account screen titled `screen`, where the name and the password are typed and sent.
bool SubmitAccount(XSession& x, const QString& accelerator, const QString& screen,
                   const QString& name, const QString& password);
// The same for a screen that already offers the name (Login after the account was made): the
// keyboard starts in the password box, and only the password is typed.
bool SubmitPassword(XSession& x, const QString& accelerator, const QString& screen,
                    const QString& password);

// HALVORA_E2E_SCREENSHOT=file.png keeps a picture of the screen to look at.
void KeepScreenshot(const XSession& x);

} // namespace halvora::testing
