// The user's say over the picture: the values as written in the file or on
// the command line, which monitor shows what, the night's brightness across
// midnight, the drift's loop, and the form obeying them: dimmed and
// drifted pictures against the same form undimmed and in place.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "form/dark_form.h"
#include "clock/drift.h"
#include "runtime/null/services.h"
#include "settings/display_settings.h"
#include "support/form_fixture.h"

using settings::DisplayChoices;
using settings::DisplaySettings;
using settings::MonitorRole;
using settings::Monitors;
using testing_support::FormHarness;

namespace {

constexpr int at(int hours, int minutes, int seconds = 0) { return hours * 3600 + minutes * 60 + seconds; }

// A moment of the test day; a tick comes a few milliseconds into its second.
rt::DateTime on(int hours, int minutes, int seconds = 0)
{
    return rt::DateTime(rt::Date(2026, 12, 12), rt::Time(hours, minutes, seconds, 50));
}

QImage shown(FormHarness& h)
{
    return h.view().grab().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of a channel between `dimmed` and `full` scaled
// by percent.
int worstScaled(const QImage& dimmed, const QImage& full, int percent)
{
    int worst = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const QRgb d = dimmed.pixel(x, y), f = full.pixel(x, y);
            for (const int shift : {16, 8, 0}) {
                const int shown = int((d >> shift) & 0xFF), whole = int((f >> shift) & 0xFF);
                worst = std::max(worst, int(std::lround(std::abs(shown - whole * percent / 100.0))));
            }
        }
    return worst;
}

}  // namespace

TEST(DisplaySettings, ReadsTheValuesAndRefusesTheRest)
{
    const struct {
        const char* text;
        std::optional<Monitors> monitors;
    } monitorCases[] = {
        {"all", Monitors::All}, {"primary", Monitors::Primary}, {"Primary-Dark", Monitors::PrimaryDark},
        {" primary ", Monitors::Primary}, {"left", std::nullopt}, {"", std::nullopt}, {"primary dark", std::nullopt},
    };
    for (const auto& c : monitorCases) {
        EXPECT_EQ(settings::parseMonitors(c.text), c.monitors) << c.text;
        if (c.monitors) {
            EXPECT_EQ(settings::parseMonitors(settings::monitorsText(*c.monitors)), c.monitors);
        }
    }
    const struct {
        const char* text;
        std::optional<int> percent;
    } brightnessCases[] = {
        {"10", 10}, {"100", 100}, {"40", 40}, {" 55 ", 55}, {"9", std::nullopt}, {"5", std::nullopt},
        {"0", std::nullopt}, {"101", std::nullopt}, {"-20", std::nullopt}, {"40%", std::nullopt},
        {"dim", std::nullopt}, {"", std::nullopt}, {"4.5", std::nullopt},
    };
    for (const auto& c : brightnessCases)
        EXPECT_EQ(settings::parseNightBrightness(c.text), c.percent) << c.text;
    using settings::DisplayPlatform;
    const struct {
        const char* text;
        std::optional<DisplayPlatform> platform;
    } platformCases[] = {
        {"auto", DisplayPlatform::Automatic}, {"x11", DisplayPlatform::X11}, {" Wayland ", DisplayPlatform::Wayland},
        {"x", std::nullopt}, {"xcb", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : platformCases) {
        EXPECT_EQ(settings::parsePlatform(c.text), c.platform) << c.text;
        if (c.platform) {
            EXPECT_EQ(settings::parsePlatform(settings::platformText(*c.platform)), c.platform);
        }
    }

    EXPECT_EQ(settings::settle(DisplayChoices{}, DisplayChoices{}), DisplaySettings{});
    const DisplayChoices file{Monitors::Primary, 30, true, DisplayPlatform::Wayland};
    const DisplayChoices commandLine{Monitors::PrimaryDark, std::nullopt, false, DisplayPlatform::X11};
    EXPECT_EQ(settings::settle(file, {}), (DisplaySettings{Monitors::Primary, 30, true, DisplayPlatform::Wayland}));
    EXPECT_EQ(settings::settle(file, commandLine),
              (DisplaySettings{Monitors::PrimaryDark, 30, false, DisplayPlatform::X11}));
}

TEST(DisplaySettings, TheNightIsTheQuietHoursAndEndsOnTheirLastMinute)
{
    const DisplaySettings dim{Monitors::All, 30, false};
    const auto night = *settings::QuietHours::parse("22:00-07:00");
    const auto noon = *settings::QuietHours::parse("11:00-13:00");
    const struct {
        settings::QuietHours hours;
        int second;
        int percent;
    } cases[] = {
        {night, at(21, 59, 59), 100}, {night, at(22, 0), 30},  {night, at(23, 59, 59), 30},
        {night, at(0, 0), 30},        {night, at(6, 59, 59), 30}, {night, at(7, 0), 100},
        {night, at(12, 0), 100},      {noon, at(10, 59, 59), 100}, {noon, at(11, 0), 30},
        {noon, at(12, 59, 59), 30},   {noon, at(13, 0), 100},    {noon, at(23, 0), 100},
        {settings::QuietHours{}, at(3, 0), 100},  // no quiet hours, no night
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::brightnessAt(dim, c.hours, c.second), c.percent) << c.hours.text() << " " << c.second;
    EXPECT_EQ(settings::brightnessAt(DisplaySettings{}, night, at(3, 0)), 100);  // the default dims nothing
}

TEST(DisplaySettings, EachMonitorGetsItsRole)
{
    using enum MonitorRole;
    const struct {
        Monitors monitors;
        int count, primary;
        std::vector<MonitorRole> roles;
    } cases[] = {
        {Monitors::All, 3, 1, {Clock, Clock, Clock}},
        {Monitors::Primary, 3, 1, {Desktop, Clock, Desktop}},
        {Monitors::PrimaryDark, 3, 2, {Dark, Dark, Clock}},
        {Monitors::PrimaryDark, 2, -1, {Clock, Dark}},  // no primary named: the first
        {Monitors::Primary, 2, 5, {Clock, Desktop}},
        {Monitors::PrimaryDark, 1, 0, {Clock}},
        {Monitors::Primary, 0, -1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::monitorRoles(c.monitors, c.count, c.primary), c.roles)
            << settings::monitorsText(c.monitors) << " " << c.count << " " << c.primary;
}

// The drifted form against the same form in place: every control at its
// own pixel plus one common offset; the photograph as it was; and back in
// place on the hour.
TEST(Drift, MovesEveryControlByOneOffsetAndLeavesThePhotograph)
{
    FormHarness still(1024, 768, on(3, 13, 5));
    FormHarness drifting(1024, 768, on(3, 13, 5));
    drifting.form->Display.drift = true;
    still.form->run();
    drifting.form->run();
    const rt::Point offset = dial::driftOffsetAt(at(3, 13, 5), 768);
    ASSERT_NE(offset, rt::Point{});
    EXPECT_EQ(drifting.form->drift(), offset);
    const auto placed = [](const Form1& f) {
        std::vector<rt::Point> out;
        for (const rt::SceneItem* item : f.scene().frontToBack())
            out.push_back(item->pos);
        return out;
    };
    const std::vector<rt::Point> here = placed(*still.form), there = placed(*drifting.form);
    ASSERT_EQ(here.size(), there.size());
    for (size_t i = 0; i < here.size(); ++i)
        EXPECT_EQ(there[i], (rt::Point{here[i].x + offset.x, here[i].y + offset.y})) << i;
    EXPECT_EQ(drifting.view().renderBackground(), still.view().renderBackground());

    // The whole window, every piece repainted as it moved, is the still
    // form's picture with the controls shifted: the vacated pixels show the
    // photograph again.
    drifting.clock.set(on(3, 59, 59));
    rt::Timer::wakeDue(*drifting.form);
    EXPECT_NE(drifting.form->drift(), rt::Point{});
    drifting.clock.set(on(4, 0, 0));
    still.clock.set(on(4, 0, 0));
    rt::Timer::wakeDue(*drifting.form);
    rt::Timer::wakeDue(*still.form);
    QCoreApplication::processEvents();
    EXPECT_EQ(drifting.form->drift(), rt::Point{});
    EXPECT_EQ(placed(*drifting.form), placed(*still.form));
    EXPECT_EQ(shown(drifting), shown(still));
}

// Inside the quiet hours every pixel, photograph and controls, is the full
// picture scaled by the night's brightness; on the minute they end the
// picture is full again.
TEST(Night, DimsTheWholePictureDuringTheQuietHoursOnly)
{
    const auto night = *settings::QuietHours::parse("22:00-07:00");
    for (const int percent : {40, 10}) {
        FormHarness full(1024, 768, on(6, 59, 58));
        FormHarness dimmed(1024, 768, on(6, 59, 58));
        dimmed.form->Bells.quietHours = night;
        dimmed.form->Display.nightBrightness = percent;
        full.form->run();
        dimmed.form->run();
        EXPECT_EQ(dimmed.form->brightness(), percent);
        EXPECT_LE(worstScaled(shown(dimmed), shown(full), percent), 2) << percent;

        for (FormHarness* h : {&full, &dimmed}) {
            h->clock.set(on(7, 0, 0));
            rt::Timer::wakeDue(*h->form);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(dimmed.form->brightness(), 100);
        EXPECT_EQ(shown(dimmed), shown(full));
    }
}

// A dark monitor's form: black all over, and a click or a key ends it.
TEST(DarkForm, IsBlackAndEndsOnAClickOrAKey)
{
    for (const bool byKey : {false, true}) {
        rt::null::ManualClock clock;
        rt::qt::QtLocale locale{QLocale(QLocale::Russian, QLocale::Russia)};
        testing_support::RecordingPlayer player;
        int ends = 0;
        rt::ScreenInfo screen;
        screen.pixelWidth = 800;
        screen.pixelHeight = 600;
        DarkForm dark(rt::Services{testing_support::platform(), clock, locale, player, screen, "", [&] { ++ends; }});
        dark.run();
        const QImage image = testing_support::view(dark).grab().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(800, 600));
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(799, 599), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(400, 300), qRgb(0, 0, 0));
        if (byKey)
            dark.raiseKeyPress('x');
        else
            dark.raiseClick();
        EXPECT_TRUE(dark.ended());
        EXPECT_EQ(ends, 1);
    }
}
