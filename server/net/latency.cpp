// Request-to-broadcast latency figures, written when the server stops.
#include "latency.h"
#include <QFile>
#include <algorithm>
#include <ctime>

namespace halvora::server {

std::int64_t LatencyLog::ThreadCpuNanos() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds scaled to nanoseconds plus the remainder: 2 s and 500 ns gives 2000000500.
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

namespace {

QString Summary(const char* what, std::vector<std::int64_t> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) -> std::int64_t {
        // The index is q times (size − 1), rounded down. With 10 samples, p90 reads index 8 and
        // p50 reads index 4. An empty list reports 0.
        return v.empty() ? 0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    return QStringLiteral("%1_p50_us %2\n%1_p90_us %3\n%1_p99_us %4\n%1_p999_us %5\n%1_max_us %6\n")
        .arg(QLatin1String(what))
        .arg(at(0.5))
        .arg(at(0.9))
        .arg(at(0.99))
        .arg(at(0.999))
        .arg(v.empty() ? 0 : v.back());
}

} // namespace

bool LatencyLog::write(const std::vector<std::pair<QString, std::int64_t>>& counters) {
    // With no path set, logging was never enabled, and there is nothing to write.
    if (path_.isEmpty())
        return true;
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The count is the number of samples kept, which add caps at MaxSamples.
    f.write(QStringLiteral("count %1\n").arg(wall_.size()).toUtf8());
    f.write(Summary("wall", wall_).toUtf8());
    f.write(Summary("cpu", cpu_).toUtf8());
    for (const auto& [name, value] : counters)
        f.write(QStringLiteral("%1 %2\n").arg(name).arg(value).toUtf8());
    return true;
}

} // namespace halvora::server
