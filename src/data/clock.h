#pragma once
// The millisecond tick counter behind a small interface, so tests can set the time.
// Ticks are compared by signed 32-bit differences (TicksSince), never by sums, so the
// counter may wrap.
#include <QElapsedTimer>
#include <cstdint>

namespace halvora {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int32_t now() const = 0;
};

// Milliseconds elapsed from `since` to `now`, correct across a wrap of the counter.
inline std::int32_t TicksSince(std::int32_t now, std::int32_t since) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                     static_cast<std::uint32_t>(since));
}

// Starts well above zero: a tick field never set (0) must read as long ago, or an attack or a
// cast in the program's first second would be refused as still cooling down.
class SteadyClock final : public Clock {
public:
    static constexpr std::int64_t StartTick = 1 << 20;
    SteadyClock() { timer_.start(); }
    std::int32_t now() const override {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(timer_.elapsed() + StartTick));
    }

private:
    QElapsedTimer timer_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int32_t t = 0) : t_(t) {}
    std::int32_t now() const override { return t_; }
    void set(std::int32_t t) { t_ = t; }
    void advance(std::int32_t ms) {
        t_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(t_) +
                                       static_cast<std::uint32_t>(ms));
    }

private:
    std::int32_t t_;
};

} // namespace halvora
