#include "client_program.h"
#include "support/stop_process.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace halvora::testing {

namespace {

constexpr const char* Sheets[] = {"gfx/tiles.bmp", "gfx/sprites.bmp", "gfx/items.bmp"};

QString BuildFolder() {
    return qEnvironmentVariable("HALVORA_BIN");
}

} // namespace

QString ClientProgram::Missing(const QStringList& files) {
    if (!XSession::Available())
        return QStringLiteral("Xvfb and xdotool are needed (scripts/install-deps)");
    const QDir bin(BuildFolder());
    QStringList needed = files;
    needed << QStringLiteral("halvora");
    for (const char* sheet : Sheets)
        needed << QLatin1String(sheet);
    for (const QString& f : needed)
        if (BuildFolder().isEmpty() || !QFile::exists(bin.filePath(f)))
            return QStringLiteral("the client is not built (%1)").arg(f);
    return {};
}

ClientProgram::ClientProgram() = default;

ClientProgram::~ClientProgram() {
    stop();
}

bool ClientProgram::lay(const QStringList& files) {
    const QDir bin(BuildFolder());
    const QDir dir(folder_.path());
    if (!folder_.isValid() || !dir.mkpath(QStringLiteral("gfx")) ||
        !dir.mkpath(QStringLiteral("maps")))
        return false;
    QStringList copies = files;
    copies << QStringLiteral("halvora");
    for (const char* sheet : Sheets)
        copies << QLatin1String(sheet);
    for (const QString& f : copies) {
        if (!dir.mkpath(QFileInfo(f).path()) || !QFile::copy(bin.filePath(f), dir.filePath(f)))
            return false;
    }
    return QFile::setPermissions(dir.filePath(QStringLiteral("halvora")),
                                 QFile::ExeOwner | QFile::ReadOwner);
}

bool ClientProgram::configure(quint16 port, const QString& title, const QString& extra) {
    QFile ini(path(QStringLiteral("config.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString text = QStringLiteral("[IPCONFIG]\nIP=127.0.0.1\nPORT=%1\nGAME_NAME=%2\n%3")
                             .arg(port)
                             .arg(title, extra);
    return ini.write(text.toLatin1()) > 0;
}

bool ClientProgram::start(XSession& x) {
    stop();
    process_.setProcessEnvironment(x.environment());
    process_.setWorkingDirectory(folder_.path());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(path(QStringLiteral("halvora")), {});
    return process_.waitForStarted(10000);
}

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

void KeepScreenshot(const XSession& x) {
    if (const QString shot = qEnvironmentVariable("HALVORA_E2E_SCREENSHOT"); !shot.isEmpty())
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-display"), x.display(), QStringLiteral("-window"),
                           QStringLiteral("root"), shot});
}

} // namespace halvora::testing
