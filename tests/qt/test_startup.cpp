/*
 * Loads the form at several screen sizes and checks the dial's centre and radius, the bead counts
 * and, for two of the sizes, where the captions, emblem and cap land. Each StartupCase runs
 * through the StartupLayout body, which makes its own form, calls Form_Load and then compares the
 * form's fields with the row. A separate test covers the rounding and range of the number
 * conversions without a form.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/form_fixture.h"

using testing_support::FormHarness;

// Where the captions, the emblem and the cap land, for the sizes worked out
// by hand.
struct Placement {
    double capLeft, capTop, label2Top, image1Top;
};

struct StartupCase {
    int width, height;
    // In twips, 15 to the pixel, while width and height are pixels: 1024 pixels are 15360 twips,
    // so the centre is at 7680.
    int centerX, centerY, radius;
    float hourBeads, minuteBeads, secondBeads;
    std::optional<Placement> placement;
};

class StartupLayout : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupLayout, ComputesDialAndCreatesBeads)
{
    const StartupCase c = GetParam();
    FormHarness h(c.width, c.height);
    Form1& f = *h.form;
    f.Form_Load();

    EXPECT_EQ(f.CenterX, c.centerX);
    EXPECT_EQ(f.CenterY, c.centerY);
    EXPECT_EQ(f.Radius, c.radius);
    EXPECT_EQ(f.HourBeadCount, c.hourBeads);
    EXPECT_EQ(f.MinuteBeadCount, c.minuteBeads);
    EXPECT_EQ(f.SecondBeadCount, c.secondBeads);
    if (const auto& p = c.placement) {
        EXPECT_DOUBLE_EQ(f.ImgCenter.Left, p->capLeft);
        EXPECT_DOUBLE_EQ(f.ImgCenter.Top, p->capTop);
        EXPECT_DOUBLE_EQ(f.Label2.Top, p->label2Top);
        EXPECT_DOUBLE_EQ(f.Image1.Top, p->image1Top);
    }
    // Elements 1 to count - 1 exist and are visible; the next one does not.
    struct Hand { rt::ImageArray& beads; float count; } hands[] = {
        {f.ImgSH, c.hourBeads}, {f.ImgSM, c.minuteBeads}, {f.ImgSS, c.secondBeads}};
    for (auto& hand : hands) {
        // Starts at 0, so the first element is checked too: a count of 6 needs elements 0 to 5 and
        // no element 6.
        for (int i = 0; i < int(hand.count); ++i) {
            // Stops the test at a missing element, before the next line uses it.
            ASSERT_TRUE(hand.beads.exists(int16_t(i))) << i;
            EXPECT_TRUE(hand.beads(int16_t(i)).Visible) << i;
        }
        EXPECT_FALSE(hand.beads.exists(int16_t(hand.count)));
    }
    EXPECT_FALSE(f.ImgB(100).Visible);
    EXPECT_FALSE(f.ImgS(100).Visible);
    EXPECT_DOUBLE_EQ(f.Width, c.width * 15.0);
    EXPECT_DOUBLE_EQ(f.Height, c.height * 15.0);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, StartupLayout,
    ::testing::Values(StartupCase{1024, 768, 7680, 5760, 4710, 6, 13, 11, Placement{7230, 5175, 7560, 2880}},
                      StartupCase{800, 600, 6000, 4500, 3450, 4, 9, 8, Placement{5550, 3915, 6300, 2250}},
                      StartupCase{1280, 1024, 9600, 7680, 6630, 8, 19, 15, std::nullopt},
                      StartupCase{1920, 1080, 14400, 8100, 7050, 8, 21, 16, std::nullopt},
                      // Wider than 16-bit twips: the dial is still centred.
                      StartupCase{5120, 1440, 38400, 10800, 9750, 11, 30, 21, std::nullopt},
                      StartupCase{7680, 4320, 57600, 32400, 31350, 35, 102, 64, std::nullopt}));

TEST(StartupRounding, HalfTwipsRoundToEven)
{
    // A ScaleWidth of 15361 halves to 7680.5 and gives 7680; 15363 gives 7682.
    for (auto [scaleWidth, centre] : {std::pair{15361.0, 7680}, std::pair{15363.0, 7682}}) {
        EXPECT_EQ(rt::CLng(scaleWidth / 2), centre);
        EXPECT_EQ(rt::CInt(scaleWidth / 2), centre);
    }
    // 32767 is the largest 16-bit value. Half of 65535 is 32767.5, which rounds to the even 32768
    // and no longer fits.
    EXPECT_EQ(rt::CInt(65534.0 / 2), 32767);
    EXPECT_THROW(rt::CInt(65535.0 / 2), rt::OverflowError);
}
