// Backups of a live database: made while players play, sound after the server is killed, the
// newest kept, damaged ones named by the check.
#include "backup.h"
#include "database.h"
#include "server/test_client.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace halvora::testing {
namespace {

// Returns the single number a query yields on a read-only connection, or -1 when the file can't be
// opened, the query fails or it yields no row.
qint64 Count(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    qint64 n = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    // The close is outside the check because sqlite3_open_v2 can hand back a connection even when
    // opening fails.
    sqlite3_close_v2(db);
    return n;
}

// Runs the server program to its end; its exit code and what it printed.
std::pair<int, QByteArray> RunServer(const QStringList& args) {
    // Returns -1 with no output when the program does not start within 10 seconds or does not
    // finish within 60. Standard output and error are joined, so a test can search either.
    QProcess p;
    p.start(test::ServerBinary(), args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000))
        return {-1, {}};
    return {p.exitCode(), p.readAllStandardOutput() + p.readAllStandardError()};
}

// Three players are in the world before the backup starts, so the copy must hold their three
// accounts and characters.
TEST(Backups, ABackupMadeWhilePlayersPlaySurvivesAKill) {
    QTemporaryDir data;
    test::ServerProcess server(data.path());
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<test::Client>> players;
    const char* names[] = {"anna", "bert", "cleo"};
    for (const char* name : names) {
        auto c = std::make_unique<test::Client>();
        ASSERT_TRUE(c->connectTo(server.port()));
        ASSERT_GT(c->enterWorld(name, QByteArray(name) + "x"), 0) << name;
        players.push_back(std::move(c));
    }
    // They keep walking and talking while the copy is taken from another process.
    const QString copy = QDir(data.path()).filePath(QStringLiteral("copy.db"));
    QProcess backup;
    backup.start(test::ServerBinary(), {"--data", data.path(), "--backup", copy});
    ASSERT_TRUE(backup.waitForStarted(10000));
    // Players keep moving and chatting until the backup process ends, for at most 500 rounds.
    for (int round = 0; backup.state() != QProcess::NotRunning && round < 500; ++round) {
        for (auto& p : players) {
            p->send("playermove", {QByteArray::number(round % 4), "0"});
            p->send("saymsg", {"hello " + QByteArray::number(round)});
            p->drain(20);
        }
        backup.waitForFinished(10); // the sockets' waits alone do not notice the process end
    }
    ASSERT_TRUE(backup.state() == QProcess::NotRunning || backup.waitForFinished(60000));
    EXPECT_EQ(backup.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(backup.exitCode(), 0) << backup.readAllStandardError().constData();
    server.kill(); // no goodbye, no last save

    // The copy is checked only after the server is killed, so it must be whole on its own.
    const server::CheckResult r = server::CheckDatabase(copy);
    EXPECT_TRUE(r.sound) << r.detail.toStdString();
    EXPECT_EQ(Count(copy, "SELECT COUNT(*) FROM accounts"), 3);
    EXPECT_EQ(Count(copy, "SELECT COUNT(*) FROM characters"), 3);
    // A single file: nothing of it lives in a log beside it.
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-wal")));
    // The killed server's own database is sound too.
    EXPECT_TRUE(server::CheckDatabase(QDir(data.path()).filePath(server::DatabaseFileName)).sound);
}

// A database with one account is backed up five times with 3 as the second argument. Backups must
// then list exactly the last three made, oldest first, each sound and holding that account.
TEST(Backups, OnlyTheNewestAreKept) {
    QTemporaryDir data;
    {
        server::Database db;
        QString error;
        ASSERT_TRUE(db.open(QDir(data.path()).filePath(server::DatabaseFileName), &error))
            << error.toStdString();
        ASSERT_TRUE(db.createAccount(QStringLiteral("anna"), "hash", 0));
    }
    QStringList made;
    QString error;
    for (int i = 0; i < 5; ++i) {
        const QString path = server::MakeBackup(data.path(), 3, &error);
        ASSERT_FALSE(path.isEmpty()) << error.toStdString();
        made << path;
    }
    EXPECT_EQ(server::Backups(data.path()), made.mid(2));
    for (const QString& b : server::Backups(data.path())) {
        EXPECT_TRUE(server::CheckDatabase(b).sound) << b.toStdString();
        EXPECT_EQ(Count(b, "SELECT COUNT(*) FROM accounts"), 1);
    }
    // No file ending in .part is left beside the backups.
    EXPECT_TRUE(QFileInfo(made.last()).dir().entryList({"*.part"}, QDir::Files).isEmpty());
}

TEST(Backups, TheCheckNamesADamagedBackup) {
    QTemporaryDir data;
    {
        server::Database db;
        QString error;
        ASSERT_TRUE(db.open(QDir(data.path()).filePath(server::DatabaseFileName), &error));
        for (int i = 0; i < 200; ++i) // a few pages, so damage lands inside the data
            ASSERT_TRUE(
                db.createAccount(QStringLiteral("player%1").arg(i), QByteArray(200, 'h'), 0));
    }
    QString error;
    const QString good = server::MakeBackup(data.path(), 8, &error);
    const QString bad = server::MakeBackup(data.path(), 8, &error);
    ASSERT_FALSE(bad.isEmpty()) << error.toStdString();
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file must be longer than four 4096-byte pages, so the write at offset 8192 lands
        // inside the data.
        ASSERT_GT(f.size(), 4 * 4096);
        f.seek(2 * 4096);
        f.write(QByteArray(4096, '\x5a')); // a page of nonsense
    }
    // The results come in the order live database, good backup, damaged backup.
    const auto results = server::CheckDatabases(data.path());
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].sound) << results[0].detail.toStdString();
    EXPECT_TRUE(results[1].sound);
    EXPECT_EQ(results[1].path, good);
    EXPECT_FALSE(results[2].sound);
    EXPECT_EQ(results[2].path, bad);

    // "--check" exits 1 when any database is damaged and prints each path with its verdict; once
    // the damaged backup is removed it exits 0.
    const auto [code, out] = RunServer({"--data", data.path(), "--check"});
    EXPECT_EQ(code, 1) << out.constData();
    EXPECT_TRUE(out.contains("DAMAGED " + bad.toUtf8())) << out.constData();
    EXPECT_TRUE(out.contains("sound   " + good.toUtf8())) << out.constData();
    QFile::remove(bad);
    EXPECT_EQ(RunServer({"--data", data.path(), "--check"}).first, 0);
}

// A backup with no database present exits 1, says "no database" and creates no file at the target.
TEST(Backups, ABackupOfNoDatabaseFailsAndSaysSo) {
    QTemporaryDir data;
    const auto [code, out] =
        RunServer({"--data", data.path(), "--backup", data.filePath(QStringLiteral("x.db"))});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.contains("no database")) << out.constData();
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("x.db"))));
}

} // namespace
} // namespace halvora::testing
