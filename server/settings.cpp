// server.ini: the host's settings.
#include "settings.h"
#include "options.h"
#include <QFile>

namespace halvora::server {

ServerSettings LoadServerSettings(const QString& path, QString* error) {
    ServerSettings s;
    QFile f(path);
    // A file that cannot be opened, whether missing or unreadable, gives the defaults and leaves
    // error untouched.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return s;
    int lineNo = 0;
    // Only the first problem is kept, because later calls leave a non-empty error alone. The
    // message names the file and the line count kept by the loop.
    auto bad = [&](const QString& why) {
        if (error && error->isEmpty())
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(why);
    };
    while (!f.atEnd()) {
        ++lineNo;
        // A very long line comes back in pieces, and each piece is counted and parsed as a line of
        // its own.
        QString line = QString::fromUtf8(f.readLine(4096));
        // Everything from the first '#' on is dropped, so no value can contain '#'.
        if (const auto hash = line.indexOf(QLatin1Char('#')); hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const auto eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 rejects both a line with no '=' (index -1) and a line whose key is empty ('=' at
        // index 0).
        if (eq <= 0) {
            bad(QStringLiteral("expected key = value"));
            continue;
        }
        // Keys match in any case, but values keep their case unless a branch lowers them.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        bool ok = true;
        // Clears ok when the value is not an integer or lies outside lo..hi. For example,
        // save_seconds = 45 against 1..30 gives ok false.
        auto number = [&](int lo, int hi) {
            const int n = value.toInt(&ok);
            ok = ok && n >= lo && n <= hi;
            return n;
        };
        if (key == QLatin1String("staff")) {
            // staff = alice=4, bob=2
            for (const QString& entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                QString name;
                int level = 0;
                // Each comma-separated entry is judged on its own: a bad one is reported while the
                // good ones are still kept, and a repeated name takes the later level.
                if (ParseStaffEntry(entry, name, level))
                    s.staff[name] = level;
                else
                    bad(QStringLiteral("bad staff entry: %1").arg(entry.trimmed()));
            }
            continue;
        }
        if (key == QLatin1String("staff_register")) {
            // staff_register = alice, bob: whoever registers these names first gets the grant
            for (const QString& n : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                s.staffRegister.insert(n.trimmed().toLower());
            continue;
        }
        if (key == QLatin1String("tls")) {
            const QString v = value.toLower();
            // Only these six spellings are accepted. Anything else is reported, and tls keeps its
            // earlier value.
            ok = v == QLatin1String("on") || v == QLatin1String("off") || v == QLatin1String("1") ||
                 v == QLatin1String("0") || v == QLatin1String("yes") || v == QLatin1String("no");
            if (ok)
                s.tls = v == QLatin1String("on") || v == QLatin1String("1") ||
                        v == QLatin1String("yes");
            else
                bad(QStringLiteral("bad setting (tls = on or off): %1").arg(line));
            continue;
        }
        if (key == QLatin1String("tls_certificate") || key == QLatin1String("tls_key")) {
            (key == QLatin1String("tls_key") ? s.tlsKey : s.tlsCertificate) = value;
            continue;
        }
        // The target changes only for an in-range value, so a bad line keeps the default or an
        // earlier line's value and is still reported below.
        auto set = [&](int& target, int lo, int hi) {
            const int n = number(lo, hi);
            if (ok)
                target = n;
        };
        if (key == QLatin1String("first_account_level"))
            set(s.firstAccountLevel, 0, 4);
        else if (key == QLatin1String("day_minutes"))
            set(s.dayMinutes, 1, 24 * 60);
        else if (key == QLatin1String("night_minutes"))
            set(s.nightMinutes, 1, 24 * 60);
        else if (key == QLatin1String("save_seconds"))
            set(s.saveSeconds, 1, 30);
        else if (key == QLatin1String("spawn_npcs")) {
            // Read through an int so only 0 or 1 is accepted. A bad value leaves on at 1, which
            // makes spawnNpcs true.
            int on = 1;
            set(on, 0, 1);
            s.spawnNpcs = on == 1;
        } else if (key == QLatin1String("run_stamina_cost"))
            set(s.runStaminaCost, 0, 100);
        else if (key == QLatin1String("max_connections"))
            set(s.maxConnections, 1, 1000);
        else if (key == QLatin1String("max_per_address"))
            set(s.maxPerAddress, 1, 1000);
        else if (key == QLatin1String("max_players_per_address"))
            set(s.maxPlayersPerAddress, 1, 1000);
        else if (key == QLatin1String("login_share_percent"))
            set(s.loginSharePercent, 1, 100);
        else if (key == QLatin1String("quiet_login_seconds"))
            set(s.quietLoginSeconds, 1, 3600);
        else if (key == QLatin1String("bytes_per_second"))
            set(s.bytesPerSecond, 1024, 100 * 1024 * 1024);
        else if (key == QLatin1String("bytes_burst"))
            set(s.bytesBurst, 32 * 1024, 100 * 1024 * 1024);
        else if (key == QLatin1String("new_character_drop_minutes"))
            set(s.newCharacterDropMinutes, 0, 24 * 60);
        else if (key == QLatin1String("login_seconds"))
            set(s.loginSeconds, 1, 3600);
        else if (key == QLatin1String("silence_seconds"))
            set(s.silenceSeconds, 1, 3600);
        else if (key == QLatin1String("backup_hours"))
            set(s.backupHours, 0, 24 * 365);
        else if (key == QLatin1String("backup_keep"))
            set(s.backupKeep, 1, 1000);
        else if (key == QLatin1String("menu_seconds"))
            set(s.menuSeconds, 1, 24 * 3600);
        else
            ok = false;
        // Unknown keys reach this point through the final else. The staff, staff_register, tls and
        // certificate branches return to the loop before getting here.
        if (!ok)
            bad(QStringLiteral("bad setting: %1").arg(line));
    }
    return s;
}

} // namespace halvora::server
