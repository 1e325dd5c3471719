// The timers of one form share one wake-up: due timers run together, in the
// order they were created, on one reading of the clock.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "runtime/form.h"
#include "runtime/qt/platform.h"
#include "runtime/timer.h"
#include "support/form_fixture.h"

namespace {

struct ThreeTimers {
    explicit ThreeTimers(rt::Clock& clock, rt::Platform& platform = testing_support::platform())
        : services{platform, clock, locale, player, rt::ScreenInfo{}, "/tmp", [] {}},
          form(services, "T"),
          a(form, "A", 1000, true, [this] { order += 'a'; }),
          b(form, "B", 1000, true, [this] { order += 'b'; }),
          c(form, "C", 1000, true, [this] { order += 'c'; })
    {
    }

    rt::QtLocale locale{QLocale::c()};
    testing_support::RecordingPlayer player;
    rt::Services services;
    rt::Form form;
    std::string order;
    rt::Timer a, b, c;
};

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

TEST(SharedWakeup, ThreeTimersOfOneSecondWakeTheProgramOnceASecond)
{
    testing_support::app();
    rt::SystemClock clock;
    ThreeTimers t(clock);
    runEventLoop(3200);
    // Three or four seconds began in the run; each timer ticked at each.
    EXPECT_GE(t.a.ticks(), 3);
    EXPECT_EQ(t.a.ticks(), t.b.ticks());
    EXPECT_EQ(t.a.ticks(), t.c.ticks());
    EXPECT_LE(rt::Timer::wakeups(t.form), t.a.ticks() + 1);
    EXPECT_EQ(t.order.substr(t.order.size() - 3), "abc");
}

// A form on each monitor: the forms' wake-ups, each just after the same
// second begins, share the one system timer of the platform.
TEST(SharedWakeup, FormsOnSeveralMonitorsWakeTheProgramOnceASecond)
{
    testing_support::app();
    rt::QtPlatform platform;
    rt::SystemClock clock;
    ThreeTimers first(clock, platform), second(clock, platform), third(clock, platform);
    runEventLoop(3200);
    EXPECT_GE(first.a.ticks(), 3);
    for (const ThreeTimers* form : {&second, &third}) {
        EXPECT_EQ(form->a.ticks(), first.a.ticks());
        EXPECT_EQ(form->order, first.order);
    }
    EXPECT_LE(platform.wakeups(), first.a.ticks() + 1);
    // Each form still woke once a second on its own reading.
    EXPECT_LE(rt::Timer::wakeups(second.form), first.a.ticks() + 1);
}

// A monitor that goes takes its form, and the form's wake-up, away in the
// middle of the shared timer's round: the form left behind keeps ticking
// and the one gone is not woken.
TEST(SharedWakeup, AFormDroppedWhileTheOthersAreWokenIsNotWoken)
{
    testing_support::app();
    rt::QtPlatform platform;
    rt::SystemClock clock;
    ThreeTimers kept(clock, platform);
    auto dropped = std::make_unique<ThreeTimers>(clock, platform);
    rt::Timer dropper(kept.form, "D", 1000, true, [&] { dropped.reset(); });
    runEventLoop(2200);
    EXPECT_FALSE(dropped);
    EXPECT_GE(kept.a.ticks(), 2);
    EXPECT_EQ(dropper.ticks(), kept.a.ticks());
}

TEST(SharedWakeup, ManualClockTicksEachNewSecondOnceInCreationOrderAndSurvivesJumps)
{
    testing_support::app();
    rt::ManualClock clock(rt::DateTime(rt::Date(2026, 3, 29), rt::Time(1, 59, 58, 10)));
    ThreeTimers t(clock);
    std::string expected;
    auto step = [&](qint64 ms) {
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

namespace {
// The system's clock, counting how often it is read: each reading of the
// local time makes the C library check the time zone file.
class CountingClock final : public rt::Clock {
public:
    rt::DateTime now() const override
    {
        ++reads;
        return clock.now();
    }
    rt::SystemClock clock;
    mutable int reads = 0;
};
}  // namespace

// The handlers of one wake-up all see the moment it woke on, read once; the
// form's clock reads the system's clock again between wake-ups.
TEST(SharedWakeup, HandlersOfOneWakeUpSeeOneReadingOfTheClock)
{
    testing_support::app();
    CountingClock clock;
    rt::QtLocale locale{QLocale::c()};
    testing_support::RecordingPlayer player;
    rt::Services services{testing_support::platform(), clock, locale, player, rt::ScreenInfo{}, "/tmp", [] {}};
    rt::Form form(services, "T");
    std::vector<rt::DateTime> seen;
    int readsInHandlers = 0;
    auto handler = [&] {
        const int before = clock.reads;
        seen.push_back(form.Now());
        EXPECT_EQ(form.Date(), seen.back().date());
        EXPECT_EQ(form.Time(), seen.back().time());
        readsInHandlers += clock.reads - before;
    };
    rt::Timer a(form, "A", 1000, true, handler), b(form, "B", 1000, true, handler), c(form, "C", 1000, true, handler);

    const int readsBefore = clock.reads;
    runEventLoop(2200);
    const int64_t wakeups = rt::Timer::wakeups(form);
    ASSERT_GE(wakeups, 2);
    EXPECT_EQ(readsInHandlers, 0);
    EXPECT_EQ(clock.reads - readsBefore, wakeups);
    ASSERT_EQ(seen.size() % 3, 0u);
    for (size_t i = 0; i < seen.size(); i += 3) {
        EXPECT_EQ(seen[i], seen[i + 1]);
        EXPECT_EQ(seen[i], seen[i + 2]);
    }
    // Outside a wake-up the form reads the clock afresh.
    const int outside = clock.reads;
    (void)form.Now();
    EXPECT_EQ(clock.reads, outside + 1);
}
