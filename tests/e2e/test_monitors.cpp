// The real program on a desktop of several monitors: Xephyr with two heads
// of different sizes joined by Xinerama, under openbox, and Xvfb whose
// RandR monitors come and go while the clock runs. Each monitor shows a
// clock laid out for its own size, full screen and above the rest; a click
// on any monitor's photograph ends them all; and the bells ring once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QRect>

#include <string>
#include <vector>

#include "packaging/bell_moment.h"
#include "support/dial_check.h"
#include "support/process_report.h"
#include "support/xsession.h"

using namespace testing_support;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);

QStringList visibleClocks(const XSession& x)
{
    const auto r = x.command(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                         QStringLiteral("--name"), QStringLiteral("^Form1$")});
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const std::vector<QSize> kHeads = {{1280, 800}, {800, 600}};
const std::vector<QRect> kMonitors = {{0, 0, 1280, 800}, {1280, 0, 800, 600}};

}  // namespace

// Two heads of different sizes: a clock on each, laid out for its head,
// full screen and above; a click on the second head's cap ends nothing, a
// click on its photograph ends both.
TEST(EveryMonitor, EachMonitorShowsItsOwnClockAndOneClickEndsThemAll)
{
    XSession x(kHeads);
    QProcess& clock = x.launch(kProgram);
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 2; }, 30000, 200))
        << visibleClocks(x).size() << " clocks; " << testing_support::describe(clock);

    for (const QString& id : visibleClocks(x)) {
        const QString state = x.command(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")}).out;
        EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_FULLSCREEN"))) << state.toStdString();
        EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << state.toStdString();
    }
    std::vector<std::string> misplaced;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage shot = x.screenshot();
            misplaced.clear();
            for (const QRect& m : kMonitors)
                for (const std::string& name : misplacedDial(shot, m))
                    misplaced.push_back(std::to_string(m.width()) + "x" + std::to_string(m.height()) + " " + name);
            return misplaced.empty();
        },
        20000, 300))
        << join(misplaced);

    // The second head's centre cap is a control: a click on it leaves every clock running.
    const QPoint cap = kMonitors[1].center();
    x.xdotool({QStringLiteral("mousemove"), QString::number(cap.x()), QString::number(cap.y()), QStringLiteral("click"),
               QStringLiteral("1")});
    EXPECT_FALSE(clock.waitForFinished(2000)) << "a click on the second monitor's centre cap ended the clock";
    EXPECT_EQ(visibleClocks(x).size(), 2u);

    // Beside the second head's dial, on the photograph alone.
    x.xdotool({QStringLiteral("mousemove"), QStringLiteral("1346"), QStringLiteral("300"), QStringLiteral("click"),
               QStringLiteral("1")});
    ASSERT_TRUE(clock.waitForFinished(5000)) << "a click on the second monitor did not end the clock";
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
}

// Monitors that come and go while the clock runs (RandR monitors of Xvfb,
// without a window manager): a clock comes with each and goes with it.
TEST(EveryMonitor, AClockComesAndGoesWithItsMonitor)
{
    XSession x(1600, 600, false);
    auto xrandr = [&x](const QStringList& args) { return x.command(QStringLiteral("xrandr"), args).exitCode == 0; };
    // The server forgets its monitors when its last client leaves: the
    // clock is there first.
    QProcess& clock = x.launch(kProgram);
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 1; }, 30000, 200)) << testing_support::describe(clock);
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"), QStringLiteral("640/170x480/127+900+60"),
                        QStringLiteral("none")}));
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 2; }, 15000, 200));
    const QRect right(900, 60, 640, 480);
    std::vector<std::string> misplaced;
    EXPECT_TRUE(waitUntil([&] { return (misplaced = misplacedDial(x.screenshot(), right)).empty(); }, 15000, 300))
        << join(misplaced);

    ASSERT_TRUE(xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")}));
    EXPECT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 1; }, 15000, 200));
    EXPECT_EQ(clock.state(), QProcess::Running) << testing_support::describe(clock);
}

// At a half-hour point the two heads' clocks strike one bell between them.
TEST(EveryMonitor, OneBellForAllMonitors)
{
    packaging_test::HalfHourListener bells;
    ASSERT_TRUE(bells.start()) << bells.error().toStdString();
    XSession x(kHeads, false);
    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(8);
    QProcess& clock = x.launch(kProgram, {}, packaging_test::bellAt(strikeAt, bells.pulse()));
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 2; }, 30000, 200)) << testing_support::describe(clock);
    ASSERT_LT(QDateTime::currentDateTime(), strikeAt) << "too slow to start: the half hour went by";
    EXPECT_GT(bells.loudestPast(strikeAt), 0.05) << "no bell at the half hour";
    EXPECT_EQ(bells.newStreams(), 1) << "one bell, not one per monitor";
}
