// The timer control. Its ticks are aligned to the clock: each tick comes a
// few milliseconds after the clock passes a multiple of the interval (for
// 1000 ms, just after each change of second), so that every second of the
// clock gets exactly one tick whatever the event loop's jitter.
//
// All timers share the platform's one scheduler (runtime/scheduler.h): a
// single system timer sleeps until the earliest deadline among them and then
// runs every timer that is due, in the order the timers were created. Three
// timers of one second thus wake the program once a second, not three times.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/controls.h"
#include "runtime/property.h"
#include "runtime/tick_aligner.h"

namespace rt {

class Scheduler;

class Timer : public Control {
public:
    Timer(Form& form, std::string name, int intervalMs, bool enabled, std::function<void()> handler);
    ~Timer() override;

    Property<int> Interval;
    Property<bool> Enabled;

    void stop();
    // Ticks the handler has received; for tests and benchmarks.
    int64_t ticks() const { return ticks_; }

    // Runs every timer of the form whose deadline the clock has reached, as
    // the scheduler's wake-up does; for driving a form by a manual clock.
    static void wakeDue(Form& form);
    // How often the scheduler has woken the form's timers.
    static int64_t wakeups(const Form& form);

private:
    friend class Scheduler;
    void arm();
    bool armed() const { return enabled_ && interval_ > 0; }
    // Whether a wake-up at these times is this timer's.
    bool reached(int64_t clockMs, int64_t monoMs) const;
    // Runs the handler if the clock is in a new period.
    void tick(int64_t clockMs);
    void setDeadline(int64_t clockMs, int64_t monoMs);

    Scheduler& scheduler_;
    TickAligner aligner_;
    std::function<void()> handler_;
    int interval_;
    bool enabled_;
    int64_t ticks_ = 0;
    // The next deadline, by the clock and by the monotonic clock: the timer
    // is reached when either passes, so a clock set back an hour still ticks
    // a second later.
    int64_t dueClockMs_ = 0;
    int64_t dueMonoMs_ = 0;
};

}  // namespace rt
