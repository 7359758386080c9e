// halvora-server: the sandbox game server.
#include "backup.h"
#include "data/platform.h"
#include "game_server.h"
#include "world_export.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program name so the parser sees only the options.
    args.removeFirst();
    const auto parsed = halvora::server::ParseServerOptions(args);
    // No options means the parser has already answered, for example with help text. That goes to
    // stdout with exit code 0, and a mistake goes to stderr with code 2.
    if (!parsed.options) {
        std::fputs(qPrintable(parsed.message), parsed.error ? stderr : stdout);
        return parsed.error ? 2 : 0;
    }
    // Export, backup and check each run alone and exit without starting the server. They are tried
    // in this order, so an export wins when several are given.
    if (!parsed.options->exportWorld.isEmpty()) {
        QString error;
        if (!halvora::server::ExportWorld(parsed.options->dataDir, parsed.options->exportWorld,
                                          &error)) {
            std::fprintf(stderr, "halvora-server: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("exported the world of %s to %s\n", qPrintable(parsed.options->dataDir),
                    qPrintable(parsed.options->exportWorld));
        return 0;
    }
    if (!parsed.options->backupTo.isEmpty()) {
        QString error;
        // The backup copies the database file that lives directly in the data directory.
        const QString db = QDir(parsed.options->dataDir)
                               .filePath(QLatin1String(halvora::server::DatabaseFileName));
        if (!halvora::server::BackupDatabase(db, parsed.options->backupTo, &error)) {
            std::fprintf(stderr, "halvora-server: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("backed up %s to %s\n", qPrintable(db), qPrintable(parsed.options->backupTo));
        return 0;
    }
    if (parsed.options->check) {
        bool allSound = true;
        // Every database gets one line, and damaged ones also show the detail. The exit code is 1
        // if any database is damaged.
        for (const auto& r : halvora::server::CheckDatabases(parsed.options->dataDir)) {
            allSound = allSound && r.sound;
            std::printf("%s %s%s\n", r.sound ? "sound  " : "DAMAGED", qPrintable(r.path),
                        r.sound ? "" : qPrintable(QStringLiteral(": ") + r.detail));
        }
        return allSound ? 0 : 1;
    }

    halvora::server::GameServer server(*parsed.options);
    // SIGTERM or Ctrl-C: every player saved, then a clean stop.
    if (!halvora::platform::OnTerminationRequest(&app, [&] {
            // shutDown saves and removes everyone before the event loop is told to quit.
            const int saved = server.shutDown();
            std::printf("stopped; saved %d player%s\n", saved, saved == 1 ? "" : "s");
            std::fflush(stdout);
            app.quit();
        })) {
        std::perror("halvora-server");
        return 1;
    }
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "halvora-server: %s\n", qPrintable(error));
        return 1;
    }
    // The fingerprint is empty unless TLS was set up, so plain servers print no such line.
    if (!server.tlsFingerprint().isEmpty())
        std::printf("TLS certificate SHA-256 fingerprint %s\n",
                    qPrintable(server.tlsFingerprint()));
    std::printf("listening on %s:%u\n", qPrintable(server.address().toString()),
                unsigned(server.port()));
    std::fflush(stdout);
    // Runs until the termination handler calls quit.
    return app.exec();
}
