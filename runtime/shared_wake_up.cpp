/*
 * Lets many single-shot wake-ups share one system timer. Each Member keeps its own deadline in a
 * shared Timer's list, and whatever changes a deadline or the list's earliest one ends in
 * schedule(), which sets the system timer anew. When that fires, the due members run in order and
 * the next sleep is set once, afterwards.
 */
#include "runtime/shared_wake_up.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <vector>

namespace rt {

namespace {
int64_t monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

struct SharedWakeUp::Timer {
    Timer(int coalesce, const MakeSystemTimer& make) : timer(make([this] { fire(); })), coalesceMs(coalesce) {}

    // Compares addresses without following them, so it may be asked about a member already
    // destroyed.
    bool has(const Member* m) const { return std::find(members.begin(), members.end(), m) != members.end(); }
    void schedule();
    void fire();

    std::unique_ptr<WakeUp> timer;
    std::vector<Member*> members;  // in the order they were made
    int coalesceMs;
    int64_t wakeups = 0;
    bool firing = false;
};

class SharedWakeUp::Member final : public WakeUp {
public:
    Member(std::shared_ptr<SharedWakeUp::Timer> timer, std::function<void()> woken)
        : timer_(std::move(timer)), woken_(std::move(woken))
    {
        timer_->members.push_back(this);
    }
    ~Member() override
    {
        std::erase(timer_->members, this);
        timer_->schedule();
    }
    void start(int ms) override
    {
        // A negative delay counts as zero, and a new start replaces the earlier deadline.
        due = monotonicMs() + std::max(ms, 0);
        timer_->schedule();
    }
    void stop() override
    {
        due.reset();
        timer_->schedule();
    }
    void wake()
    {
        // Cleared before the call, so that a deadline the handler sets by calling start()
        // survives.
        due.reset();
        woken_();  // may end this wake-up's form, and this wake-up with it
    }

    std::optional<int64_t> due;

private:
    std::shared_ptr<SharedWakeUp::Timer> timer_;
    std::function<void()> woken_;
};

void SharedWakeUp::Timer::schedule()
{
    if (firing)
        return;  // the firing schedules once every due wake-up has run
    int64_t earliest = std::numeric_limits<int64_t>::max();
    for (const Member* m : members)
        if (m->due)
            earliest = std::min(earliest, *m->due);
    if (earliest == std::numeric_limits<int64_t>::max()) {
        timer->stop();
        return;
    }
    // A deadline already past gives 0. One beyond the int range is cut to it: that firing finds
    // nothing due and sleeps again.
    timer->start(int(std::clamp<int64_t>(earliest - monotonicMs(), 0, std::numeric_limits<int>::max())));
}

void SharedWakeUp::Timer::fire()
{
    ++wakeups;
    firing = true;
    // Read once for the whole pass: with coalesceMs 4, a firing at 1000 takes deadlines up to 1004
    // and leaves 1005 for the next.
    const int64_t by = monotonicMs() + coalesceMs;
    // A copy: a woken handler may make or end wake-ups.
    for (Member* m : std::vector<Member*>(members))
        if (has(m) && m->due && *m->due <= by)
            m->wake();
    firing = false;
    schedule();
}

SharedWakeUp::SharedWakeUp(int coalesceMs, const MakeSystemTimer& makeSystemTimer)
    : timer_(std::make_shared<Timer>(coalesceMs, makeSystemTimer))
{
}

SharedWakeUp::~SharedWakeUp() = default;

std::unique_ptr<WakeUp> SharedWakeUp::make(std::function<void()> woken)
{
    return std::make_unique<Member>(timer_, std::move(woken));
}

int64_t SharedWakeUp::wakeups() const
{
    return timer_->wakeups;
}

}  // namespace rt
