// The timers' scheduling rule: each tick comes a few milliseconds after the
// clock passes a multiple of the interval, and one period never gets two.
#pragma once

#include <cstdint>
#include <limits>

namespace rt {

// The scheduling rule, apart from any event loop so that it can be tested
// against a simulated one.
class TickAligner {
public:
    static constexpr int kSlackMs = 5;

    explicit TickAligner(int intervalMs = 1000) : interval_(intervalMs) {}
    void setInterval(int ms) { interval_ = ms; }

    // Whether a wake-up at this time should tick: not if it is still in the
    // period that already ticked (the timer woke early).
    bool due(int64_t nowMs);
    // How long to sleep until just after the next period starts.
    int delayMs(int64_t nowMs) const;

private:
    int interval_;
    int64_t lastPeriod_ = std::numeric_limits<int64_t>::min();
};

}  // namespace rt
