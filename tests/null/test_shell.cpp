// Which forms run where, over a desktop the test makes up: a clock on every
// monitor follows monitors that come, go, change size and change which is
// primary; one of the clocks is heard, and another takes over when its
// monitor goes; a form that ends ends them all. The clock in a host's
// window is a silent preview in a small window and the monitor's clock in
// a whole one, is laid out anew once a new size holds, follows the window
// when it moves, and ends when the window goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/form.h"
#include "runtime/null/form_window.h"
#include "runtime/null/platform.h"
#include "runtime/null/services.h"
#include "runtime/platform.h"
#include "shell/host_form.h"
#include "shell/shell.h"

namespace {

rt::Monitor monitor(int x, int width, int height, bool primary = false, uintptr_t handle = 0)
{
    rt::Monitor m;
    m.handle = handle;
    m.origin = rt::Point{x, 0};
    m.size = rt::Size{width, height};
    m.primary = primary;
    m.screen.twipsPerPixel = 15;
    return m;
}

// The bells as heard: which form's strike got through.
class Bells final : public rt::SoundPlayer {
public:
    std::vector<std::string> heard;

protected:
    void start(const std::string& path, const std::string&, int) override { heard.push_back(path); }
};

// A form that says which monitor it was laid out for, and strikes a bell
// under that name when asked.
class SeatForm final : public rt::Form {
public:
    SeatForm(rt::Services services, std::string what, std::vector<SeatForm*>& live)
        : Form(std::move(services), "shipclock"), kind(std::move(what)), live_(live)
    {
        live_.push_back(this);
    }
    ~SeatForm() override { std::erase(live_, this); }
    std::string name() const
    {
        return kind + " " + std::to_string(services().screen.pixelWidth) + "x" +
               std::to_string(services().screen.pixelHeight);
    }
    void strike() { services().sound.play(name(), "bell"); }
    const std::string kind;

private:
    std::vector<SeatForm*>& live_;
};

struct Desktop {
    rt::null::ManualClock clock;
    rt::null::NullPlatform platform{&clock};
    struct : rt::Locale {
        std::string shortDate(const rt::Date&) const override { return {}; }
        std::string dayName(int) const override { return {}; }
        int firstDayOfWeek() const override { return 1; }
    } locale;
    Bells bells;
    rt::null::NullMonitors& monitors = platform.monitors();
    std::vector<SeatForm*> forms;
    int ends = 0;

    rt::Services services()
    {
        return rt::Services{platform, clock, locale, bells, rt::ScreenInfo{}, "/app", [this] { ++ends; }};
    }
    shell::Shell::MakeForm maker(const std::string& kind)
    {
        return [this, kind](rt::Services s) { return std::make_unique<SeatForm>(std::move(s), kind, forms); };
    }
    // The window of the form made `index`-th of those still there.
    rt::null::NullFormWindow& window(size_t index) { return static_cast<rt::null::NullFormWindow&>(forms.at(index)->window()); }
    rt::null::NullFormWindow& lastWindow() { return window(forms.size() - 1); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const SeatForm* f : forms)
            out.push_back(f->name());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Every form strikes once: what is heard.
    std::vector<std::string> strikeAll()
    {
        bells.heard.clear();
        for (SeatForm* f : std::vector<SeatForm*>(forms))
            f->strike();
        return bells.heard;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(ClockOnEveryMonitor, FollowsMonitorsAndKeepsOneRingerWhileItsMonitorLasts)
{
    Desktop d;
    d.monitors.change({monitor(0, 1024, 768), monitor(1024, 1920, 1080, true)});
    shell::FormsOnEveryMonitor shell(d.monitors, d.services(), d.maker("clock"));
    ASSERT_TRUE(shell.start());
    EXPECT_EQ(d.names(), (Names{"clock 1024x768", "clock 1920x1080"}));
    EXPECT_EQ(d.strikeAll(), Names{"clock 1920x1080"}) << "the primary monitor's clock rings";
    for (size_t i = 0; i < d.forms.size(); ++i)
        EXPECT_TRUE(d.window(i).shown().has_value());
    EXPECT_EQ(d.window(1).placedOn().origin, (rt::Point{1024, 0}));

    // A third monitor comes and takes the primary: the ringer keeps ringing.
    d.monitors.change({monitor(0, 1024, 768), monitor(1024, 1920, 1080), monitor(2944, 800, 600, true)});
    EXPECT_EQ(d.names(), (Names{"clock 1024x768", "clock 1920x1080", "clock 800x600"}));
    EXPECT_EQ(d.strikeAll(), Names{"clock 1920x1080"}) << "a point is struck once, by the clock that rang";

    // The ringer's monitor goes: the primary's clock rings on.
    d.monitors.change({monitor(0, 1024, 768), monitor(2944, 800, 600, true)});
    EXPECT_EQ(d.names(), (Names{"clock 1024x768", "clock 800x600"}));
    EXPECT_EQ(d.strikeAll(), Names{"clock 800x600"});

    // A monitor that changes size gets a clock laid out for the new size.
    d.monitors.change({monitor(0, 1280, 1024), monitor(2944, 800, 600, true)});
    EXPECT_EQ(d.names(), (Names{"clock 1280x1024", "clock 800x600"}));
    EXPECT_EQ(d.ends, 0);
    EXPECT_EQ(shell.count(), 2);

    // A click on any clock ends them all: nothing follows the monitors then.
    d.forms.front()->End();
    EXPECT_EQ(d.ends, 1);
    d.monitors.change({monitor(0, 640, 480, true)});
    EXPECT_EQ(d.names(), (Names{"clock 1280x1024", "clock 800x600"}));
}

TEST(ClockOnEveryMonitor, ThePrimaryAloneWithTheOthersDarkOrLeftToTheDesktop)
{
    for (const bool withDark : {true, false}) {
        SCOPED_TRACE(withDark ? "dark" : "no dark form");
        Desktop d;
        d.monitors.change({monitor(0, 1024, 768), monitor(1024, 800, 600, true)});
        shell::FormsOnEveryMonitor shell(d.monitors, d.services(), d.maker("clock"), settings::Monitors::PrimaryDark,
                                      withDark ? d.maker("dark") : shell::Shell::MakeForm{});
        ASSERT_TRUE(shell.start());
        EXPECT_EQ(d.names(), withDark ? (Names{"clock 800x600", "dark 1024x768"}) : Names{"clock 800x600"});
        EXPECT_EQ(d.strikeAll(), Names{"clock 800x600"}) << "a dark monitor has no bells";

        // The primary moves: the clock goes with it.
        d.monitors.change({monitor(0, 1024, 768, true), monitor(1024, 800, 600)});
        EXPECT_EQ(d.names(), withDark ? (Names{"clock 1024x768", "dark 800x600"}) : Names{"clock 1024x768"});
        EXPECT_EQ(d.strikeAll(), Names{"clock 1024x768"});
    }
}

TEST(ClockOnEveryMonitor, AFormEndingAsItLoadsEndsTheStart)
{
    class EndsOnLoad final : public rt::Form {
    public:
        EndsOnLoad(rt::Services services, int& loads) : Form(std::move(services), "shipclock"), loads_(loads) {}
        void Form_Load() override
        {
            ++loads_;
            End();
        }

    private:
        int& loads_;
    };
    Desktop d;
    d.monitors.change({monitor(0, 1024, 768, true), monitor(1024, 800, 600)});
    int loads = 0;
    shell::FormsOnEveryMonitor shell(d.monitors, d.services(),
                                  [&](rt::Services s) { return std::make_unique<EndsOnLoad>(std::move(s), loads); });
    EXPECT_FALSE(shell.start());
    EXPECT_EQ(loads, 1) << "no form runs after the program has ended";
    EXPECT_EQ(d.ends, 1);
}

TEST(ClockInHostWindow, PreviewOrWholeMonitorFollowsTheWindowAndEndsWithIt)
{
    struct Host final : rt::HostWindow {
        uint64_t id() const override { return 0x2a00007; }
        rt::Point origin() const override { return at; }
        rt::Size size() const override { return pixels; }
        void onResized(std::function<void()> f) override { resized = std::move(f); }
        void onMoved(std::function<void()> f) override { moved = std::move(f); }
        void onGone(std::function<void()> f) override { gone = std::move(f); }
        rt::Point at{2100, 100};
        rt::Size pixels{320, 216};
        std::function<void()> resized, moved, gone;
    } host;
    Desktop d;
    // The second monitor at twice the pixels: the window is in the server's.
    rt::Monitor hiDpi = monitor(1024, 640, 400);
    hiDpi.screen.devicePixelRatio = 2;
    d.monitors.change({monitor(0, 1024, 768, true), hiDpi});
    int rings = 0;
    shell::Shell shell(d.monitors, &host, d.services(), {d.maker("clock"), {}, settings::Monitors::All, [&] { ++rings; }});
    ASSERT_TRUE(shell.start());
    // A preview of the second monitor: as high as it, the window's shape,
    // in its own pixels, silent.
    EXPECT_EQ(d.names(), Names{"clock 593x400"});
    EXPECT_EQ(d.lastWindow().host(), 0x2a00007u);
    EXPECT_EQ(d.lastWindow().size(), (rt::Size{160, 108}));
    EXPECT_TRUE(d.strikeAll().empty());
    EXPECT_EQ(rings, 0);

    // Resized to the whole first monitor: laid out once the size holds.
    host.at = rt::Point{0, 0};
    host.pixels = rt::Size{1024, 768};
    host.resized();
    EXPECT_EQ(d.names(), Names{"clock 593x400"}) << "laid out before the size held";
    d.platform.advance(100);
    EXPECT_EQ(d.names(), Names{"clock 593x400"}) << "laid out before the size held";
    d.platform.advance(1000);
    EXPECT_EQ(d.names(), Names{"clock 1024x768"});
    EXPECT_EQ(d.strikeAll(), Names{"clock 1024x768"});
    EXPECT_EQ(rings, 1);

    host.moved();
    rt::null::NullFormWindow& window = d.lastWindow();
    EXPECT_EQ(window.followedHost(), 1);
    EXPECT_EQ(d.ends, 0);
    host.gone();
    EXPECT_EQ(d.ends, 1);
    EXPECT_FALSE(window.shown().has_value());
}

TEST(ClockInHostWindow, TheMonitorUnderAWindow)
{
    rt::Monitor hiDpi = monitor(1024, 640, 400);
    hiDpi.screen.devicePixelRatio = 2;  // 2048 to 3328 in device pixels
    const std::vector<rt::Monitor> monitors = {monitor(0, 1024, 768, true), hiDpi};
    struct Case {
        const char* what;
        rt::Point origin;
        rt::Size size;
        int monitor;
    };
    const Case cases[] = {
        {"inside the first", {10, 10}, {200, 100}, 0},
        {"its centre on the second, in device pixels", {2000, 0}, {400, 300}, 1},
        {"between them, on no monitor's pixels: the first", {1500, 0}, {100, 100}, 0},
        {"its centre off both, overlapping the second more", {1000, 700}, {1400, 200}, 1},
    };
    for (const Case& c : cases) {
        const rt::Monitor* under = shell::monitorUnder(monitors, c.origin, c.size);
        ASSERT_NE(under, nullptr) << c.what;
        EXPECT_EQ(under - monitors.data(), c.monitor) << c.what;
    }
    EXPECT_EQ(shell::monitorUnder({}, {0, 0}, {10, 10}), nullptr);
}
