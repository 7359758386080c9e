#include "platform.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace halvora::platform {

QString ExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#if defined(Q_OS_LINUX)
    // No application object (tools, some tests): ask the system where the executable lies.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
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

QString UserDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("halvora"));
}

} // namespace halvora::platform
