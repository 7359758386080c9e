#pragma once
// A budget that refills with time: requests, password checks, chat lines, item moves.
#include <QtGlobal>

namespace halvora::server {

// Refills `rate` tokens a second up to `capacity`.
class TokenBucket {
public:
    TokenBucket(double capacity, double rate)
        : capacity_(capacity), rate_(rate), tokens_(capacity) {}
    bool take(qint64 nowMs, double cost = 1.0);

private:
    double capacity_, rate_, tokens_;
    qint64 last_ = -1;
};

} // namespace halvora::server
