// Backups of the database into backups/.
#include "backup.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace halvora::server {

namespace {

// One connection that closes itself.
struct Db {
    sqlite3* h = nullptr;
    // A failed open can still leave a handle that must be closed, and sqlite3_close_v2 accepts
    // null, so every exit path is covered by the destructor.
    ~Db() { sqlite3_close_v2(h); }
    // A null handle means the open could not even allocate one.
    QString error() const { return QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory"); }
};

bool Open(Db& db, const QString& path, int flags, QString* error) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db.h, flags, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, db.error());
        return false;
    }
    // Waits up to five seconds for a lock held by the running server before a call reports busy.
    sqlite3_busy_timeout(db.h, 5000);
    return true;
}

const QString DatabaseFile = QString::fromLatin1(DatabaseFileName);

} // namespace

bool BackupDatabase(const QString& source, const QString& target, QString* error) {
    if (!QFile::exists(source)) {
        *error = QStringLiteral("no database at %1").arg(source);
        return false;
    }
    // The copy is built under a .part name, with any leftover from an earlier attempt removed
    // first, so the target name only ever refers to a finished copy.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    {
        // Scoped so both connections are closed before the rename below.
        Db from, to;
        if (!Open(from, source, SQLITE_OPEN_READONLY, error) ||
            !Open(to, part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
            return false;
        sqlite3_backup* b = sqlite3_backup_init(to.h, "main", from.h, "main");
        if (!b) {
            *error = QStringLiteral("cannot copy %1: %2").arg(source, to.error());
            QFile::remove(part);
            return false;
        }
        // All pages in one step: one read transaction, so one consistent moment.
        int rc = SQLITE_OK;
        // BUSY and LOCKED are retried after 50 ms. DONE ends the loop, and any other code ends it
        // as a failure.
        do {
            rc = sqlite3_backup_step(b, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(b);
        // Setting the copy's journal mode to DELETE makes it a single file even when the source
        // runs in WAL mode.
        if (rc != SQLITE_DONE || sqlite3_exec(to.h, "PRAGMA journal_mode=DELETE", nullptr, nullptr,
                                              nullptr) != SQLITE_OK) {
            *error = QStringLiteral("cannot copy %1: %2").arg(source, to.error());
            QFile::remove(part);
            return false;
        }
    }
    // QFile::rename does not overwrite an existing file, so any old target is removed first.
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        *error = QStringLiteral("cannot rename %1 to %2").arg(part, target);
        QFile::remove(part);
        return false;
    }
    return true;
}

QStringList Backups(const QString& dataDir) {
    const QDir dir(QDir(dataDir).filePath(QLatin1String(BackupFolder)));
    QStringList out;
    // The names carry the time, so their order is the order they were made in.
    for (const QString& name :
         dir.entryList({QStringLiteral("halvora-*.db")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

QString MakeBackup(const QString& dataDir, int keep, QString* error) {
    const QDir data(dataDir);
    if (!data.mkpath(QLatin1String(BackupFolder))) {
        *error = QStringLiteral("cannot create %1").arg(data.filePath(QLatin1String(BackupFolder)));
        return {};
    }
    // The UTC stamp's digits run from year down to millisecond, so plain name order is time order.
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = QDir(data.filePath(QLatin1String(BackupFolder)))
                         .filePath(QStringLiteral("halvora-%1.db").arg(stamp));
    // Adds -2, -3 and so on until the name is free.
    for (int n = 2; QFile::exists(target); ++n) // two within a millisecond
        target = QDir(data.filePath(QLatin1String(BackupFolder)))
                     .filePath(QStringLiteral("halvora-%1-%2.db").arg(stamp).arg(n));
    if (!BackupDatabase(data.filePath(DatabaseFile), target, error))
        return {};
    QStringList all = Backups(dataDir);
    // Removes from the front of the name-sorted list. A keep below 1 still keeps one file.
    while (all.size() > std::max(keep, 1))
        QFile::remove(all.takeFirst());
    return target;
}

CheckResult CheckDatabase(const QString& path) {
    CheckResult r{path, false, {}};
    Db db;
    if (!QFile::exists(path)) {
        r.detail = QStringLiteral("missing");
        return r;
    }
    // On failure, Open writes the reason into r.detail and sound stays false.
    if (!Open(db, path, SQLITE_OPEN_READWRITE, &r.detail))
        return r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.h, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
        r.detail = db.error();
        return r;
    }
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        r.detail = QString::fromUtf8(text ? text : "");
        // Sound only when the single row reads exactly "ok" and no row follows it. A damaged file
        // yields one row per problem, and detail holds the first.
        r.sound = r.detail == QLatin1String("ok") && sqlite3_step(st) == SQLITE_DONE;
    } else {
        r.detail = db.error(); // "file is not a database" and the like
    }
    sqlite3_finalize(st);
    return r;
}

std::vector<CheckResult> CheckDatabases(const QString& dataDir) {
    std::vector<CheckResult> out;
    // The live database comes first, followed by the backups oldest first.
    out.push_back(CheckDatabase(QDir(dataDir).filePath(DatabaseFile)));
    for (const QString& b : Backups(dataDir))
        out.push_back(CheckDatabase(b));
    return out;
}

} // namespace halvora::server
