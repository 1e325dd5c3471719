#include "runtime/timer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/form.h"

namespace rt {

namespace {
// Timers armed within this many milliseconds of each other share one
// wake-up. It is less than the slack after the period's start, so a timer
// woken this much early still finds its new period begun.
constexpr int64_t kCoalesceMs = TickAligner::kSlackMs - 1;

int64_t monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// The one wake-up of a form, shared by all its timers.
class TimerGroup {
public:
    explicit TimerGroup(Form& form)
        : form_(form), wakeUp_(form.services().platform.makeWakeUp([this] {
              ++wakeups_;
              wake();
          }))
    {
    }

    // The form owns its group; the first timer made on a form creates it.
    static TimerGroup& of(Form& form)
    {
        std::shared_ptr<TimerGroup>& g = form.timerGroup();
        if (!g)
            g = std::make_shared<TimerGroup>(form);
        return *g;
    }
    static TimerGroup* find(const Form& form) { return form.timerGroup().get(); }

    void add(Timer* t) { members_.push_back(t); }
    void remove(Timer* t)
    {
        members_.erase(std::remove(members_.begin(), members_.end(), t), members_.end());
        schedule();
    }

    bool isMember(const Timer* t) const { return std::find(members_.begin(), members_.end(), t) != members_.end(); }
    int64_t wakeups() const { return wakeups_; }

    // Sleeps until the earliest deadline of an armed timer.
    void schedule()
    {
        if (waking_)
            return;  // the wake-up schedules once all due timers have run
        int64_t earliest = std::numeric_limits<int64_t>::max();
        if (!form_.ended())
            for (const Timer* t : members_)
                if (t->armed())
                    earliest = std::min(earliest, t->dueMonoMs_);
        if (earliest == std::numeric_limits<int64_t>::max()) {
            wakeUp_->stop();
            return;
        }
        wakeUp_->start(int(std::clamp<int64_t>(earliest - monotonicMs(), 0, std::numeric_limits<int>::max())));
    }

    // Runs the due timers in creation order on one reading of the clock,
    // which their handlers see too, then arms them all for their next
    // period from where that reading has moved on since, so that timers of
    // one interval keep sharing their deadline.
    void wake()
    {
        waking_ = true;
        const DateTime reading = form_.services().clock.now();
        const int64_t clockMs = reading.msecsSinceEpoch();
        const int64_t monoMs = monotonicMs();
        std::vector<Timer*> reached;
        {
            HeldClock held(form_, reading);
            for (Timer* t : std::vector<Timer*>(members_))
                if (isMember(t) && t->reached(clockMs, monoMs)) {
                    reached.push_back(t);
                    t->tick(clockMs);
                }
        }
        // The steady clock measures how long the handlers took without
        // another local-time lookup; a clock set meanwhile is caught by the
        // next wake-up's reading.
        const int64_t monoAfter = monotonicMs();
        const int64_t clockAfter = clockMs + (monoAfter - monoMs);
        for (Timer* t : reached)
            if (isMember(t))
                t->setDeadline(clockAfter, monoAfter);
        waking_ = false;
        schedule();
    }

private:
    struct HeldClock {
        HeldClock(Form& held, const DateTime& reading) : form(held) { form.holdClock(reading); }
        ~HeldClock() { form.releaseClock(); }
        HeldClock(const HeldClock&) = delete;
        HeldClock& operator=(const HeldClock&) = delete;
        Form& form;
    };

    Form& form_;
    std::unique_ptr<WakeUp> wakeUp_;
    std::vector<Timer*> members_;
    int64_t wakeups_ = 0;
    bool waking_ = false;
};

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
      group_(&TimerGroup::of(form)),
      aligner_(intervalMs),
      handler_(std::move(handler)),
      interval_(intervalMs),
      enabled_(enabled)
{
    group_->add(this);
    arm();
}

Timer::~Timer()
{
    group_->remove(this);
}

void Timer::stop()
{
    enabled_ = false;
    group_->schedule();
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
        setDeadline(clockMs, monotonicMs());
    }
    group_->schedule();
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
    return monoMs + kCoalesceMs >= dueMonoMs_ || clockPassed || clockSetBack;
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
    if (TimerGroup* g = TimerGroup::find(form))
        g->wake();
}

int64_t Timer::wakeups(const Form& form)
{
    const TimerGroup* g = TimerGroup::find(form);
    return g ? g->wakeups() : 0;
}

}  // namespace rt
