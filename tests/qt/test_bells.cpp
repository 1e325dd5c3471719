// The ship's bells: which file each half-hour point plays, and that every
// point is struck exactly once whatever the timer's jitter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/form_fixture.h"
#include "support/param_name.h"

using testing_support::FormHarness;

namespace {

const rt::Date kDay(2026, 12, 12);

std::string bellPath(int file)
{
    return "/opt/shipclock/sound/" + std::to_string(file) + ".wav";
}

// What the player was asked to play, as plain strings that failures print.
std::vector<std::string> played(const FormHarness& h)
{
    return h.player.played;
}

// One tick of Timer1 at the given time of day.
void tickAt(FormHarness& h, const rt::DateTime& t)
{
    h.clock.set(t);
    h.form->Timer1_Timer();
}

}  // namespace

namespace {

using Schedule = int[24][2];

// The file at hh:00 and at hh:30 for each hour of the day.
const Schedule kContinuous = {
    {8, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 1}, {2, 3}, {4, 5}, {6, 7},
    {9, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 1}, {2, 3}, {4, 5}, {6, 7}};
// The last dog watch counts again from 18:30; every other point is the same.
const Schedule kDog = {
    {8, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 1}, {2, 3}, {4, 5}, {6, 7},
    {9, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 1}, {2, 3}, {4, 1}, {2, 3}, {8, 1}, {2, 3}, {4, 5}, {6, 7}};

struct WatchCase {
    const char* name;
    settings::Watches watches;
    const Schedule& files;
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class BellSchedule : public ::testing::TestWithParam<WatchCase> {};

}  // namespace

TEST_P(BellSchedule, EveryHalfHourPointPlaysItsBellOfTheWatch)
{
    const Schedule& files = GetParam().files;
    FormHarness h;
    h.form->Bells.watches = GetParam().watches;
    for (int hour = 0; hour < 24; ++hour) {
        for (int half = 0; half < 2; ++half) {
            const int minute = half * 30;
            h.player.played.clear();
            tickAt(h, rt::DateTime(kDay, rt::Time(hour, minute, 0)));
            const std::string expected = bellPath(files[hour][half]);
            ASSERT_EQ(played(h), std::vector<std::string>{expected}) << hour << ":" << minute;
            EXPECT_EQ(h.form->BellPath, expected);
        }
    }
    EXPECT_EQ(h.player.times, std::vector<int>(48, 1));
}

INSTANTIATE_TEST_SUITE_P(Watches, BellSchedule,
                         ::testing::Values(WatchCase{"Continuous", settings::Watches::Continuous, kContinuous},
                                           WatchCase{"Dog", settings::Watches::Dog, kDog}),
                         testing_support::ParamName());

// Sixteen bells when the New Year begins: eight played twice, at that one
// point alone, and only when asked for; the point's other rules still hold.
TEST(NewYearBells, EightTwiceAtTheMidnightThatBeginsTheYear)
{
    const struct {
        const char* what;
        rt::DateTime at;
        bool newYear;
        const char* quietHours;
        std::vector<int> times;  // how many times each request plays its file; empty: no request
    } cases[] = {
        {"New Year", rt::DateTime(rt::Date(2027, 1, 1), rt::Time(0, 0, 0)), true, "", {2}},
        {"New Year, the tick late", rt::DateTime(rt::Date(2027, 1, 1), rt::Time(0, 0, 2)), true, "", {2}},
        {"not asked for", rt::DateTime(rt::Date(2027, 1, 1), rt::Time(0, 0, 0)), false, "", {1}},
        {"the next midnight", rt::DateTime(rt::Date(2027, 1, 2), rt::Time(0, 0, 0)), true, "", {1}},
        {"the first watch's end in the year", rt::DateTime(rt::Date(2027, 1, 1), rt::Time(4, 0, 0)), true, "", {1}},
        {"another midnight", rt::DateTime(rt::Date(2026, 12, 31), rt::Time(0, 0, 0)), true, "", {1}},
        {"in quiet hours", rt::DateTime(rt::Date(2027, 1, 1), rt::Time(0, 0, 0)), true, "22:00-07:00", {}},
    };
    for (const auto& c : cases) {
        // The timer's tick of the second before the point, then the tick that strikes it.
        const rt::DateTime before = c.at.addSecs(-c.at.time().second() - 1);
        FormHarness h(1024, 768, before);
        h.form->Bells.newYear = c.newYear;
        h.form->Bells.quietHours = *settings::QuietHours::parse(c.quietHours);
        tickAt(h, before);
        tickAt(h, c.at);
        EXPECT_EQ(h.player.times, c.times) << c.what;
        if (!c.times.empty()) {
            EXPECT_EQ(h.player.played.back(), bellPath(8)) << c.what;
        }
    }
}

TEST(BellScheduleOffThePoints, TicksOffThePointsPlayNothingAndKeepTheLastPath)
{
    FormHarness h;
    tickAt(h, rt::DateTime(kDay, rt::Time(14, 0, 0)));
    for (rt::Time t : {rt::Time(12, 15, 0), rt::Time(12, 30, 5), rt::Time(0, 0, 59), rt::Time(23, 59, 59)})
        tickAt(h, rt::DateTime(kDay, t));
    EXPECT_EQ(played(h), std::vector<std::string>{bellPath(4)});
    EXPECT_EQ(h.form->BellPath, bellPath(4));
}

namespace {

struct StrikeCase {
    const char* name;
    std::vector<rt::DateTime> ticks;
    std::vector<int> files;  // what the ticks play, in order
};

void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

class BellStrikesOnce : public ::testing::TestWithParam<StrikeCase> {};

}  // namespace

TEST_P(BellStrikesOnce, AsTheTicksFall)
{
    const StrikeCase& c = GetParam();
    FormHarness h(1024, 768, c.ticks.front());
    std::vector<std::string> expected;
    for (int f : c.files)
        expected.push_back(bellPath(f));
    for (const rt::DateTime& t : c.ticks)
        tickAt(h, t);
    EXPECT_EQ(played(h), expected);
}

namespace {

rt::DateTime at(int h, int m, int s, int ms = 0, int dayOffset = 0)
{
    return rt::DateTime(kDay.addDays(dayOffset), rt::Time(h, m, s, ms));
}

// Ticks of the running clock from `from` for `seconds` seconds, at `ms` into each.
std::vector<rt::DateTime> everySecond(rt::DateTime from, int seconds, int ms = 5)
{
    std::vector<rt::DateTime> out;
    for (int i = 0; i < seconds; ++i)
        out.push_back(from.addSecs(i).addMSecs(ms));
    return out;
}

std::vector<rt::DateTime> join(std::vector<rt::DateTime> a, const std::vector<rt::DateTime>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, BellStrikesOnce,
    ::testing::Values(
        StrikeCase{"TickOnThePoint", {at(13, 59, 59, 0), at(14, 0, 0, 0), at(14, 0, 1, 0)}, {4}},
        StrikeCase{"TickSlippedPastThePointsSecond", {at(11, 59, 59, 950), at(12, 0, 1, 20)}, {9}},
        StrikeCase{"SlippedByThreeSeconds", {at(11, 59, 59, 990), at(12, 0, 3, 10)}, {9}},
        StrikeCase{"TwoTicksWithinThePointsSecond",
                   {at(15, 59, 59, 4), at(16, 0, 0, 2), at(16, 0, 0, 990), at(16, 0, 1, 3)}, {8}},
        StrikeCase{"StartedAfterThePoint", join(everySecond(at(12, 0, 30), 5), everySecond(at(12, 29, 58), 4)), {1}},
        StrikeCase{"StartedJustAfterThePoint", everySecond(at(12, 0, 1), 4), {}},
        StrikeCase{"ClockJumpedOverThePoint", {at(11, 59, 50), at(12, 0, 2), at(12, 0, 3)}, {}},
        StrikeCase{"ResumedFromSuspendOverSeveralPoints",
                   join(everySecond(at(9, 59, 58), 4), everySecond(at(13, 0, 1), 3)), {4}},
        StrikeCase{"MoreThanThreeSecondsLate", {at(11, 59, 59, 500), at(12, 0, 4, 10)}, {}},
        StrikeCase{"AcrossMidnight", {at(23, 59, 59, 900), at(0, 0, 1, 50, 1)}, {8}},
        StrikeCase{"ClockSetBackOverAStruckPoint",
                   {at(12, 0, 0, 5), at(12, 0, 1, 5), at(11, 59, 59, 5), at(12, 0, 0, 5), at(12, 0, 1, 5)}, {9}},
        StrikeCase{"EveryPointOfAnHourOfSteadyTicks", everySecond(at(7, 59, 59), 3602), {8, 1, 2}}),
    testing_support::ParamName());
