#pragma once
// The data folder's own settings (server.ini): plain "key = value" lines, '#' comments.
#include <QString>
#include <map>
#include <set>

namespace halvora::server {

struct ServerSettings {
    std::map<QString, int> staff;    // account name (lower case) -> level
    std::set<QString> staffRegister; // staff names that may be registered from the network
    int firstAccountLevel = 0;       // the first account ever created gets this level (sandbox)
    int dayMinutes = 20;
    int nightMinutes = 10;
    int saveSeconds = 20; // periodic save of everyone in the game
    int maxConnections = 128;
    int maxPerAddress = 10;       // connections from one address
    int maxPlayersPerAddress = 3; // players in the world from one address
    int loginSharePercent = 50;   // of max_connections, at most held by connections not logged in
    int quietLoginSeconds = 10;   // to send anything at all after connecting
    int bytesPerSecond = 16384;   // what one connection may send, sustained
    int bytesBurst = 65536;       // ... and at once (a whole map from the editor fits)
    int newCharacterDropMinutes = 30; // in the game before a new character may drop anything
    int loginSeconds = 60;            // to log in after connecting
    int silenceSeconds = 30; // without a request in the game (a client asks for stats 20 a second)
    int menuSeconds = 600;   // without a request in the character menu
    int runStaminaCost = 2;  // stamina a running step costs
    bool spawnNpcs = true;   // off for tests that need a quiet map
    // Transport and backups.
    bool tls = false;       // "tls = on": every connection speaks TLS
    QString tlsCertificate; // PEM files; relative to the data folder; none: self-signed
    QString tlsKey;
    int backupHours = 6; // online copy of the database every so often; 0 never
    int backupKeep = 8;  // the newest so many are kept
};

// Reads the file; a missing file gives the defaults. Bad lines are reported in `error`
// (the first one) and skipped.
ServerSettings LoadServerSettings(const QString& path, QString* error = nullptr);

inline constexpr const char* SettingsFileName = "server.ini";

} // namespace halvora::server
