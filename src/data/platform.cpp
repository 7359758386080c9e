/*
 * Answers system-dependent questions with POSIX calls where available, and with plain Qt or a
 * negative or false result elsewhere. On Linux it reads /proc for the executable path and for
 * other processes' memory and CPU time. On Unix it turns SIGTERM and SIGINT into a byte on a
 * socket pair, which a QSocketNotifier drains on the event loop.
 */
#include "platform.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#if defined(Q_OS_UNIX)
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#if defined(Q_OS_LINUX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#endif

namespace halvora::platform {

QString ExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#if defined(Q_OS_LINUX)
    // No application object (tools, some tests): ask the system where the executable lies.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    // symLinkTarget resolves /proc/self/exe to the binary's real path, and that path's folder is
    // returned.
    if (self.exists())
        return QFileInfo(self.symLinkTarget()).absolutePath();
#endif
    return QDir::currentPath();
}

bool IsWritableFolder(const QString& folder) {
#if defined(Q_OS_UNIX)
    // access() asks the kernel, so read-only mounts and ACLs count too.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

#if defined(Q_OS_UNIX)
namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop reads the pipe and does the rest.
void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

} // namespace

bool OnTerminationRequest(QObject* context, std::function<void()> request) {
    // The socket pair is made once per process; later calls reuse it and each adds another
    // notifier.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // With SIGPIPE ignored, a write to a closed socket returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [request = std::move(request)] {
                         char c;
                         // The byte must be drained: the notifier fires as long as unread data
                         // remains, so skipping this would run request over and over.
                         [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
                         request();
                     });
    return true;
}
#else
bool OnTerminationRequest(QObject*, std::function<void()>) {
    return true; // the console's Ctrl+C ends the process as it is
}
#endif

QString UserDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("halvora"));
}

bool SetKeepAliveTimings(qintptr socketDescriptor, int idleSeconds, int intervalSeconds,
                         int probes) {
#if defined(Q_OS_LINUX)
    const auto fd = static_cast<int>(socketDescriptor);
    if (fd < 0)
        return false;
    // The && chain stops at the first failing option, and options set before it stay set. With 60,
    // 10 and 5, a silent peer is dropped about 60 + 5 × 10 = 110 seconds after the last traffic.
    return ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds) == 0 &&
           ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof intervalSeconds) ==
               0 &&
           ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes) == 0;
#else
    Q_UNUSED(socketDescriptor);
    Q_UNUSED(idleSeconds);
    Q_UNUSED(intervalSeconds);
    Q_UNUSED(probes);
    return false;
#endif
}

qintptr DuplicateSocket(qintptr socketDescriptor) {
#if defined(Q_OS_UNIX)
    return socketDescriptor < 0 ? -1
                                : ::fcntl(static_cast<int>(socketDescriptor), F_DUPFD_CLOEXEC, 0);
#else
    Q_UNUSED(socketDescriptor);
    return -1;
#endif
}

#if defined(Q_OS_LINUX)
double ProcessPeakMemoryMiB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double ProcessCpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    const qsizetype nameEnd = s.lastIndexOf(')');
    if (nameEnd < 0)
        return -1;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    const QList<QByteArray> parts = s.mid(nameEnd + 2).split(' ');
    if (parts.size() < 13)
        return -1;
    return (parts[11].toDouble() + parts[12].toDouble()) /
           static_cast<double>(::sysconf(_SC_CLK_TCK));
}
#else
double ProcessPeakMemoryMiB(qint64) {
    return -1;
}

double ProcessCpuSeconds(qint64) {
    return -1;
}
#endif

} // namespace halvora::platform
