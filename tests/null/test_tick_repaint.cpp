// What one second of the clock repaints, in pixels: the places the hands'
// beads left and took, and nothing else, whether or not the night's dimming
// and the drift are set. A drift step or a change of brightness repaints
// once, on the second it happens, never again on the seconds after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/null_form_fixture.h"

using testing_support::NullFormHarness;

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct Place {
    bool visible;
    rt::RectF bounds;
    std::string name;
};
using Places = std::map<const rt::SceneItem*, Place>;

Places placesOf(const Form1& form)
{
    Places places;
    for (const rt::SceneItem* item : form.scene().frontToBack())
        places[item] = Place{item->visible, item->bounds(), item->name};
    return places;
}

bool isHandBead(const std::string& name)
{
    return name.starts_with("ImgSH(") || name.starts_with("ImgSM(") || name.starts_with("ImgSS(");
}

// The pixels of the window a repaint covers for every control that moved,
// appeared or went between two looks (every control, when the whole clock
// took a step): its old and its new place, or the one rectangle holding
// both where they overlap (a bead a few pixels on), counted once each
// however the controls' areas overlap; and whether any of the controls
// that moved is not a bead of a hand.
struct Moved {
    long long pixels = 0;
    bool onlyHands = true;
};

Moved movedBetween(const Places& before, const Places& after, bool everyControl)
{
    std::vector<char> covered(size_t(kWidth) * kHeight, 0);
    const auto shown = [](const Place& p) { return p.visible && !p.bounds.isEmpty(); };
    const auto cover = [&](const rt::RectF& b) {
        const int left = std::max(0, int(std::floor(b.x)));
        const int top = std::max(0, int(std::floor(b.y)));
        const int right = std::min(kWidth, int(std::ceil(b.right())));
        const int bottom = std::min(kHeight, int(std::ceil(b.bottom())));
        for (int y = top; y < bottom; ++y)
            std::fill(covered.begin() + y * kWidth + left, covered.begin() + y * kWidth + std::max(left, right), 1);
    };
    const auto coverBoth = [&](const Place* was, const Place& now) {
        const bool old = was && shown(*was), fresh = shown(now);
        if (old && fresh && was->bounds.x < now.bounds.right() && now.bounds.x < was->bounds.right() &&
            was->bounds.y < now.bounds.bottom() && now.bounds.y < was->bounds.bottom()) {
            const double left = std::min(was->bounds.x, now.bounds.x), top = std::min(was->bounds.y, now.bounds.y);
            cover(rt::RectF{left, top, std::max(was->bounds.right(), now.bounds.right()) - left,
                            std::max(was->bounds.bottom(), now.bounds.bottom()) - top});
            return;
        }
        if (old)
            cover(was->bounds);
        if (fresh)
            cover(now.bounds);
    };
    Moved moved;
    for (const auto& [item, now] : after) {
        const auto was = before.find(item);
        const bool same = was != before.end() && was->second.visible == now.visible &&
                          was->second.bounds.x == now.bounds.x && was->second.bounds.y == now.bounds.y &&
                          was->second.bounds.width == now.bounds.width &&
                          was->second.bounds.height == now.bounds.height;
        if (same && !everyControl)
            continue;
        coverBoth(was != before.end() ? &was->second : nullptr, now);
        if (!same && (now.visible || (was != before.end() && was->second.visible)) && !isHandBead(now.name))
            moved.onlyHands = false;
    }
    moved.pixels = std::count(covered.begin(), covered.end(), 1);
    return moved;
}

rt::DateTime on(int h, int m, int s)
{
    return rt::DateTime(rt::Date(2026, 12, 12), rt::Time(h, m, s));
}

}  // namespace

// Six minutes and a few seconds, across the drift's steps at 10:04 and
// 10:08: each second's repaint against the places the controls left and
// took in that second.
TEST(TickRepaint, EachSecondRepaintsWhatMovedAndAStepOrANewBrightnessOnce)
{
    struct Case {
        const char* name;
        const char* quietHours;  // the night dims the picture during these
        int nightBrightness;
        bool drift;
        int driftSteps;          // seconds on which the clock takes a step
        int brightnessChanges;   // seconds on which the brightness changes
    };
    const Case cases[] = {
        {"neither set", "22:00-07:00", 100, false, 0, 0},
        {"dimmed all the time", "00:00-23:59", 40, false, 0, 0},
        {"drifting", "22:00-07:00", 100, true, 2, 0},
        {"dimmed and drifting", "00:00-23:59", 40, true, 2, 0},
        {"the night begins", "10:06-23:00", 40, false, 0, 1},
        {"the night begins, drifting", "10:06-23:00", 40, true, 2, 1},
    };
    // A case ends at its first wrong second: that one tells enough.
    const auto check = [](const Case& c) {
        NullFormHarness h(kWidth, kHeight, on(10, 3, 58));
        Form1& f = *h.form;
        f.Bells.quietHours = *settings::QuietHours::parse(c.quietHours);
        f.Display.nightBrightness = c.nightBrightness;
        f.Display.drift = c.drift;
        f.Form_Load();
        h.window().repaintPending();  // the first frame
        // Half a second on, each second's tick (a few milliseconds after the
        // second begins) falls inside the next second let pass.
        h.platform.advance(500);
        const long long frame = (long long)kWidth * kHeight;

        int steps = 0, brightnessChanges = 0;
        for (int64_t tick = f.Timer.ticks(), second = 0; second < 6 * 60 + 6; ++second) {
            const Places before = placesOf(f);
            const rt::Point drift = f.drift();
            const int brightness = f.brightness();
            h.platform.advance(1000);
            ASSERT_EQ(f.Timer.ticks(), ++tick) << "one tick a second";
            const bool stepped = f.drift() != drift, newBrightness = f.brightness() != brightness;
            const Moved moved = movedBetween(before, placesOf(f), stepped);
            const long long repainted = h.window().repaintPending();
            steps += stepped;
            brightnessChanges += newBrightness;
            SCOPED_TRACE(f.Time().hour() * 10000 + f.Time().minute() * 100 + f.Time().second());
            if (newBrightness) {
                ASSERT_EQ(repainted, frame) << "a new brightness repaints the whole picture";
                continue;
            }
            ASSERT_EQ(repainted, moved.pixels);
            ASSERT_GT(repainted, 0) << "the second hand moves every second";
            ASSERT_EQ(moved.onlyHands, !stepped) << "between the drift's steps only the hands move";
        }
        EXPECT_EQ(steps, c.driftSteps);
        EXPECT_EQ(brightnessChanges, c.brightnessChanges);
        EXPECT_EQ(h.window().brightness(), c.nightBrightness);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}
