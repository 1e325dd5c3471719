// The one scheduler of a platform: every timer of every form sleeps on one
// system timer, read against one monotonic clock. The system timer sleeps
// until the earliest deadline of an armed timer, then wakes each form with a
// timer due by then or within a few milliseconds after, in the order the
// forms made their first timer, and runs that form's due timers in the order
// they were made, on one reading of the form's clock. Three timers of one
// second on a form on each of three monitors thus wake the program once a
// second, not nine times.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/system.h"
#include "runtime/tick_aligner.h"

namespace rt {

class Form;
class Timer;

// Milliseconds of a clock that never jumps; the steady clock unless a test
// drives its own.
using MonotonicClock = std::function<int64_t()>;
int64_t steadyClockMs();

class Scheduler {
public:
    // The platform's own single-shot timer, made once, woken by `fire`.
    using MakeSystemTimer = std::function<std::unique_ptr<WakeUp>(std::function<void()> fire)>;

    // Deadlines this many milliseconds apart share a wake-up: fewer than the
    // slack the timers leave after a period begins, so that a timer woken
    // that much early still finds its period begun.
    static constexpr int64_t kCoalesceMs = TickAligner::kSlackMs - 1;

    explicit Scheduler(const MakeSystemTimer& makeSystemTimer, MonotonicClock monotonicMs = steadyClockMs);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    int64_t monotonicMs() const { return monotonicMs_(); }
    // How often the system timer has woken the program.
    int64_t wakeups() const { return wakeups_; }
    // How often it has woken this form's timers.
    int64_t wakeups(const Form& form) const;

    void add(Timer& timer);
    void remove(Timer& timer);
    // A timer was armed or stopped: sleep until the earliest deadline.
    void schedule();
    // Runs every timer of the form whose deadline has come, as a wake-up
    // does, whether or not the system timer fired.
    void wake(Form& form);

    // A single-shot wake-up for what is not a form's timer (a host's window
    // whose new size is to settle), on the same clock and system timer.
    std::unique_ptr<WakeUp> makeWakeUp(std::function<void()> woken);

private:
    struct FormTimers;
    class OneShot;
    FormTimers* find(const Form& form) const;
    FormTimers* findSerial(uint64_t serial) const;
    void fire();
    // The earliest monotonic deadline among the form's armed timers.
    int64_t earliest(const FormTimers& f) const;
    void wakeTimers(FormTimers& f);

    MonotonicClock monotonicMs_;
    std::vector<std::unique_ptr<FormTimers>> forms_;  // in the order of their first timer
    std::vector<OneShot*> oneShots_;                   // in the order they were made
    uint64_t serials_ = 0;
    int64_t wakeups_ = 0;
    bool waking_ = false;
    std::unique_ptr<WakeUp> systemTimer_;
};

}  // namespace rt
