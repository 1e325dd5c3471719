#include "runtime/timer.h"

#include <cstdio>

#include "runtime/form.h"
#include "runtime/scheduler.h"

namespace rt {

Timer::Timer(Form& form, std::string name, int intervalMs, bool enabled, std::function<void()> handler)
    : Control(form, std::move(name)),
      Interval([this] { return interval_; },
               [this](int ms) {
                   if (ms < 0)
                       throw Error("invalid interval");
                   interval_ = ms;
                   arm();
               }),
      Enabled([this] { return enabled_; },
              [this](bool on) {
                  enabled_ = on;
                  arm();
              }),
      scheduler_(form.services().platform.scheduler()),
      aligner_(intervalMs),
      handler_(std::move(handler)),
      interval_(intervalMs),
      enabled_(enabled)
{
    scheduler_.add(*this);
    arm();
}

Timer::~Timer()
{
    scheduler_.remove(*this);
}

void Timer::stop()
{
    enabled_ = false;
    scheduler_.schedule();
}

// Enabling the timer, or changing its interval, starts its count afresh:
// the period it is armed in gets no tick, the first comes just after the
// next period begins.
void Timer::arm()
{
    if (armed() && !form_.ended()) {
        aligner_.setInterval(interval_);
        const int64_t clockMs = form_.services().clock.now().msecsSinceEpoch();
        aligner_.due(clockMs);
        setDeadline(clockMs, scheduler_.monotonicMs());
    }
    scheduler_.schedule();
}

void Timer::setDeadline(int64_t clockMs, int64_t monoMs)
{
    if (!armed() || form_.ended())
        return;
    const int delay = aligner_.delayMs(clockMs);
    dueClockMs_ = clockMs + delay;
    dueMonoMs_ = monoMs + delay;
}

bool Timer::reached(int64_t clockMs, int64_t monoMs) const
{
    if (!armed() || form_.ended())
        return false;
    const bool clockPassed = clockMs >= dueClockMs_;
    // The clock was set back to before the period the timer was armed in.
    const bool clockSetBack = clockMs < dueClockMs_ - TickAligner::kSlackMs - interval_;
    return monoMs + Scheduler::kCoalesceMs >= dueMonoMs_ || clockPassed || clockSetBack;
}

void Timer::tick(int64_t clockMs)
{
    if (!aligner_.due(clockMs))
        return;
    ++ticks_;
    try {
        handler_();
    } catch (const std::exception& e) {
        // An error no handler trapped: report it and end the program, rather
        // than let it unwind through Qt's event loop.
        std::fprintf(stderr, "shipclock: %s: %s\n", name().c_str(), e.what());
        form_.End();
    }
}

void Timer::wakeDue(Form& form)
{
    form.services().platform.scheduler().wake(form);
}

int64_t Timer::wakeups(const Form& form)
{
    return form.services().platform.scheduler().wakeups(form);
}

}  // namespace rt
