// Budgets that refill with time.
#include "token_bucket.h"
#include <algorithm>

namespace halvora::server {

// The first call only stamps the time, as the bucket starts full. With capacity 80 and rate 50,
// 100 ms gives back 5 tokens, capped at 80; a refused take still keeps its refill.
bool TokenBucket::take(qint64 nowMs, double cost) {
    if (last_ >= 0)
        tokens_ =
            std::min(capacity_, tokens_ + static_cast<double>(nowMs - last_) * rate_ / 1000.0);
    last_ = nowMs;
    if (tokens_ < cost)
        return false;
    tokens_ -= cost;
    return true;
}

} // namespace halvora::server
