// The form on the tests' own platform: what its window is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/null_form_fixture.h"

using testing_support::NullFormHarness;

namespace {
int characters(const std::string& utf8)
{
    return int(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

// The photograph is the form's background: painted once over the whole
// window at start-up, and never shown as a control of its own, at its own
// size, over the clock.
TEST(Form, PctFonIsNeverShownAndTheDesignElementsExistAtLoad)
{
    NullFormHarness h(1366, 768);
    Form1& f = *h.form;
    EXPECT_TRUE(f.ImgS(100).Visible);
    EXPECT_TRUE(f.ImgB(100).Visible);
    EXPECT_FALSE(f.ImgS.exists(0));
    EXPECT_FALSE(f.ImgB.exists(0));
    for (rt::ImageArray* a : {&f.ImgSH, &f.ImgSM, &f.ImgSS})
        EXPECT_TRUE((*a)(0).Visible);
    EXPECT_TRUE(f.Label3.Caption.value().empty());
    EXPECT_TRUE(f.Label4.Caption.value().empty());
    EXPECT_EQ(f.Label4.ForeColor.value(), rt::kRed);
    EXPECT_EQ(f.Label2.Caption.value(), "\"Морские праздники России\"");
    EXPECT_EQ(characters(f.Label2.Caption.value()), 26);

    f.Form_Load();
    h.platform.advance(3000);  // a few seconds of the clock going
    const std::string photograph = f.PctFon.Picture.name();
    ASSERT_EQ(photograph, "background.jpg");
    ASSERT_EQ(h.window().painted().size(), 1u);
    EXPECT_EQ(h.window().painted()[0].picture, photograph);
    const rt::RectF target = h.window().painted()[0].target;
    EXPECT_DOUBLE_EQ(target.x, 0);
    EXPECT_DOUBLE_EQ(target.y, 0);
    EXPECT_DOUBLE_EQ(target.width, 1366);
    EXPECT_DOUBLE_EQ(target.height, 768);
    for (const rt::SceneItem* item : f.scene().frontToBack())
        EXPECT_FALSE(item->picture && item->picture->name() == photograph) << item->name << " shows the photograph";
    const std::vector<std::string> shown = h.window().shownControls();
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "PctFon"), 0);
}

// The whole form on the scheduler for an hour, each wake-up late by up to
// most of a second: the program wakes once a second for all three timers,
// and every half-hour point strikes once.
TEST(Form, AnHourOfLateWakeUpsWakesOnceASecondAndStrikesEachPointOnce)
{
    NullFormHarness h(1024, 768, rt::DateTime(rt::Date(2026, 12, 12), rt::Time(7, 59, 58, 300)));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> late(0, 900);
    h.platform.setLateness([&] { return late(rng); });
    Form1& f = *h.form;
    f.Form_Load();
    h.platform.advance(3605 * 1000);
    EXPECT_FALSE(f.ended());
    EXPECT_EQ(h.player.played, (std::vector<std::string>{"/opt/shipclock/sound/8.wav", "/opt/shipclock/sound/1.wav",
                                                          "/opt/shipclock/sound/2.wav"}));
    EXPECT_GE(f.Timer.ticks(), 3600);
    EXPECT_EQ(f.Timer1.ticks(), f.Timer.ticks());
    EXPECT_EQ(f.Timer2.ticks(), f.Timer.ticks());
    EXPECT_EQ(h.platform.wakeups(), f.Timer.ticks());
}

// The program is asked before a dismissal ends it, while the window still
// covers the screen (a screen saver locks the session there); a no keeps
// the clock on, asked once a dismissal; the next yes ends it.
TEST(Form, TheProgramIsAskedBeforeTheEndWhileTheWindowStillShows)
{
    NullFormHarness h;
    Form1& f = *h.form;
    f.run();
    ASSERT_TRUE(h.window().shown());
    int asked = 0;
    bool shownWhenAsked = false;
    bool answer = false;
    h.mayEnd = [&] {
        ++asked;
        shownWhenAsked = h.window().shown().has_value();
        return answer;
    };

    f.raiseClick();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(shownWhenAsked);
    EXPECT_EQ(h.ends, 0);
    EXPECT_FALSE(f.ended());
    EXPECT_TRUE(h.window().shown()) << "refused, the clock went from the screen";

    answer = true;
    f.raiseKeyPress('a');
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(shownWhenAsked);
    EXPECT_EQ(h.ends, 1);
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(h.window().shown());
}
