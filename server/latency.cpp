/*
 * Sorts the collected samples and writes their count, four percentiles and the maximum as a small
 * text report to the path given to enable. With no path it writes nothing and reports success.
 */
#include "latency.h"
#include <QFile>
#include <algorithm>

namespace halvora::server {

bool LatencyLog::write() {
    if (path_.isEmpty())
        return true;
    // The samples are sorted in place, so they stay sorted after a report, and later add calls
    // append after the sorted run.
    std::sort(samples_.begin(), samples_.end());
    auto at = [&](double q) -> std::int64_t {
        if (samples_.empty())
            return 0;
        // The index is q times (n - 1), truncated. For example, with 1000 samples and q = 0.99
        // this picks index 989. With one sample every percentile is that sample, and with none
        // `at` gives 0.
        const auto i = static_cast<std::size_t>(q * static_cast<double>(samples_.size() - 1));
        return samples_[i];
    };
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QStringLiteral("count %1\np50_us %2\np90_us %3\np99_us %4\np999_us %5\nmax_us %6\n")
                .arg(samples_.size())
                .arg(at(0.5))
                .arg(at(0.9))
                .arg(at(0.99))
                .arg(at(0.999))
                .arg(samples_.empty() ? 0 : samples_.back())
                .toUtf8());
    // Once the file has opened, true is returned whether or not the write stored every byte.
    return true;
}

} // namespace halvora::server
