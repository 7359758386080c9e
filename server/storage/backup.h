#pragma once
// Copies of the database made while the server runs (SQLite's online backup, a consistent
// snapshot even mid-write), and the integrity check of the database and its copies.
#include <QString>
#include <vector>

namespace halvora::server {

inline constexpr const char* BackupFolder = "backups";
inline constexpr const char* DatabaseFileName = "halvora.db";

// Copies the database at `source` into `target` through a temporary file and a rename. The
// copy is a single file (no write-ahead log beside it). False with a reason.
bool BackupDatabase(const QString& source, const QString& target, QString* error);

// A new backups/halvora-<UTC time>.db of the data folder's database, then only the newest
// `keep` are kept. The new file's path, or empty with a reason.
QString MakeBackup(const QString& dataDir, int keep, QString* error);

// The backups of the data folder, oldest first.
QStringList Backups(const QString& dataDir);

struct CheckResult {
    QString path;
    bool sound = false;
    QString detail; // the first problem SQLite names
};

// SQLite's integrity check of the data folder's database and of every backup.
std::vector<CheckResult> CheckDatabases(const QString& dataDir);
CheckResult CheckDatabase(const QString& path);

} // namespace halvora::server
