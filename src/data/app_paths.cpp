#include "app_paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace halvora {

namespace {

// Name of the entry of `dir` equal to `name` ignoring case, exact spelling first; empty if none.
QString FindEntry(const QString& dir, const QString& name, QDir::Filters kind) {
    const QFileInfo exact(dir + QLatin1Char('/') + name);
    if (exact.exists() && ((kind & QDir::Dirs) ? exact.isDir() : exact.isFile()))
        return name;
    const QStringList entries =
        QDir(dir).entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

} // namespace

AppPaths::AppPaths() : folder_(ExecutableFolder()) {}

AppPaths::AppPaths(QString programFolder) : folder_(std::move(programFolder)) {}

QString AppPaths::ExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object (tools, some tests): ask the system where the executable lies.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.symLinkTarget()).absolutePath();
    return QDir::currentPath();
}

QString AppPaths::resolve(const QString& relativeName) const {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = relativeName.split(separators, Qt::SkipEmptyParts);
    QString path = folder_;
    bool found = true; // while true, the path so far exists and later parts are looked up
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return {};
        const bool last = i + 1 == parts.size();
        QString actual;
        if (found) {
            actual = FindEntry(path, part, last ? QDir::Files : QDir::Dirs);
            if (actual.isEmpty() && last)
                actual = FindEntry(path, part, QDir::Dirs);
        }
        if (actual.isEmpty()) {
            found = false;
            actual = part;
        }
        path += QLatin1Char('/') + actual;
    }
    return path;
}

bool AppPaths::AppFileExists(const QString& relativeName) const {
    const QString path = resolve(relativeName);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString AppPaths::mapsFolder() const {
    const QString actual = FindEntry(folder_, QStringLiteral("maps"), QDir::Dirs);
    return folder_ + QLatin1Char('/') + (actual.isEmpty() ? QStringLiteral("maps") : actual);
}

bool AppPaths::EnsureMapsFolder() const {
    if (!FindEntry(folder_, QStringLiteral("maps"), QDir::Dirs).isEmpty())
        return true;
    return QDir(folder_).mkpath(QStringLiteral("maps"));
}

} // namespace halvora
