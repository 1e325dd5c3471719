// Every wake-up a platform makes shares one system timer of that platform. Each form's
// timers already share a wake-up of their own; with a form on each monitor,
// the forms' wake-ups, all asking for the moment just after the same second
// begins, would still wake the program once per monitor. The shared timer
// sleeps until the earliest deadline and wakes every wake-up due by then or
// within a few milliseconds after, in the order they were made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/platform.h"
#include "runtime/tick_aligner.h"

namespace rt {

class SharedWakeUp {
public:
    // The platform's own single-shot timer, made once, woken by `fire`.
    using MakeSystemTimer = std::function<std::unique_ptr<WakeUp>(std::function<void()> fire)>;

    // Deadlines a few milliseconds apart share a wake-up: fewer than the
    // slack the timers leave after a second begins, so that a form woken
    // that much early still finds its second begun.
    static constexpr int kCoalesceMs = TickAligner::kSlackMs - 1;

    // Deadlines within `coalesceMs` after the earliest are woken with it.
    SharedWakeUp(int coalesceMs, const MakeSystemTimer& makeSystemTimer);
    ~SharedWakeUp();
    SharedWakeUp(const SharedWakeUp&) = delete;
    SharedWakeUp& operator=(const SharedWakeUp&) = delete;

    std::unique_ptr<WakeUp> make(std::function<void()> woken);
    // How often the system timer has woken the program.
    int64_t wakeups() const;

private:
    struct Timer;
    class Member;
    std::shared_ptr<Timer> timer_;  // shared with the wake-ups, which may outlive this
};

}  // namespace rt
