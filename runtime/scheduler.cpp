#include "runtime/scheduler.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "runtime/form.h"
#include "runtime/timer.h"

namespace rt {

namespace {
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Keeps the form's clock at one reading while its timers run.
class HeldClock {
public:
    HeldClock(Form& form, const DateTime& reading) : form_(form) { form_.holdClock(reading); }
    ~HeldClock() { form_.releaseClock(); }
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;

private:
    Form& form_;
};
}  // namespace

int64_t steadyClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Scheduler::FormTimers {
    Form* form;
    uint64_t serial;  // tells a form's record from a later one at the same address
    std::vector<Timer*> timers;  // in the order they were made
    int64_t wakeups = 0;

    bool has(const Timer* t) const { return std::find(timers.begin(), timers.end(), t) != timers.end(); }
};

class Scheduler::OneShot final : public WakeUp {
public:
    OneShot(Scheduler& scheduler, std::function<void()> woken) : scheduler_(scheduler), woken_(std::move(woken))
    {
        scheduler_.oneShots_.push_back(this);
    }
    ~OneShot() override
    {
        std::erase(scheduler_.oneShots_, this);
        scheduler_.schedule();
    }
    void start(int ms) override
    {
        dueMs = scheduler_.monotonicMs() + std::max(ms, 0);
        scheduler_.schedule();
    }
    void stop() override
    {
        dueMs = kNever;
        scheduler_.schedule();
    }
    void wake()
    {
        dueMs = kNever;
        // The handler may drop this wake-up.
        const std::function<void()> woken = woken_;
        woken();
    }

    int64_t dueMs = kNever;

private:
    Scheduler& scheduler_;
    std::function<void()> woken_;
};

Scheduler::Scheduler(const MakeSystemTimer& makeSystemTimer, MonotonicClock monotonicMs)
    : monotonicMs_(std::move(monotonicMs)), systemTimer_(makeSystemTimer([this] { fire(); }))
{
}

Scheduler::~Scheduler() = default;

std::unique_ptr<WakeUp> Scheduler::makeWakeUp(std::function<void()> woken)
{
    return std::make_unique<OneShot>(*this, std::move(woken));
}

Scheduler::FormTimers* Scheduler::find(const Form& form) const
{
    for (const auto& f : forms_)
        if (f->form == &form)
            return f.get();
    return nullptr;
}

Scheduler::FormTimers* Scheduler::findSerial(uint64_t serial) const
{
    for (const auto& f : forms_)
        if (f->serial == serial)
            return f.get();
    return nullptr;
}

int64_t Scheduler::wakeups(const Form& form) const
{
    const FormTimers* f = find(form);
    return f ? f->wakeups : 0;
}

void Scheduler::add(Timer& timer)
{
    FormTimers* f = find(timer.form_);
    if (!f) {
        forms_.push_back(std::make_unique<FormTimers>(FormTimers{&timer.form_, ++serials_, {}, 0}));
        f = forms_.back().get();
    }
    f->timers.push_back(&timer);
}

void Scheduler::remove(Timer& timer)
{
    if (FormTimers* f = find(timer.form_)) {
        std::erase(f->timers, &timer);
        if (f->timers.empty())
            std::erase_if(forms_, [f](const auto& p) { return p.get() == f; });
    }
    schedule();
}

int64_t Scheduler::earliest(const FormTimers& f) const
{
    int64_t due = kNever;
    if (!f.form->ended())
        for (const Timer* t : f.timers)
            if (t->armed())
                due = std::min(due, t->dueMonoMs_);
    return due;
}

void Scheduler::schedule()
{
    if (waking_)
        return;  // the wake-up schedules once every due timer has run
    int64_t due = kNever;
    for (const auto& f : forms_)
        due = std::min(due, earliest(*f));
    for (const OneShot* w : oneShots_)
        due = std::min(due, w->dueMs);
    if (due == kNever) {
        systemTimer_->stop();
        return;
    }
    systemTimer_->start(int(std::clamp<int64_t>(due - monotonicMs(), 0, std::numeric_limits<int>::max())));
}

void Scheduler::fire()
{
    ++wakeups_;
    waking_ = true;
    const int64_t by = monotonicMs() + kCoalesceMs;
    std::vector<uint64_t> serials;
    for (const auto& f : forms_)
        serials.push_back(f->serial);
    // A woken handler may make or end forms and timers: each form is looked
    // up again before it is woken.
    for (uint64_t serial : serials)
        if (FormTimers* f = findSerial(serial); f && earliest(*f) <= by) {
            ++f->wakeups;
            wakeTimers(*f);
        }
    for (OneShot* w : std::vector<OneShot*>(oneShots_))
        if (std::find(oneShots_.begin(), oneShots_.end(), w) != oneShots_.end() && w->dueMs <= by)
            w->wake();
    waking_ = false;
    schedule();
}

void Scheduler::wake(Form& form)
{
    if (FormTimers* f = find(form)) {
        const bool nested = waking_;
        waking_ = true;
        wakeTimers(*f);
        waking_ = nested;
        schedule();
    }
}

// Runs the due timers in creation order on one reading of the clock, which
// their handlers see too, then arms them all for their next period from
// where that reading has moved on since, so that timers of one interval keep
// sharing their deadline.
void Scheduler::wakeTimers(FormTimers& f)
{
    Form& form = *f.form;
    const uint64_t serial = f.serial;
    const DateTime reading = form.services().clock.now();
    const int64_t clockMs = reading.msecsSinceEpoch();
    const int64_t monoMs = monotonicMs();
    std::vector<Timer*> reached;
    {
        HeldClock held(form, reading);
        for (Timer* t : std::vector<Timer*>(f.timers)) {
            const FormTimers* still = findSerial(serial);
            if (still && still->has(t) && t->reached(clockMs, monoMs)) {
                reached.push_back(t);
                t->tick(clockMs);
            }
        }
    }
    // The monotonic clock measures how long the handlers took without
    // another local-time lookup; a clock set meanwhile is caught by the
    // next wake-up's reading.
    const int64_t monoAfter = monotonicMs();
    const int64_t clockAfter = clockMs + (monoAfter - monoMs);
    const FormTimers* still = findSerial(serial);
    for (Timer* t : reached)
        if (still && still->has(t))
            t->setDeadline(clockAfter, monoAfter);
}

}  // namespace rt
