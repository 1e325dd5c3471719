// The one scheduler under every form's timers, driven by the test's time:
// due timers run together, in the order they were made, on one reading of
// their form's clock, and the forms of every monitor share one wake-up.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/form.h"
#include "runtime/null/platform.h"
#include "runtime/null/services.h"
#include "runtime/scheduler.h"
#include "runtime/timer.h"
#include "support/form_records.h"

namespace {

// Some instant part way into a second.
const rt::DateTime kStart(rt::Date(2026, 12, 12), rt::Time(3, 0, 0, 437));

struct ThreeTimers {
    ThreeTimers(rt::Platform& platform, rt::Clock& clock, std::string* log = nullptr, char tag = 0)
        : services{platform, clock, locale, player, rt::ScreenInfo{}, "/tmp", [] {}},
          form(services, "T"),
          a(form, "A", 1000, true, [=, this] { note('a', log, tag); }),
          b(form, "B", 1000, true, [=, this] { note('b', log, tag); }),
          c(form, "C", 1000, true, [=, this] { note('c', log, tag); })
    {
    }

    void note(char timer, std::string* log, char tag)
    {
        order += timer;
        if (log)
            *log += std::string(1, tag) + timer;
    }

    rt::null::NullLocale locale;
    testing_support::RecordingPlayer player;
    rt::Services services;
    rt::Form form;
    std::string order;
    rt::Timer a, b, c;
};

// Another monitor's form reading the same time a little ahead.
class AheadClock final : public rt::Clock {
public:
    AheadClock(const rt::Clock& clock, int64_t aheadMs) : clock_(clock), aheadMs_(aheadMs) {}
    rt::DateTime now() const override { return clock_.now().addMSecs(aheadMs_); }

private:
    const rt::Clock& clock_;
    int64_t aheadMs_;
};

}  // namespace

TEST(Scheduler, ThreeTimersOfOneSecondWakeTheProgramOnceASecond)
{
    rt::null::ManualClock clock(kStart);
    rt::null::NullPlatform platform(&clock);
    ThreeTimers t(platform, clock);
    platform.advance(3200);  // three seconds begin: at .005 after 04, 05 and 06
    EXPECT_EQ(t.order, "abcabcabc");
    EXPECT_EQ(platform.wakeups(), 3);
    EXPECT_EQ(rt::Timer::wakeups(t.form), 3);
}

// A form on each monitor: the forms' timers, each just after the same
// second begins, share the one wake-up of the platform; each form still
// runs its own timers on its own reading of its clock. Clocks read a few
// milliseconds apart share the wake-up; further apart they do not.
TEST(Scheduler, FormsOnSeveralMonitorsShareOneWakeUpWithinTheCoalescingSpan)
{
    struct Case {
        const char* name;
        int64_t secondClockAheadMs;
        int wakeupsIn3s;
    } cases[] = {
        {"one clock", 0, 3},
        {"a clock read just ahead", rt::Scheduler::kCoalesceMs, 3},
        {"a clock read further ahead", rt::Scheduler::kCoalesceMs + 1, 6},
    };
    for (const Case& c : cases) {
        rt::null::ManualClock clock(kStart);
        rt::null::NullPlatform platform(&clock);
        AheadClock ahead(clock, c.secondClockAheadMs);
        std::string log;
        ThreeTimers first(platform, clock, &log, '1'), second(platform, ahead, &log, '2'),
            third(platform, clock, &log, '3');
        platform.advance(3000);
        EXPECT_EQ(platform.wakeups(), c.wakeupsIn3s) << c.name;
        for (const ThreeTimers* form : {&first, &second, &third}) {
            EXPECT_EQ(form->order, "abcabcabc") << c.name;
            EXPECT_EQ(rt::Timer::wakeups(form->form), 3) << c.name;
        }
        // Sharing a wake-up, the forms run in the order they were made.
        if (c.wakeupsIn3s == 3) {
            EXPECT_EQ(log.substr(0, 18), "1a1b1c2a2b2c3a3b3c") << c.name;
        }
    }
}

// A monitor that goes takes its form, and the form's timers, away in the
// middle of the wake-up's round: the form left behind keeps ticking and the
// one gone is not woken.
TEST(Scheduler, AFormDroppedWhileTheOthersAreWokenIsNotWoken)
{
    rt::null::ManualClock clock(kStart);
    rt::null::NullPlatform platform(&clock);
    std::string log;
    ThreeTimers kept(platform, clock, &log, 'k');
    auto dropped = std::make_unique<ThreeTimers>(platform, clock, &log, 'd');
    rt::Timer dropper(kept.form, "D", 1000, true, [&] { dropped.reset(); });
    platform.advance(2200);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(log, "kakbkckakbkc");
    EXPECT_EQ(dropper.ticks(), 2);
    EXPECT_EQ(platform.wakeups(), 2);
}

TEST(Scheduler, ManualClockTicksEachNewSecondOnceInCreationOrderAndSurvivesJumps)
{
    rt::null::ManualClock clock(rt::DateTime(rt::Date(2026, 3, 29), rt::Time(1, 59, 58, 10)));
    rt::null::NullPlatform platform;
    ThreeTimers t(platform, clock);
    std::string expected;
    auto step = [&](int64_t ms) {
        clock.advanceMs(ms);
        rt::Timer::wakeDue(t.form);
        rt::Timer::wakeDue(t.form);  // a second wake-up in the same second ticks nothing
    };
    step(1000);
    expected += "abc";
    step(-3600 * 1000);  // set back an hour
    expected += "abc";
    step(24 * 3600 * 1000);  // forward a day
    expected += "abc";
    step(1000);
    expected += "abc";
    step(300);  // still the same second
    EXPECT_EQ(t.order, expected);

    t.b.Enabled = false;
    step(1000);
    EXPECT_EQ(t.order, expected + "ac");
    t.form.End();
    step(1000);
    EXPECT_EQ(t.order, expected + "ac");
}

// The clock set back or forward an hour while the timers sleep: they sleep
// on the monotonic clock, so the next tick still comes a second after the
// last, not an hour later, and no second gets two.
TEST(Scheduler, AClockSetWhileAsleepStillTicksOnTime)
{
    for (int64_t jumpMs : {int64_t(-3600 * 1000), int64_t(3600 * 1000)}) {
        rt::null::ManualClock clock(kStart);
        rt::null::NullPlatform platform(&clock);
        ThreeTimers t(platform, clock);
        platform.advance(1000);
        ASSERT_EQ(t.order, "abc");
        clock.advanceMs(jumpMs);
        platform.advance(1000);
        EXPECT_EQ(t.order, "abcabc") << jumpMs;
        platform.advance(1000);
        EXPECT_EQ(t.order, "abcabcabc") << jumpMs;
    }
}

// Wake-ups that come late by up to most of a second: each second of the
// clock still gets exactly one tick, and the program wakes once for it.
TEST(Scheduler, LateWakeUpsStillTickEverySecondOnce)
{
    rt::null::ManualClock clock(kStart);
    rt::null::NullPlatform platform(&clock);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> late(0, 900);
    platform.setLateness([&] { return late(rng); });
    rt::null::NullLocale locale;
    testing_support::RecordingPlayer player;
    rt::Form form(rt::Services{platform, clock, locale, player, rt::ScreenInfo{}, "", [] {}}, "T");
    std::vector<int> seconds;
    rt::Timer timer(form, "Timer", 1000, true, [&] { seconds.push_back(form.Now().time().second()); });
    platform.advance(600 * 1000 + 500);
    ASSERT_EQ(seconds.size(), 600u);
    for (size_t i = 0; i < seconds.size(); ++i)
        ASSERT_EQ(seconds[i], int((1 + i) % 60)) << i;
    EXPECT_EQ(platform.wakeups(), 600);
}

namespace {
// A clock counting how often it is read: each reading of the local time
// makes the C library check the time zone file.
class CountingClock final : public rt::Clock {
public:
    explicit CountingClock(rt::Clock& clock) : clock_(clock) {}
    rt::DateTime now() const override
    {
        ++reads;
        return clock_.now();
    }
    mutable int reads = 0;

private:
    rt::Clock& clock_;
};
}  // namespace

// The handlers of one wake-up all see the moment it woke on, read once; the
// form's clock reads the clock again between wake-ups.
TEST(Scheduler, HandlersOfOneWakeUpSeeOneReadingOfTheClock)
{
    rt::null::ManualClock time(kStart);
    rt::null::NullPlatform platform(&time);
    CountingClock clock(time);
    rt::null::NullLocale locale;
    testing_support::RecordingPlayer player;
    rt::Form form(rt::Services{platform, clock, locale, player, rt::ScreenInfo{}, "/tmp", [] {}}, "T");
    std::vector<rt::DateTime> seen;
    int readsInHandlers = 0;
    auto handler = [&] {
        const int before = clock.reads;
        seen.push_back(form.Now());
        EXPECT_EQ(form.Date(), seen.back().date());
        EXPECT_EQ(form.Time(), seen.back().time());
        readsInHandlers += clock.reads - before;
        time.advanceMs(3);  // each handler takes a while
    };
    rt::Timer a(form, "A", 1000, true, handler), b(form, "B", 1000, true, handler), c(form, "C", 1000, true, handler);

    const int readsBefore = clock.reads;
    platform.advance(2200);
    ASSERT_EQ(rt::Timer::wakeups(form), 2);
    EXPECT_EQ(readsInHandlers, 0);
    EXPECT_EQ(clock.reads - readsBefore, 2);
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 0; i < seen.size(); i += 3) {
        EXPECT_EQ(seen[i], seen[i + 1]);
        EXPECT_EQ(seen[i], seen[i + 2]);
    }
    // Outside a wake-up the form reads the clock afresh.
    const int outside = clock.reads;
    (void)form.Now();
    EXPECT_EQ(clock.reads, outside + 1);
}

// A handler's error that nothing trapped ends the program, reported, instead
// of unwinding through the event loop; the form's other timers stop with it:
// the ones made after the failing one do not run in that wake-up, and none
// runs, nor does the program wake, after it.
TEST(Timer, AnUntrappedErrorEndsTheForm)
{
    rt::null::ManualClock clock(kStart);
    rt::null::NullPlatform platform(&clock);
    rt::null::NullLocale locale;
    testing_support::RecordingPlayer player;
    int ends = 0;
    rt::Form form(rt::Services{platform, clock, locale, player, rt::ScreenInfo{}, "", [&] { ++ends; }}, "T");
    std::string ran;
    rt::Timer before(form, "Before", 1000, true, [&] { ran += 'b'; });
    rt::Timer failing(form, "Failing", 1000, true, [&] {
        ran += 'f';
        throw rt::Error("element does not exist");
    });
    rt::Timer after(form, "After", 1000, true, [&] { ran += 'a'; });

    EXPECT_NO_THROW(platform.advance(1000));
    EXPECT_TRUE(form.ended());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ran, "bf");
    EXPECT_NO_THROW(platform.advance(5000));
    EXPECT_EQ(ran, "bf");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(platform.wakeups(), 1);
    // Nor does a wake-up the form is driven by.
    clock.advanceMs(1000);
    rt::Timer::wakeDue(form);
    EXPECT_EQ(ran, "bf");
}
