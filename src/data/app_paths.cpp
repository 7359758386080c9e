/*
 * Chooses the folder the program's pictures and music are read from and the folder the user's
 * files go to, then maps relative names onto them whatever their case. ForExecutable picks one
 * shared folder only when the data folder stays the executable's own (gfx beside it, or found in
 * neither place) and that folder is writable. Otherwise data comes from share/halvora when that
 * has gfx, and user files go to the per-user folder, created if needed. resolve walks a name part
 * by part through FindEntry, which prefers the exact spelling, and keeps the given spelling once a
 * part is missing.
 */
#include "app_paths.h"
#include "platform.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace halvora {

namespace {

// Name of the entry of `dir` equal to `name` ignoring case, exact spelling first; empty if none.
QString FindEntry(const QString& dir, const QString& name, QDir::Filters kind) {
    // A direct check first avoids listing the folder and wins over a differently cased twin.
    const QFileInfo exact(dir + QLatin1Char('/') + name);
    // A file whose name matches a wanted folder does not count, and the reverse holds too.
    if (exact.exists() && ((kind & QDir::Dirs) ? exact.isDir() : exact.isFile()))
        return name;
    // Hidden and system entries are listed so they match as they would in the exact check. Sorting
    // by name makes the choice among several case variants repeatable.
    const QStringList entries =
        QDir(dir).entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

// The program's own folders, read-only in an install; any other name is the user's.
bool IsDataName(const QString& firstPart) {
    // Case-insensitive, so "GFX\\x.png" resolves under the data folder.
    return firstPart.compare(QLatin1String("gfx"), Qt::CaseInsensitive) == 0 ||
           firstPart.compare(QLatin1String("Music"), Qt::CaseInsensitive) == 0;
}

} // namespace

AppPaths::AppPaths() {
    const QString exe = ExecutableFolder();
    *this = ForExecutable(exe, platform::IsWritableFolder(exe), platform::UserDataFolder());
}

AppPaths::AppPaths(QString programFolder) : data_(programFolder), user_(std::move(programFolder)) {}

AppPaths::AppPaths(QString dataFolder, QString userFolder)
    : data_(std::move(dataFolder)), user_(std::move(userFolder)) {}

AppPaths AppPaths::ForExecutable(const QString& exeFolder, bool writable,
                                 const QString& userDataFolder) {
    QString data = exeFolder;
    // Only looked up when gfx is missing beside the executable; for a bin folder, its sibling
    // share/halvora becomes the data folder.
    if (FindEntry(exeFolder, QStringLiteral("gfx"), QDir::Dirs).isEmpty()) {
        const QString shared = QDir::cleanPath(exeFolder + QStringLiteral("/../share/halvora"));
        if (QFileInfo(shared + QStringLiteral("/gfx")).isDir())
            data = shared;
    }
    if (data == exeFolder && writable)
        return AppPaths(exeFolder);
    QDir().mkpath(userDataFolder);
    return AppPaths(data, userDataFolder);
}

QString AppPaths::ExecutableFolder() {
    return platform::ExecutableFolder();
}

QString AppPaths::resolve(const QString& relativeName) const {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Both separators split, and empty pieces from doubled or leading separators are dropped, so
    // "maps\\\\a.dat" and "/maps/a.dat" give the same parts; an empty name resolves to the user
    // folder itself.
    const QStringList parts = relativeName.split(separators, Qt::SkipEmptyParts);
    QString path = !parts.isEmpty() && IsDataName(parts.front()) ? data_ : user_;
    bool found = true; // while true, the path so far exists and later parts are looked up
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String("."))
            continue;
        // Refused outright rather than normalized, so no name climbs out of its root.
        if (part == QLatin1String(".."))
            return {};
        const bool last = i + 1 == parts.size();
        QString actual;
        if (found) {
            // Only the last part may be a file; if no file matches, it may still name a folder.
            actual = FindEntry(path, part, last ? QDir::Files : QDir::Dirs);
            if (actual.isEmpty() && last)
                actual = FindEntry(path, part, QDir::Dirs);
        }
        // Once a part is missing, later parts cannot exist, so they keep their spelling unchecked.
        // "Maps/New/a.dat" with no "new" folder gives user/maps/New/a.dat.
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
    // An empty path from a refused name counts as absent.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString AppPaths::mapsFolder() const {
    const QString actual = FindEntry(user_, QStringLiteral("maps"), QDir::Dirs);
    return user_ + QLatin1Char('/') + (actual.isEmpty() ? QStringLiteral("maps") : actual);
}

bool AppPaths::EnsureMapsFolder() const {
    // Checking in any case first keeps a "Maps" folder from getting a "maps" sibling on a
    // case-sensitive file system.
    if (!FindEntry(user_, QStringLiteral("maps"), QDir::Dirs).isEmpty())
        return true;
    return QDir(user_).mkpath(QStringLiteral("maps"));
}

} // namespace halvora
