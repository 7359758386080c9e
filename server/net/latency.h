#pragma once
// Times from a request's arrival to its broadcast leaving, kept only when asked for: the wall
// time, and the time the server's thread was actually running meanwhile (on a busy machine the
// two differ by the time the process waited for a core).
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace halvora::server {

class LatencyLog {
public:
    void enable(QString reportPath) { path_ = std::move(reportPath); }
    bool enabled() const { return !path_.isEmpty(); }
    void add(std::int64_t wallMicros, std::int64_t cpuMicros) {
        if (wall_.size() < MaxSamples) {
            wall_.push_back(wallMicros);
            cpu_.push_back(cpuMicros);
        }
    }
    // Writes count, p50, p90, p99, p99.9 and the maximum (microseconds) of both, then each
    // counter as "name value"; false if the file cannot be written.
    bool write(const std::vector<std::pair<QString, std::int64_t>>& counters = {});

    // The calling thread's CPU time in nanoseconds.
    static std::int64_t ThreadCpuNanos();

private:
    static constexpr std::size_t MaxSamples = 4'000'000;
    QString path_;
    std::vector<std::int64_t> wall_, cpu_;
};

} // namespace halvora::server
