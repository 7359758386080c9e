#pragma once
// Times from a request's arrival to its broadcast leaving, kept only when asked for.
#include <QString>
#include <cstdint>
#include <vector>

namespace halvora::server {

class LatencyLog {
public:
    void enable(QString reportPath) { path_ = std::move(reportPath); }
    bool enabled() const { return !path_.isEmpty(); }
    void add(std::int64_t micros) {
        if (samples_.size() < MaxSamples)
            samples_.push_back(micros);
    }
    // Writes count, p50, p90, p99, p99.9 and the maximum (microseconds); false if it cannot.
    bool write();

private:
    static constexpr std::size_t MaxSamples = 4'000'000;
    QString path_;
    std::vector<std::int64_t> samples_;
};

} // namespace halvora::server
