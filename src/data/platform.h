#pragma once
// The few questions whose answers differ between operating systems. Everything else asks Qt.
#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

namespace halvora::platform {

// The folder that holds the running executable.
QString ExecutableFolder();
// True when this process may create files in the folder.
bool IsWritableFolder(const QString& folder);
// Runs `request` on the event loop of `context`'s thread when the user or the system asks the
// program to end (SIGTERM, SIGINT); a broken pipe never ends it. False when it cannot be set up.
bool OnTerminationRequest(QObject* context, std::function<void()> request);
// The per-user folder of the program's own files (XDG data home on Linux, the local
// application data folder on Windows, Application Support on macOS), ".../halvora".
QString UserDataFolder();
// Probes an idle TCP connection after `idleSeconds` of quiet, every `intervalSeconds`, and gives
// it up after `probes` unanswered ones. False where the system offers no such timings (the
// system's own keep-alive timings then apply) or the descriptor is not a TCP socket.
bool SetKeepAliveTimings(qintptr socketDescriptor, int idleSeconds, int intervalSeconds,
                         int probes);
// A second descriptor of the same socket (close-on-exec), so another socket object can take the
// connection over; -1 when the system cannot.
qintptr DuplicateSocket(qintptr socketDescriptor);
// Another process's peak resident memory in MiB and the processor time it used in seconds
// (user and system); negative when the system cannot tell.
double ProcessPeakMemoryMiB(qint64 pid);
double ProcessCpuSeconds(qint64 pid);

} // namespace halvora::platform
