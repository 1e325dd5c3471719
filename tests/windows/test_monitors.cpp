// The Windows program under Wine on a desktop of two monitors of different
// sizes (Xephyr with two heads joined by Xinerama): a clock over each
// monitor, laid out for its size; the bell at a half-hour point; a click on
// the second monitor's photograph ends them all. With the primary monitor
// alone asked for in the registry, the other is covered in black, and a
// click there ends the clock too.
//
// How many bells were asked for cannot be told here: Wine opens and drops
// streams of its own around each sound, and one process plays one sound at
// a time, a second request cutting the first short.
#include <gtest/gtest.h>

#include "bells/pulse_server.h"
#include "packaging/bell_moment.h"
#include "support/dial_check.h"
#include "support/wine_registry.h"
#include "support/wine_session.h"

using testing_support::join;
using testing_support::misplacedDial;
using testing_support::waitUntil;
using windows_test::WineSession;

namespace {

const std::vector<QSize> kHeads = {{1024, 768}, {800, 600}};
const std::vector<QRect> kMonitors = {{0, 0, 1024, 768}, {1024, 0, 800, 600}};
const QString kSettingsKey = QStringLiteral("HKCU\\Software\\shipclock");

QStringList visibleClocks(const WineSession& wine)
{
    return wine
        .command(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  QStringLiteral("^%1$").arg(windows_test::kClockTitle)})
        .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

TEST(WindowsMonitors, AClockOnEachMonitorTheBellAndOneClickEndsThemAll)
{
    ASSERT_TRUE(windows_test::programBuilt());
    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    WineSession wine(kHeads, pulse.address());
    // Recorded from before noon: the sound starts after both windows are up.
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/s")},
                                    QStringLiteral("2026-12-12 11:59:40"));
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(wine).size() == 2; }, 60000, 300))
        << visibleClocks(wine).size() << " clocks; " << testing_support::describe(clock);
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));
    std::vector<QRect> covered;
    for (const QString& id : visibleClocks(wine))
        covered.push_back(wine.geometry(id.toULongLong()));
    std::sort(covered.begin(), covered.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    EXPECT_EQ(covered, kMonitors);
    std::vector<std::string> misplaced;
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage shot = wine.screenshot();
            recording.samples();
            misplaced.clear();
            for (const QRect& m : kMonitors)
                for (const std::string& name : misplacedDial(shot, m))
                    misplaced.push_back(std::to_string(m.width()) + "x" + std::to_string(m.height()) + " " + name);
            return misplaced.empty();
        },
        30000, 300))
        << join(misplaced);

    EXPECT_TRUE(waitUntil([&] { return packaging_test::peak(recording.samples()) > 0.05; }, 30000, 200))
        << "no bell at noon";

    // Beside the second monitor's dial, on the photograph alone.
    ASSERT_TRUE(wine.xdotool({QStringLiteral("mousemove"), QStringLiteral("1090"), QStringLiteral("300"),
                              QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(clock.waitForFinished(10000)) << "a click on the second monitor did not end the clock";
    EXPECT_TRUE(waitUntil([&] { return visibleClocks(wine).isEmpty(); }, 10000));
}

TEST(WindowsMonitors, PrimaryDarkCoversTheOtherMonitorAndAClickThereEndsEverything)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine(kHeads);
    // The prefix is shared by every Wine test: the value goes when the test
    // goes, so that the other tests' clocks cover every monitor.
    struct MonitorsValueRemoved {
        QString prefix;
        ~MonitorsValueRemoved()
        {
            windows_test::deleteRegistryValue(prefix, kSettingsKey, QStringLiteral("Monitors"));
            windows_test::endWineServer(prefix);
        }
    } const cleanup{wine.prefix()};
    ASSERT_TRUE(windows_test::setRegistryValue(wine.prefix(), kSettingsKey, QStringLiteral("Monitors"),
                                               QStringLiteral("primary-dark")));
    windows_test::endWineServer(wine.prefix());
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/s")});
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(wine).size() == 2; }, 60000, 300))
        << visibleClocks(wine).size() << " windows; " << testing_support::describe(clock);
    const auto black = [](const QImage& shot, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); y += 3)
            for (int x = area.left(); x <= area.right(); x += 3)
                if (shot.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
        return true;
    };
    std::vector<std::string> misplaced;
    bool dark = false;
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage shot = wine.screenshot();
            misplaced = misplacedDial(shot, kMonitors[0]);
            dark = black(shot, kMonitors[1]);
            return misplaced.empty() && dark;
        },
        30000, 300))
        << join(misplaced) << (dark ? "" : "; the second monitor is not black");

    const QPoint middle = kMonitors[1].center();
    ASSERT_TRUE(wine.xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                              QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(clock.waitForFinished(10000)) << "a click on the black monitor did not end the clock";
    EXPECT_TRUE(waitUntil([&] { return visibleClocks(wine).isEmpty(); }, 10000));
}
