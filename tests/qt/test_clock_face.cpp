// The dial ring, the degrees-to-radians rule and the bead hands, on the real
// Form1 offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/form_fixture.h"

using testing_support::FormHarness;

namespace {

constexpr double kTwipTolerance = 0.01;
constexpr double kDegreeTolerance = 0.01;
constexpr double kPi = 3.14159265358979323846;

rt::DateTime at(int h, int m, int s)
{
    return rt::DateTime(rt::Date(2026, 12, 12), rt::Time(h, m, s));
}

// Direction in degrees, in [0, 360), from bead 0 to the outermost bead of
// a hand, measured on the beads' top-left corners (all beads of a hand are
// the same size).
double handAngle(rt::ImageArray& beads, float count)
{
    const int16_t last = int16_t(count - 1);
    const double dx = double(beads(last).Left) - double(beads(0).Left);
    const double dy = double(beads(last).Top) - double(beads(0).Top);
    return std::fmod(std::atan2(dy, dx) * 180 / kPi + 360, 360);
}

double angleDifference(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360);
    return std::min(d, 360 - d);
}

}  // namespace

// ---- Rad ----

TEST(Rad, ConvertsDegreesWithTheDialsConstant)
{
    FormHarness h;
    Form1& f = *h.form;
    const struct { float degrees; double radians; } cases[] = {
        {0, 0}, {90, 1.570796327}, {180, 3.141592654}, {-90, -1.570796327}, {360, 6.283185308}};
    for (const auto& c : cases)
        EXPECT_NEAR(f.Rad(c.degrees), c.radians, 1e-9) << c.degrees;

    // The constant is the double nearest 3.141592654, not pi.
    const double half = f.Rad(180.0f);
    EXPECT_EQ(std::bit_cast<uint64_t>(half), 0x400921FB54524550ull);
    // The quotient by 180 is single precision.
    for (float g : {1.0f, 7.0f, 29.983334f, -13.0f})
        EXPECT_EQ(f.Rad(g), double(g / 180.0f) * 3.141592654) << g;
}

// ---- MakeCircle ----

struct MarkCase {
    const char* array;
    int16_t index;
    double left, top;
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.array << "(" << c.index << ")";
}

class DialMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(DialMarks, StandOnTheRingAt1024x768)
{
    const MarkCase c = GetParam();
    FormHarness h(1024, 768);
    Form1& f = *h.form;
    f.Form_Load();
    rt::ImageArray& marks = std::string(c.array) == "ImgS" ? f.ImgS : f.ImgB;
    ASSERT_TRUE(marks.exists(c.index));
    EXPECT_NEAR(marks(c.index).Left, c.left, kTwipTolerance);
    EXPECT_NEAR(marks(c.index).Top, c.top, kTwipTolerance);
    EXPECT_TRUE(marks(c.index).Visible);
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, DialMarks,
                         ::testing::Values(MarkCase{"ImgS", 0, 12240, 5610}, MarkCase{"ImgS", 1, 12214.198, 6102.329},
                                           MarkCase{"ImgS", 15, 7530, 10320}, MarkCase{"ImgS", 30, 2820, 5610},
                                           MarkCase{"ImgS", 45, 7530, 900}, MarkCase{"ImgB", 0, 11865, 5235},
                                           MarkCase{"ImgB", 1, 11233.979, 7590}, MarkCase{"ImgB", 3, 7155, 9945},
                                           MarkCase{"ImgB", 9, 7155, 525}));

TEST(MakeCircle, BuildsTheWholeRingAndSharesPointsBetweenKinds)
{
    FormHarness h(1024, 768);
    Form1& f = *h.form;
    f.Form_Load();
    for (int16_t k = 0; k <= 59; ++k) {
        ASSERT_TRUE(f.ImgS.exists(k)) << k;
        EXPECT_TRUE(f.ImgS(k).Visible) << k;
        // Every mark's centre lies on the ring, its top half a width up.
        const double w = f.ImgS(k).Width;
        EXPECT_NEAR(std::hypot(f.ImgS(k).Left + w / 2 - f.CenterX, f.ImgS(k).Top + w / 2 - f.CenterY), f.Radius,
                    kTwipTolerance);
    }
    EXPECT_FALSE(f.ImgS.exists(60));
    for (int16_t k = 0; k <= 11; ++k) {
        ASSERT_TRUE(f.ImgB.exists(k)) << k;
        EXPECT_TRUE(f.ImgB(k).Visible) << k;
        // An hour mark and the minute mark of its point differ by the
        // difference of their half widths: 375 twips.
        EXPECT_NEAR(f.ImgS(int16_t(5 * k)).Left - f.ImgB(k).Left, 375, kTwipTolerance) << k;
        EXPECT_NEAR(f.ImgS(int16_t(5 * k)).Top - f.ImgB(k).Top, 375, kTwipTolerance) << k;
    }
    EXPECT_FALSE(f.ImgB.exists(12));
}

TEST(MakeCircle, LeavesCounterAtTwelve)
{
    FormHarness h(1024, 768);
    Form1& f = *h.form;
    f.CenterX = 7680;
    f.CenterY = 5760;
    f.Radius = 4710;
    f.MakeCircle();
    EXPECT_EQ(f.Counter, 12);
}

// A window less than twice the hour mark's width high gives a negative
// radius, which mirrors the ring through the centre; a zero radius puts
// every mark on the centre.
TEST(MakeCircle, NegativeRadiusMirrorsTheRing)
{
    FormHarness low(1024, 100);  // 1500 twips high: radius 750 - 1050 = -300
    Form1& f = *low.form;
    f.Form_Load();
    ASSERT_EQ(f.Radius, -300);
    // ImgS(0) and ImgB(0) at 9 o'clock, ImgS(45) and ImgB(9) at 6.
    EXPECT_NEAR(f.ImgS(0).Left, 7680 - 300 - 150, kTwipTolerance);
    EXPECT_NEAR(f.ImgS(0).Top, 750 - 150, kTwipTolerance);
    EXPECT_NEAR(f.ImgB(0).Left, 7680 - 300 - 525, kTwipTolerance);
    EXPECT_NEAR(f.ImgB(0).Top, 750 - 525, kTwipTolerance);
    EXPECT_NEAR(f.ImgS(45).Left, 7680 - 150, kTwipTolerance);
    EXPECT_NEAR(f.ImgS(45).Top, 750 + 300 - 150, kTwipTolerance);
    EXPECT_NEAR(f.ImgB(9).Left, 7680 - 525, kTwipTolerance);
    EXPECT_NEAR(f.ImgB(9).Top, 750 + 300 - 525, kTwipTolerance);

    // Every mark stands where the mark of the opposite point stands on the
    // ring of the positive radius.
    for (int radius : {-4710, 0}) {
        FormHarness mirrored, plain;
        for (auto* g : {mirrored.form.get(), plain.form.get()}) {
            g->CenterX = 7680;
            g->CenterY = 5760;
        }
        mirrored.form->Radius = radius;
        plain.form->Radius = -radius;
        mirrored.form->MakeCircle();
        plain.form->MakeCircle();
        for (int k = 0; k <= 59; ++k) {
            const int16_t opposite = int16_t(radius == 0 ? k : (k + 30) % 60);
            EXPECT_NEAR(mirrored.form->ImgS(int16_t(k)).Left, plain.form->ImgS(opposite).Left, kTwipTolerance) << k;
            EXPECT_NEAR(mirrored.form->ImgS(int16_t(k)).Top, plain.form->ImgS(opposite).Top, kTwipTolerance) << k;
        }
        for (int k = 0; k <= 11; ++k) {
            const int16_t opposite = int16_t(radius == 0 ? k : (k + 6) % 12);
            EXPECT_NEAR(mirrored.form->ImgB(int16_t(k)).Left, plain.form->ImgB(opposite).Left, kTwipTolerance) << k;
            EXPECT_NEAR(mirrored.form->ImgB(int16_t(k)).Top, plain.form->ImgB(opposite).Top, kTwipTolerance) << k;
        }
    }
}

// The first failing operation ends the ring where it stands: the marks
// before it stay, the rest are never made.
TEST(MakeCircle, StopsAtTheFirstFailure)
{
    FormHarness h(1024, 768);
    Form1& f = *h.form;
    f.CenterX = 7680;
    f.CenterY = 5760;
    f.Radius = 4710;
    f.ImgS.Load(30);  // taken already, so the ring's Load of it fails
    const double takenLeft = f.ImgS(30).Left;

    EXPECT_THROW(f.MakeCircle(), rt::Error);
    EXPECT_EQ(f.Counter, 30);
    for (int16_t k = 0; k < 30; ++k) {
        ASSERT_TRUE(f.ImgS.exists(k)) << k;
        EXPECT_TRUE(f.ImgS(k).Visible) << k;
    }
    EXPECT_NEAR(f.ImgS(0).Left, 12240, kTwipTolerance);
    EXPECT_NEAR(f.ImgS(15).Top, 10320, kTwipTolerance);
    EXPECT_FALSE(f.ImgS(30).Visible);
    EXPECT_EQ(f.ImgS(30).Left, takenLeft);
    for (int16_t k = 31; k <= 59; ++k)
        EXPECT_FALSE(f.ImgS.exists(k)) << k;
    for (int16_t k = 0; k <= 11; ++k)
        EXPECT_FALSE(f.ImgB.exists(k)) << k;
}

TEST(MakeCircle, StartUpGoesOnWithAPartialRing)
{
    FormHarness h(1024, 768);
    Form1& f = *h.form;
    f.ImgS.Load(30);
    f.Form_Load();
    EXPECT_TRUE(f.ImgS(29).Visible);
    EXPECT_FALSE(f.ImgS.exists(31));
    EXPECT_FALSE(f.ImgB.exists(0));
    // The hands were still set, and the date written.
    EXPECT_NEAR(f.ImgSH(5).Left, 7380 + 600 * 5, kTwipTolerance);
    EXPECT_FALSE(f.Label3.Caption.value().empty());
}

TEST(MakeCircle, SecondCallEndsAtItsFirstLoad)
{
    FormHarness h(1024, 768);
    Form1& f = *h.form;
    f.Form_Load();
    const double left1 = f.ImgS(1).Left, top1 = f.ImgS(1).Top;
    f.Radius = 1000;
    EXPECT_THROW(f.MakeCircle(), rt::Error);
    EXPECT_EQ(f.Counter, 0);
    EXPECT_EQ(double(f.ImgS(1).Left), left1);
    EXPECT_EQ(double(f.ImgS(1).Top), top1);
    EXPECT_NEAR(f.ImgB(0).Left, 11865, kTwipTolerance);
}

// Front to back after start-up: the hour marks with ImgB(11) foremost, the
// centre cap, the beads each hand in the reverse order of their creation
// (second, minute, hour hand), then the design-time controls in their order.
TEST(MakeCircle, HourMarksStackInFrontOfEverything)
{
    FormHarness h(1024, 768);
    Form1& f = *h.form;
    f.Form_Load();

    auto element = [](const char* array, int k) { return std::string(array) + "(" + std::to_string(k) + ")"; };
    std::vector<std::string> expected;
    for (int k = 11; k >= 0; --k)
        expected.push_back(element("ImgB", k));
    expected.push_back("ImgCenter");
    for (int k = 10; k >= 1; --k)
        expected.push_back(element("ImgSS", k));
    for (int k = 12; k >= 1; --k)
        expected.push_back(element("ImgSM", k));
    for (int k = 5; k >= 1; --k)
        expected.push_back(element("ImgSH", k));
    for (const char* name : {"Image1", "Label4", "Label3", "Label2", "Label1", "ImgSM(0)", "ImgSS(0)", "ImgSH(0)",
                             "ImgB(100)", "ImgS(100)"})
        expected.push_back(name);

    const std::vector<std::string> order = f.stackingOrder();
    // Where the minute marks go among the others is the runtime's choice;
    // each must only lie behind the hour mark of its point.
    std::vector<std::string> others;
    auto position = [&](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    auto isMinuteMark = [](const std::string& n) { return n.rfind("ImgS(", 0) == 0; };
    for (const std::string& name : order)
        if (!(isMinuteMark(name) && name != "ImgS(100)"))
            others.push_back(name);
    EXPECT_EQ(others, expected);
    for (int k = 0; k <= 11; ++k)
        EXPECT_LT(position(element("ImgB", k)), position(element("ImgS", 5 * k))) << k;
    EXPECT_EQ(std::count_if(order.begin(), order.end(), isMinuteMark), 61);

    // Ticks move beads but never restack anything.
    h.clock.set(at(9, 30, 45));
    f.Timer_Timer();
    EXPECT_EQ(f.stackingOrder(), order);
}

// ---- Rotate ----

struct BeadCase {
    const char* hand;
    int16_t index;
    double left, top;
};

struct WorkedTime {
    rt::Time time;
    std::vector<BeadCase> beads;
};

void PrintTo(const WorkedTime& c, std::ostream* os)
{
    *os << testing_support::text(c.time);
}

class BeadPlaces : public ::testing::TestWithParam<WorkedTime> {};

rt::ImageArray& beadsOf(Form1& f, const std::string& hand)
{
    return hand == "ImgSH" ? f.ImgSH : hand == "ImgSM" ? f.ImgSM : f.ImgSS;
}

TEST_P(BeadPlaces, At1024x768)
{
    const WorkedTime c = GetParam();
    FormHarness h(1024, 768, rt::DateTime(rt::Date(2026, 12, 12), c.time));
    Form1& f = *h.form;
    f.Form_Load();
    ASSERT_EQ(f.HourBeadCount, 6);
    ASSERT_EQ(f.MinuteBeadCount, 13);
    ASSERT_EQ(f.SecondBeadCount, 11);
    for (const BeadCase& b : c.beads) {
        rt::ImageArray& beads = beadsOf(f, b.hand);
        EXPECT_NEAR(beads(b.index).Left, b.left, kTwipTolerance) << b.hand << "(" << b.index << ")";
        EXPECT_NEAR(beads(b.index).Top, b.top, kTwipTolerance) << b.hand << "(" << b.index << ")";
    }
}

std::vector<WorkedTime> workedTimes()
{
    WorkedTime three{rt::Time(3, 0, 0), {}};
    for (int16_t k = 0; k <= 5; ++k)
        three.beads.push_back({"ImgSH", k, 7380.0 + 600 * k, 5460});
    for (int16_t k = 0; k <= 12; ++k)
        three.beads.push_back({"ImgSM", k, 7530, 5610.0 - 300 * k});
    for (int16_t k = 0; k <= 10; ++k)
        three.beads.push_back({"ImgSS", k, 7492.5, 5572.5 - 375 * k});

    WorkedTime half{rt::Time(9, 30, 45), {}};
    for (int16_t k = 0; k <= 10; ++k)
        half.beads.push_back({"ImgSS", k, 7492.5 - 375 * k, 5572.5});
    half.beads.push_back({"ImgSH", 1, 6800.444, 5304.708});
    half.beads.push_back({"ImgSM", 1, 7506.462, 5909.075});
    half.beads.push_back({"ImgSH", 0, 7380, 5460});
    half.beads.push_back({"ImgSM", 0, 7530, 5610});
    return {three, half};
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, BeadPlaces, ::testing::ValuesIn(workedTimes()));

struct DirectionCase {
    rt::Time time;
    double hour, minute, second;  // degrees, 0 at 3 o'clock, clockwise
};

void PrintTo(const DirectionCase& c, std::ostream* os)
{
    *os << testing_support::text(c.time);
}

class HandDirections : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(HandDirections, FollowTheTimeOfDay)
{
    const DirectionCase c = GetParam();
    FormHarness h(1024, 768, at(1, 2, 3));
    Form1& f = *h.form;
    f.Form_Load();
    h.clock.set(rt::DateTime(rt::Date(2026, 12, 12), c.time));
    f.Timer_Timer();

    struct { rt::ImageArray& beads; float count; double expected; } hands[] = {
        {f.ImgSH, f.HourBeadCount, c.hour}, {f.ImgSM, f.MinuteBeadCount, c.minute},
        {f.ImgSS, f.SecondBeadCount, c.second}};
    for (auto& hand : hands) {
        // Bead 0 on the centre; the beads one width apart along the ray.
        const double w = hand.beads(0).Width;
        EXPECT_NEAR(hand.beads(0).Left, f.CenterX - w / 2, kTwipTolerance);
        EXPECT_NEAR(hand.beads(0).Top, f.CenterY - w / 2, kTwipTolerance);
        const int16_t last = int16_t(hand.count - 1);
        EXPECT_NEAR(std::hypot(hand.beads(last).Left - hand.beads(0).Left, hand.beads(last).Top - hand.beads(0).Top),
                    last * w, kTwipTolerance);
        EXPECT_LT(angleDifference(handAngle(hand.beads, hand.count), hand.expected), kDegreeTolerance)
            << hand.beads(0).name() << " at " << testing_support::text(c.time);
    }
}

INSTANTIATE_TEST_SUITE_P(TimesOfDay, HandDirections,
                         ::testing::Values(DirectionCase{rt::Time(0, 0, 0), -90, -90, -90},
                                           DirectionCase{rt::Time(3, 0, 0), 0, -90, -90},
                                           DirectionCase{rt::Time(12, 0, 0), 270, -90, -90},
                                           DirectionCase{rt::Time(15, 0, 0), 360, -90, -90},
                                           DirectionCase{rt::Time(9, 30, 45), 195, 94.5, 180},
                                           DirectionCase{rt::Time(23, 59, 59), 629.5, 269.9, 264},
                                           // Seconds 0, 15, 30, 45: up, right, down, left.
                                           DirectionCase{rt::Time(6, 15, 15), 97.5, 1.5, 0},
                                           DirectionCase{rt::Time(6, 15, 30), 97.5, 3, 90}));

// A count of 1 leaves the hand as its bead 0 on the centre; a count of 0 or
// less places nothing at all.
TEST(Rotate, CountOfOneOrLess)
{
    const struct { float count; bool placesBead0; } cases[] = {{1, true}, {1.5f, true}, {0.5f, false}, {0, false},
                                                               {-3, false}};
    for (const auto& c : cases) {
        FormHarness h(1024, 768, at(3, 0, 0));
        Form1& f = *h.form;
        f.Form_Load();
        const double hourBead1Left = f.ImgSH(1).Left, minuteBead1Left = f.ImgSM(1).Left;
        // Move the beads' design place away from the centre to see what is placed.
        f.ImgSH(0).Left = 100;
        f.ImgSH(0).Top = 100;
        f.HourBeadCount = c.count;
        h.clock.set(at(9, 30, 45));
        f.Rotate();
        if (c.placesBead0) {
            EXPECT_NEAR(f.ImgSH(0).Left, 7380, kTwipTolerance) << c.count;
            EXPECT_NEAR(f.ImgSH(0).Top, 5460, kTwipTolerance) << c.count;
        } else {
            EXPECT_EQ(double(f.ImgSH(0).Left), 100) << c.count;
            EXPECT_EQ(double(f.ImgSH(0).Top), 100) << c.count;
        }
        EXPECT_EQ(double(f.ImgSH(1).Left), hourBead1Left) << c.count;  // beyond the count: left alone
        EXPECT_NE(double(f.ImgSM(1).Left), minuteBead1Left) << c.count; // the other hands move on
    }
}

// A clock whose reading moves on by a step at every read: a Rotate that read
// it more than once would mix two instants.
class CreepingClock final : public rt::Clock {
public:
    explicit CreepingClock(rt::DateTime t) : t_(t) {}
    rt::DateTime now() const override
    {
        const rt::DateTime t = t_;
        t_ = t_.addMSecs(stepMs);
        return t;
    }
    void set(rt::DateTime t) { t_ = t; }
    int64_t stepMs = 0;

private:
    mutable rt::DateTime t_;
};

TEST(Rotate, ReadsTheClockOnceForAllThreeHands)
{
    testing_support::app();
    // Last millisecond of a minute and of an hour: any second read falls in
    // the next minute and the next hour.
    for (rt::Time t : {rt::Time(10, 14, 59, 999), rt::Time(10, 59, 59, 999)}) {
        CreepingClock clock(at(1, 0, 0));
        testing_support::RecordingPlayer player;
        rt::qt::QtPlatform& platform = testing_support::platform();
        Form1 creeping(rt::Services{platform, clock, platform.locale(), player, rt::ScreenInfo{}, "", [] {}});
        creeping.Form_Load();
        clock.set(rt::DateTime(rt::Date(2026, 12, 12), t));
        clock.stepMs = 1;
        creeping.Rotate();

        FormHarness still(1024, 768, rt::DateTime(rt::Date(2026, 12, 12), t));
        still.form->Form_Load();
        for (const char* hand : {"ImgSH", "ImgSM", "ImgSS"}) {
            rt::ImageArray& a = beadsOf(creeping, hand);
            rt::ImageArray& b = beadsOf(*still.form, hand);
            EXPECT_EQ(double(a(1).Left), double(b(1).Left)) << hand << " " << t.msecsSinceStartOfDay();
            EXPECT_EQ(double(a(1).Top), double(b(1).Top)) << hand << " " << t.msecsSinceStartOfDay();
        }
    }
}

// A bead that is missing ends Rotate at that bead; during a tick that is no
// reason to close the screen saver.
TEST(Rotate, MissingBeadEndsRotateButNotTheTick)
{
    FormHarness h(1024, 768, at(3, 0, 0));
    Form1& f = *h.form;
    f.Form_Load();
    const double secondBeadTop = f.ImgSS(3).Top;
    f.MinuteBeadCount = 20;  // beads 13 to 19 were never made
    h.clock.set(at(9, 30, 45));

    EXPECT_THROW(f.Rotate(), rt::Error);
    EXPECT_EQ(f.Counter, 13);

    EXPECT_NO_THROW(f.Timer_Timer());
    EXPECT_EQ(h.ends, 0);
    EXPECT_FALSE(f.ended());
    // Placed before the failing bead: the hour hand and minute beads 0 to 12.
    EXPECT_NEAR(f.ImgSH(1).Left, 6800.444, kTwipTolerance);
    EXPECT_NEAR(f.ImgSH(1).Top, 5304.708, kTwipTolerance);
    EXPECT_NEAR(f.ImgSM(1).Left, 7506.462, kTwipTolerance);
    EXPECT_NEAR(f.ImgSM(1).Top, 5909.075, kTwipTolerance);
    // After it: the second hand keeps its place of 03:00:00.
    EXPECT_EQ(double(f.ImgSS(3).Top), secondBeadTop);

    // Once the count is right again the next tick places everything.
    f.MinuteBeadCount = 13;
    h.clock.set(at(9, 30, 45));
    f.Timer_Timer();
    EXPECT_NEAR(f.ImgSS(3).Left, 7492.5 - 375 * 3, kTwipTolerance);
}
