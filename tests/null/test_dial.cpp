// Where the dial's pictures stand, worked out without a form: each hand
// points where a clock's hand points at that time, its beads a bead width
// apart from the centre, and the marks on the ring.
#include <gtest/gtest.h>

#include <cmath>

#include "clock/dial.h"

namespace {

constexpr dial::Centre kCentre{500, 400};
constexpr double kWidth = 20;
constexpr double kPixelTolerance = 1e-3;
constexpr double kPi = 3.14159265358979323846;

// The centre of bead 3 of a hand at `position`, as an offset from the dial
// centre.
std::pair<double, double> beadThree(float position, double step)
{
    const dial::Place p = dial::BeadPlace(3, dial::Rad(position), step, kWidth, kCentre);
    return {p.left + kWidth / 2 - kCentre.x, p.top + kWidth / 2 - kCentre.y};
}

}  // namespace

TEST(Dial, HandsPointWhereAClocksHandsPoint)
{
    struct Case {
        int h, m, s;
        // Bead 3's centre from the dial centre, y downward, for each hand.
        double hourX, hourY, minuteX, minuteY, secondX, secondY;
    };
    const double r = 3 * kWidth;
    const Case cases[] = {
        {12, 0, 0, 0, -r, 0, -r, 0, -r},     // all three up
        {3, 0, 30, r, 0, r * std::sin(3 * kPi / 180), -r * std::cos(3 * kPi / 180), 0, r},
        {21, 45, 15, -r * std::cos(22.5 * kPi / 180), -r * std::sin(22.5 * kPi / 180), -r * std::cos(1.5 * kPi / 180),
         -r * std::sin(1.5 * kPi / 180), r, 0},
        {6, 30, 45, -r * std::sin(15 * kPi / 180), r * std::cos(15 * kPi / 180), -r * std::sin(4.5 * kPi / 180),
         r * std::cos(4.5 * kPi / 180), -r, 0},
    };
    for (const Case& c : cases) {
        const dial::HandPositions at = dial::HandPositionsAt(c.h, c.m, c.s);
        const auto [hx, hy] = beadThree(at.hour, dial::kHourHandStep);
        const auto [mx, my] = beadThree(at.minute, dial::kMinuteHandStep);
        const auto [sx, sy] = beadThree(at.second, dial::kSecondHandStep);
        const auto where = ::testing::Message() << c.h << ":" << c.m << ":" << c.s;
        EXPECT_NEAR(hx, c.hourX, kPixelTolerance) << where;
        EXPECT_NEAR(hy, c.hourY, kPixelTolerance) << where;
        EXPECT_NEAR(mx, c.minuteX, kPixelTolerance) << where;
        EXPECT_NEAR(my, c.minuteY, kPixelTolerance) << where;
        EXPECT_NEAR(sx, c.secondX, kPixelTolerance) << where;
        EXPECT_NEAR(sy, c.secondY, kPixelTolerance) << where;
    }
}

// Bead 0 sits on the centre whatever the time.
TEST(Dial, TheFirstBeadSitsOnTheCentre)
{
    for (float position : {-15.0f, 0.0f, 7.25f, 44.0f}) {
        const dial::Place p = dial::BeadPlace(0, dial::Rad(position), dial::kMinuteHandStep, kWidth, kCentre);
        EXPECT_EQ(p.left, kCentre.x - kWidth / 2);
        EXPECT_EQ(p.top, kCentre.y - kWidth / 2);
    }
}

// Mark 0 at 3 o'clock and each next one a step clockwise, the top half the
// mark's width above its point of the ring.
TEST(Dial, MarksStandOnTheRing)
{
    const dial::Place three = dial::MarkPlace(dial::Rad(0), dial::kHourMarkStep, 300, 16, kCentre);
    EXPECT_NEAR(three.left, kCentre.x + 300 - 8, kPixelTolerance);
    EXPECT_NEAR(three.top, kCentre.y - 8, kPixelTolerance);
    const dial::Place six = dial::MarkPlace(dial::Rad(3), dial::kHourMarkStep, 300, 16, kCentre);
    EXPECT_NEAR(six.left, kCentre.x - 8, kPixelTolerance);
    EXPECT_NEAR(six.top, kCentre.y + 300 - 8, kPixelTolerance);
    const dial::Place twelve = dial::MarkPlace(dial::Rad(45), dial::kMinuteMarkStep, 300, 16, kCentre);
    EXPECT_NEAR(twelve.left, kCentre.x - 8, kPixelTolerance);
    EXPECT_NEAR(twelve.top, kCentre.y - 300 - 8, kPixelTolerance);
}
