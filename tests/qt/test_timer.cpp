// Ticks aligned to the clock's second: every second of the clock gets exactly
// one tick, whatever the lateness or earliness of the wake-ups.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "runtime/form.h"
#include "runtime/timer.h"
#include "support/form_fixture.h"
#include "support/param_name.h"
#include "support/wait.h"

namespace {

constexpr qint64 kSecond = 1000;
// Some instant part way into a second.
constexpr qint64 kStartMs = 1796994000000 + 437;

qint64 secondOf(qint64 ms)
{
    return ms >= 0 ? ms / kSecond : -((-ms + kSecond - 1) / kSecond);
}

// The seconds in [first, last] that got no tick or more than one.
std::vector<qint64> badSeconds(const std::vector<qint64>& ticked, qint64 first, qint64 last)
{
    std::vector<qint64> bad;
    for (qint64 s = first; s <= last; ++s)
        if (std::count(ticked.begin(), ticked.end(), s) != 1)
            bad.push_back(s);
    return bad;
}

struct Wakeups {
    const char* name;
    int earliestMs;  // wake-up relative to the requested delay; negative: early
    int latestMs;
    double wallPerTimerMs;  // the wall clock slewed against the timer's clock
};

void PrintTo(const Wakeups& w, std::ostream* os)
{
    *os << w.name;
}

class AlignerUnderJitter : public ::testing::TestWithParam<Wakeups> {};

// A simulated event loop: sleep the delay the aligner asks for, wake up off
// by a random amount, measured on a wall clock that may run fast or slow.
TEST_P(AlignerUnderJitter, EverySecondGetsExactlyOneTick)
{
    const Wakeups w = GetParam();
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> jitter(w.earliestMs, w.latestMs);
    constexpr int kSeconds = 5000;

    rt::TickAligner aligner(1000);
    qint64 wall = kStartMs;
    std::vector<qint64> ticked;
    while (wall < kStartMs + kSeconds * kSecond) {
        const int slept = std::max(1, aligner.delayMs(wall) + jitter(rng));
        wall += std::max<qint64>(1, std::llround(slept * w.wallPerTimerMs));
        if (aligner.due(wall))
            ticked.push_back(secondOf(wall));
    }
    EXPECT_EQ(badSeconds(ticked, secondOf(kStartMs) + 1, secondOf(wall) - 1), std::vector<qint64>{}) << w.name;
    EXPECT_TRUE(std::is_sorted(ticked.begin(), ticked.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Wakeups, AlignerUnderJitter,
    ::testing::Values(Wakeups{"punctual", 0, 0, 1.0}, Wakeups{"a little late", 0, 40, 1.0},
                      Wakeups{"up to most of a second late", 0, 990, 1.0},
                      Wakeups{"early or late", -30, 30, 1.0}, Wakeups{"wall clock 1% slow", 0, 20, 0.99},
                      Wakeups{"wall clock 1% fast", -5, 20, 1.01}),
    testing_support::ParamName());

TEST(TickAligner, WakesJustAfterTheNextSecondAndNeverTicksTwiceInOne)
{
    rt::TickAligner aligner(1000);
    EXPECT_EQ(aligner.delayMs(kStartMs), 1000 - 437 + rt::TickAligner::kSlackMs);
    EXPECT_EQ(aligner.delayMs(kStartMs - 437), 1000 + rt::TickAligner::kSlackMs);
    EXPECT_TRUE(aligner.due(kStartMs));
    EXPECT_FALSE(aligner.due(kStartMs + 500));  // woke early, same second
    EXPECT_TRUE(aligner.due(kStartMs - 437 + 1000));
    // A stall longer than a second loses the seconds it covers, nothing more.
    EXPECT_TRUE(aligner.due(kStartMs + 3500));
    EXPECT_FALSE(aligner.due(kStartMs + 3501));
    EXPECT_TRUE(aligner.due(kStartMs + 4000));
}

// A wall clock for the real timer, running at `rate` times real time from
// its anchor but never more than `capMs` past the next second after the
// anchor, so a slow machine can delay a tick but never make it skip one.
class SteeredClock final : public rt::Clock {
public:
    SteeredClock(qint64 startMs, double rate) : rate_(rate) { anchor(startMs); }
    rt::DateTime now() const override
    {
        const qint64 t = anchorMs_ + std::llround(real_.elapsed() * rate_);
        return rt::DateTime::fromMsecsSinceEpoch(std::min(t, ceilingMs_));
    }
    // Jump to just before the next second, so that a test waits milliseconds
    // rather than seconds for each tick.
    void anchor(qint64 ms)
    {
        anchorMs_ = ms;
        ceilingMs_ = (secondOf(ms) + 1) * kSecond + kCapMs;
        real_.start();
    }

private:
    static constexpr qint64 kCapMs = 500;
    double rate_;
    qint64 anchorMs_ = 0, ceilingMs_ = 0;
    QElapsedTimer real_;
};

}  // namespace

// The real timer control on the real event loop. The handler moves the clock
// on to a few milliseconds before the next second, as if each second had
// passed; the timer must tick once for each, never early, on a clock that
// runs as fast as the timer's own or only half as fast (waking early).
TEST(Timer, TicksOncePerSecondOfTheClock)
{
    testing_support::app();
    for (double rate : {1.0, 0.5}) {
        const qint64 start = secondOf(kStartMs) * kSecond + 990;
        SteeredClock clock(start, rate);
        testing_support::RecordingPlayer player;
        rt::qt::QtPlatform& platform = testing_support::platform();
        rt::Form form(rt::Services{platform, clock, platform.locale(), player, rt::ScreenInfo{}, "", [] {}}, "T");
        std::vector<qint64> ticked;
        std::vector<qint64> offsets;
        rt::Timer timer(form, "Timer", 1000, true, [&] {
            const qint64 now = clock.now().msecsSinceEpoch();
            ticked.push_back(secondOf(now));
            offsets.push_back(now - secondOf(now) * kSecond);
            clock.anchor((secondOf(now) + 1) * kSecond - 10);
        });

        constexpr int kTicks = 20;
        ASSERT_TRUE(testing_support::waitRunningEvents([&] { return ticked.size() >= kTicks; }, 20000)) << "rate " << rate << ", ticks " << ticked.size();
        timer.stop();
        // Nothing for the second the timer was made in: the first tick
        // follows the next change of second, even when the wake-up is early.
        EXPECT_EQ(ticked.front(), secondOf(start) + 1) << rate;
        EXPECT_EQ(badSeconds(ticked, ticked.front(), ticked.back()), std::vector<qint64>{}) << rate;
        EXPECT_EQ(timer.ticks(), qint64(ticked.size()));
        // On a clock as fast as the timer's, every tick waits out the slack.
        if (rate == 1.0) {
            for (qint64 offset : offsets)
                EXPECT_GE(offset, rt::TickAligner::kSlackMs);
        }
    }
}
