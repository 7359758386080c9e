/*
 * Runs the built client as its own process. Missing says why it cannot run, lay copies the
 * program, its sheets and extra files into a temporary folder, and configure writes its
 * config.ini. start or startOnOwnDisplay then launch it with an X session's environment. Free
 * helpers drive the account screens by keyboard through xdotool and save a screenshot of the
 * display. The destructor stops the process.
 */
#include "client_program.h"
#include "support/program_folder.h"
#include "support/stop_process.h"
#include <QDir>
#include <QFile>

namespace halvora::testing {

namespace {

// What a program folder holds from the build: the program, its sheets and `files`.
QStringList FromBuild(const QStringList& files) {
    return files + SheetFiles() + QStringList{QStringLiteral("halvora")};
}

} // namespace

// An empty HALVORA_BIN reports the first needed file as not built.
QString ClientProgram::Missing(const QStringList& files) {
    if (!XSession::Available())
        return QStringLiteral("Xvfb and xdotool are needed (scripts/install-deps)");
    const QDir bin(BuildFolder());
    for (const QString& f : FromBuild(files))
        if (BuildFolder().isEmpty() || !QFile::exists(bin.filePath(f)))
            return QStringLiteral("the client is not built (%1)").arg(f);
    return {};
}

ClientProgram::ClientProgram() = default;

ClientProgram::~ClientProgram() {
    stop();
}

// Creates an empty maps folder next to the program. Only the owner gets read and execute
// permission on the copied program, so it can be run.
bool ClientProgram::lay(const QStringList& files) {
    const QDir dir(folder_.path());
    if (!folder_.isValid() || !dir.mkpath(QStringLiteral("maps")) ||
        !CopyFromBuild(folder_.path(), FromBuild(files)))
        return false;
    return QFile::setPermissions(dir.filePath(QStringLiteral("halvora")),
                                 QFile::ExeOwner | QFile::ReadOwner);
}

// Truncate replaces any earlier config. `extra` is appended as it stands after GAME_NAME. The text
// is written as Latin-1, and false is returned when nothing was written.
bool ClientProgram::configure(quint16 port, const QString& title, const QString& extra) {
    QFile ini(path(QStringLiteral("config.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString text = QStringLiteral("[IPCONFIG]\nIP=127.0.0.1\nPORT=%1\nGAME_NAME=%2\n%3")
                             .arg(port)
                             .arg(title, extra);
    return ini.write(text.toLatin1()) > 0;
}

// Stopping first ends a client from an earlier start. The child gets the session's DISPLAY and the
// xcb platform, and its error output goes to the test's own output.
bool ClientProgram::start(XSession& x) {
    stop();
    process_.setProcessEnvironment(x.environment());
    process_.setWorkingDirectory(folder_.path());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(path(QStringLiteral("halvora")), {});
    return process_.waitForStarted(10000);
}

// A client still running after 2 s counts as started. One that ended sooner is taken as unable to
// open its display, so the session is dropped and a fresh one is made on the next attempt. A
// session passed in is used for the first attempt.
bool ClientProgram::startOnOwnDisplay(std::unique_ptr<XSession>& x) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!x) {
            x = std::make_unique<XSession>();
            if (!x->start())
                return false;
        }
        if (!start(*x))
            return false;
        if (!QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning; }, 2000))
            return true;
        x.reset();
    }
    return false;
}

void ClientProgram::stop() {
    StopProcess(process_);
}

QString ClientProgram::path(const QString& relative) const {
    return QDir(folder_.path()).filePath(relative);
}

// The && chain stops at the first failing xdotool step. The main menu window is titled MMORPG, and
// Tab moves from the name box to the password box.
bool SubmitAccount(XSession& x, const QString& accelerator, const QString& screen,
                   const QString& name, const QString& password) {
    return x.focus(QStringLiteral("MMORPG")) && x.key(accelerator) && x.focus(screen) &&
           x.type(name) && x.key(QStringLiteral("Tab")) && x.type(password) &&
           x.key(QStringLiteral("Return"));
}

bool SubmitPassword(XSession& x, const QString& accelerator, const QString& screen,
                    const QString& password) {
    return x.focus(QStringLiteral("MMORPG")) && x.key(accelerator) && x.focus(screen) &&
           x.type(password) && x.key(QStringLiteral("Return"));
}

// import runs to its end and grabs the display's root window; its exit code is ignored.
void KeepScreenshot(const XSession& x) {
    if (const QString shot = qEnvironmentVariable("HALVORA_E2E_SCREENSHOT"); !shot.isEmpty())
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-display"), x.display(), QStringLiteral("-window"),
                           QStringLiteral("root"), shot});
}

} // namespace halvora::testing
