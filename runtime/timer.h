// The timer control. Its ticks are aligned to the clock: each tick comes a
// few milliseconds after the clock passes a multiple of the interval (for
// 1000 ms, just after each change of second), so that every second of the
// clock gets exactly one tick whatever the event loop's jitter.
#pragma once

#include <QTimer>

#include <functional>

#include "runtime/controls.h"
#include "runtime/property.h"

namespace rt {

class Clock;

// The scheduling rule, apart from any event loop so that it can be tested
// against a simulated one.
class TickAligner {
public:
    static constexpr int kSlackMs = 5;

    explicit TickAligner(int intervalMs = 1000) : interval_(intervalMs) {}
    void setInterval(int ms) { interval_ = ms; }

    // Whether a wake-up at this time should tick: not if it is still in the
    // period that already ticked (the timer woke early).
    bool due(qint64 nowMs);
    // How long to sleep until just after the next period starts.
    int delayMs(qint64 nowMs) const;

private:
    int interval_;
    qint64 lastPeriod_ = std::numeric_limits<qint64>::min();
};

class Timer : public Control {
public:
    Timer(Form& form, QString name, int intervalMs, bool enabled, std::function<void()> handler);

    Property<int> Interval;
    Property<bool> Enabled;

    void stop();
    // Ticks the handler has received; for tests and benchmarks.
    qint64 ticks() const { return ticks_; }

private:
    void arm();
    void wake();

    QTimer qtimer_;
    TickAligner aligner_;
    std::function<void()> handler_;
    int interval_;
    bool enabled_;
    qint64 ticks_ = 0;
};

}  // namespace rt
