#pragma once
// The few questions whose answers differ between operating systems. Everything else asks Qt.
#include <QString>

namespace halvora::platform {

// The folder that holds the running executable.
QString ExecutableFolder();
// True when this process may create files in the folder.
bool IsWritableFolder(const QString& folder);
// The per-user folder of the program's own files (XDG data home on Linux, the local
// application data folder on Windows, Application Support on macOS), ".../halvora".
QString UserDataFolder();

} // namespace halvora::platform
