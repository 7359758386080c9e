// The command line.
#include "options.h"

namespace halvora::server {

QString ServerUsage() {
    return QStringLiteral(
        "Usage: halvora-server [--port N] [--data DIR] [--listen ADDRESS] [--staff NAME=LEVEL "
        "...]\n"
        "\n"
        "  --port N            TCP port to listen on (default 4000; 0 picks a free port)\n"
        "  --data DIR          folder of the database and the world (default halvora-data);\n"
        "                      created and filled from the built-in world when empty\n"
        "  --listen ADDRESS    address to listen on (default 127.0.0.1)\n"
        "  --staff NAME=LEVEL  gives account NAME the staff level LEVEL (0..4); repeatable\n"
        "  --latency-report F  writes request-to-broadcast timings to file F on exit\n"
        "  --export-world DIR  writes the current world of the data folder, staff edits\n"
        "                      included, as text files into DIR and stops\n"
        "  --tls               speaks TLS on the port (as tls = on in server.ini does)\n"
        "  --backup FILE       copies the database into FILE while it may be in use, and stops\n"
        "  --check             checks the database and every backup in backups/, and stops\n"
        "  --help              shows this text\n"
        "\n"
        "Prints 'listening on ADDRESS:PORT' once it accepts connections.\n"
        "SIGTERM and SIGINT save every player and stop the server.\n");
}

bool ParseStaffEntry(const QString& entry, QString& name, int& level) {
    // The last '=' splits, so "a=b=3" gives the name "a=b" and level 3; eq <= 0 rejects a missing
    // '=' and an empty name before it.
    const auto eq = entry.lastIndexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    bool ok = false;
    level = entry.mid(eq + 1).trimmed().toInt(&ok);
    // Names are lowercased, so "Ann=2" and "ann=2" set the same account.
    name = entry.left(eq).trimmed().toLower();
    return ok && level >= 0 && level <= 4 && !name.isEmpty();
}

ParsedOptions ParseServerOptions(const QStringList& args) {
    ParsedOptions result;
    ServerOptions o;
    // Every error carries the reason followed by the usage text, and leaves options unset.
    auto fail = [&](const QString& why) {
        result.error = true;
        result.message = why + QStringLiteral("\n\n") + ServerUsage();
        return result;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Help returns at once without error; arguments after it are not checked, while earlier
        // bad ones have already failed.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            result.message = ServerUsage();
            return result;
        }
        // These two are switches and take no value.
        if (a == QLatin1String("--tls") || a == QLatin1String("--check")) {
            (a == QLatin1String("--tls") ? o.tls : o.check) = true;
            continue;
        }
        const bool takesValue = a == QLatin1String("--port") || a == QLatin1String("--data") ||
                                a == QLatin1String("--listen") || a == QLatin1String("--staff") ||
                                a == QLatin1String("--latency-report") ||
                                a == QLatin1String("--export-world") ||
                                a == QLatin1String("--backup");
        // Anything else is refused, including a value joined to its option such as "--port=4000".
        if (!takesValue)
            return fail(QStringLiteral("unknown argument: %1").arg(a));
        // An option that needs a value cannot be the last argument.
        if (i + 1 >= args.size())
            return fail(QStringLiteral("%1 needs a value").arg(a));
        // The value is consumed here, so it is never read as an option, even when it begins with
        // "--".
        const QString v = args[++i];
        if (a == QLatin1String("--port")) {
            bool ok = false;
            const int port = v.toInt(&ok);
            // 0 is allowed: the usage text says it picks a free port.
            if (!ok || port < 0 || port > 65535)
                return fail(QStringLiteral("bad port: %1").arg(v));
            o.port = static_cast<quint16>(port);
        } else if (a == QLatin1String("--data")) {
            if (v.isEmpty())
                return fail(QStringLiteral("--data needs a folder"));
            o.dataDir = v;
        } else if (a == QLatin1String("--listen")) {
            QHostAddress addr;
            if (!addr.setAddress(v))
                return fail(QStringLiteral("bad address: %1").arg(v));
            o.listen = addr;
        } else if (a == QLatin1String("--staff")) {
            QString name;
            int level = 0;
            if (!ParseStaffEntry(v, name, level))
                return fail(
                    QStringLiteral("bad staff entry (want NAME=LEVEL, level 0..4): %1").arg(v));
            // A repeated name keeps the level given last.
            o.staff[name] = level;
        } else if (a == QLatin1String("--export-world")) {
            if (v.isEmpty())
                return fail(QStringLiteral("--export-world needs a folder"));
            o.exportWorld = v;
        } else if (a == QLatin1String("--backup")) {
            if (v.isEmpty())
                return fail(QStringLiteral("--backup needs a file"));
            o.backupTo = v;
        } else {
            o.latencyReport = v;
        }
    }
    // Options are set only once the whole list has parsed without error.
    result.options = o;
    return result;
}

} // namespace halvora::server
