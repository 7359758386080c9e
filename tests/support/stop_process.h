#pragma once
// Ends a program a test started: politely first, then by force.
#include <QProcess>

namespace halvora {

inline void StopProcess(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }
}

} // namespace halvora
