// The timer control. Its ticks are aligned to the clock: each tick comes a
// few milliseconds after the clock passes a multiple of the interval (for
// 1000 ms, just after each change of second), so that every second of the
// clock gets exactly one tick whatever the event loop's jitter.
//
// All timers of one form share one wake-up: a single system timer sleeps
// until the earliest deadline among them and then runs every timer that is
// due, in the order the timers were created. Three timers of one second thus
// wake the program once a second, not three times.
#pragma once

#include <QTimer>

#include <functional>
#include <limits>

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

class TimerGroup;

class Timer : public Control {
public:
    Timer(Form& form, QString name, int intervalMs, bool enabled, std::function<void()> handler);
    ~Timer() override;

    Property<int> Interval;
    Property<bool> Enabled;

    void stop();
    // Ticks the handler has received; for tests and benchmarks.
    qint64 ticks() const { return ticks_; }

    // Runs every timer of the form whose deadline the clock has reached, as
    // the shared wake-up does; for driving a form by a manual clock.
    static void wakeDue(Form& form);
    // How often the form's shared wake-up has woken the program.
    static qint64 wakeups(const Form& form);

private:
    friend class TimerGroup;
    void arm();
    bool armed() const { return enabled_ && interval_ > 0; }
    // Whether a wake-up at these times is this timer's.
    bool reached(qint64 clockMs, qint64 monoMs) const;
    // Runs the handler if the clock is in a new period.
    void tick(qint64 clockMs);
    void setDeadline(qint64 clockMs, qint64 monoMs);

    TimerGroup* group_;
    TickAligner aligner_;
    std::function<void()> handler_;
    int interval_;
    bool enabled_;
    qint64 ticks_ = 0;
    // The next deadline, by the clock and by the monotonic clock: the timer
    // is reached when either passes, so a clock set back an hour still ticks
    // a second later.
    qint64 dueClockMs_ = 0;
    qint64 dueMonoMs_ = 0;
};

}  // namespace rt
