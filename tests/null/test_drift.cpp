// The clock's wandering against burn-in, worked out without a form: a
// loop an hour long, within its reach on every screen size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "clock/drift.h"

namespace {
constexpr int at(int hours, int minutes, int seconds = 0) { return hours * 3600 + minutes * 60 + seconds; }
}  // namespace

// One step every four minutes round a loop that is back at its start on
// every full hour; a step or two pixels long, never beyond 1 % of the
// smaller side.
TEST(Drift, GoesRoundALoopAnHourLongWithinOnePercent)
{
    for (const int side : {480, 600, 768, 1080, 1440, 2160, 50}) {
        const int reach = dial::driftFarthest(side);
        EXPECT_EQ(reach, side / 100) << side;
        EXPECT_EQ(dial::driftOffsetAt(at(13, 0), side), rt::Point{}) << side;
        EXPECT_EQ(dial::driftOffsetAt(at(0, 0), side), rt::Point{}) << side;
        rt::Point previous{};
        int farthest = 0;
        for (int second = at(13, 0); second <= at(14, 0); second += 60) {
            const rt::Point p = dial::driftOffsetAt(second, side);
            EXPECT_LE(p.x * p.x + p.y * p.y, reach * reach) << side << " at " << second;
            EXPECT_EQ(dial::driftOffsetAt(second + 3600, side), p) << "the loop is an hour long";
            EXPECT_EQ(dial::driftOffsetAt(second - second % (dial::kDriftStepMinutes * 60), side), p)
                << "one place through each step";
            // A step is a share of the loop's length, rounded.
            const double step = std::hypot(p.x - previous.x, p.y - previous.y);
            EXPECT_LE(step, 3.14159 * reach / dial::kDriftStepsPerLoop + 1.5) << side << " at " << second;
            farthest = std::max(farthest, p.x * p.x + p.y * p.y);
            previous = p;
        }
        if (reach >= 4) {
            EXPECT_GE(farthest, (reach - 1) * (reach - 1)) << side << ": the loop uses its room";
        }
    }
}
