#pragma once
// The server's command line.
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace halvora::server {

struct ServerOptions {
    quint16 port = 4000;
    QString dataDir = QStringLiteral("halvora-data");
    QHostAddress listen = QHostAddress::LocalHost;
    std::map<QString, int> staff; // account name (lower case) -> level 1..4
    QString latencyReport;        // where to write request-to-broadcast timings on exit
    QString exportWorld;          // write the current world as text here, then stop
    bool tls = false;             // TLS whatever server.ini says
    QString backupTo;             // copy the database into this file, then stop
    bool check = false;           // check the database and every backup, then stop
};

struct ParsedOptions {
    std::optional<ServerOptions> options; // empty when the program should stop
    QString message;                      // help text or the error
    bool error = false;
};

// Parses the arguments after the program name.
ParsedOptions ParseServerOptions(const QStringList& args);

// "NAME=LEVEL" with a level 0..4; false when malformed.
bool ParseStaffEntry(const QString& entry, QString& name, int& level);

QString ServerUsage();

} // namespace halvora::server
