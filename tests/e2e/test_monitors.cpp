// The real program on a desktop of several monitors: Xephyr with two heads
// of different sizes joined by Xinerama, under openbox, and Xvfb whose
// RandR monitors come and go while the clock runs. Each monitor shows a
// clock laid out for its own size, full screen and above the rest; a click
// on any monitor's photograph ends them all; and the bells ring once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QRect>

#include <cmath>
#include <string>
#include <vector>

#include "packaging/bell_moment.h"
#include "support/xsession.h"

using testing_support::XSession;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr double kTwipsPerPixel = 15;
constexpr int kColourTolerance = 16;
constexpr double kMatchShare = 0.9;

QImage picture(const char* name)
{
    return QImage(QStringLiteral(":/pictures/%1").arg(QLatin1String(name))).convertToFormat(QImage::Format_ARGB32);
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kColourTolerance && std::abs(qGreen(a) - qGreen(b)) <= kColourTolerance
        && std::abs(qBlue(a) - qBlue(b)) <= kColourTolerance;
}

// The share of a picture's opaque pixels the screenshot shows with its
// top-left at `at`, best of a pixel's offset either way.
double shownShare(const QImage& shot, const QImage& image, QPoint at)
{
    double best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int opaque = 0, same = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) < 255)
                        continue;
                    ++opaque;
                    const QPoint p = at + QPoint(x + dx, y + dy);
                    same += shot.rect().contains(p) && near(shot.pixel(p), image.pixel(x, y));
                }
            best = std::max(best, opaque ? double(same) / opaque : 0.0);
        }
    return best;
}

// The twelve hour marks and the centre cap of a clock laid out for a
// screen of the monitor's size, at the monitor's place on the desktop:
// these never move and nothing covers them. Returns what is misplaced.
std::vector<std::string> misplacedDial(const QImage& shot, const QRect& monitor)
{
    static const QImage hourMark = picture("hourmark.gif"), cap = picture("centercap.gif");
    const double centerX = std::nearbyint(monitor.width() * kTwipsPerPixel / 2);
    const double centerY = std::nearbyint(monitor.height() * kTwipsPerPixel / 2);
    const double radius = centerY - hourMark.width() * kTwipsPerPixel;
    auto pixel = [](double twips) { return int(std::round(twips / kTwipsPerPixel)); };
    std::vector<std::string> misplaced;
    for (int k = 0; k < 12; ++k) {
        const double angle = double(float(k) / 180.0f) * 3.141592654 * 30;
        const float left = float(radius * std::cos(angle) + centerX - hourMark.width() * kTwipsPerPixel / 2);
        const float top = float(radius * std::sin(angle) + centerY - hourMark.width() * kTwipsPerPixel / 2);
        const QPoint at = monitor.topLeft() + QPoint(pixel(left), pixel(top));
        if (shownShare(shot, hourMark, at) < kMatchShare)
            misplaced.push_back("ImgB(" + std::to_string(k) + ")");
    }
    const QPoint capAt = monitor.topLeft() + QPoint(pixel(float(centerX - cap.width() * kTwipsPerPixel / 2)),
                                                    pixel(float(centerY - cap.height() * kTwipsPerPixel / 2)));
    if (shownShare(shot, cap, capAt) < kMatchShare)
        misplaced.push_back("ImgCenter");
    return misplaced;
}

std::string join(const std::vector<std::string>& names)
{
    std::string s;
    for (const std::string& n : names)
        s += n + " ";
    return s;
}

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
// full screen and above; a click on the second head's photograph ends both.
TEST(EveryMonitor, EachMonitorShowsItsOwnClockAndOneClickEndsThemAll)
{
    XSession x(kHeads);
    QProcess& clock = x.launch(kProgram);
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 2; }, 30000, 200))
        << visibleClocks(x).size() << " clocks; " << clock.readAll().toStdString();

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

    // Beside the second head's dial, on the photograph alone.
    x.xdotool({QStringLiteral("mousemove"), QStringLiteral("1346"), QStringLiteral("300"), QStringLiteral("click"),
               QStringLiteral("1")});
    ASSERT_TRUE(clock.waitForFinished(5000)) << "a click on the second monitor did not end the clock";
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0) << clock.readAll().toStdString();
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
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 1; }, 30000, 200)) << clock.readAll().toStdString();
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"), QStringLiteral("640/170x480/127+900+60"),
                        QStringLiteral("none")}));
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 2; }, 15000, 200));
    const QRect right(900, 60, 640, 480);
    std::vector<std::string> misplaced;
    EXPECT_TRUE(waitUntil([&] { return (misplaced = misplacedDial(x.screenshot(), right)).empty(); }, 15000, 300))
        << join(misplaced);

    ASSERT_TRUE(xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")}));
    EXPECT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 1; }, 15000, 200));
    EXPECT_EQ(clock.state(), QProcess::Running) << clock.readAll().toStdString();
}

// At a half-hour point the two heads' clocks strike one bell between them.
TEST(EveryMonitor, OneBellForAllMonitors)
{
    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    XSession x(kHeads, false);
    packaging_test::StreamCounter streams;
    ASSERT_TRUE(streams.start(pulse));
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));

    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(8);
    QProcess& clock = x.launch(kProgram, {}, packaging_test::bellAt(strikeAt, pulse));
    ASSERT_TRUE(waitUntil([&] { return visibleClocks(x).size() == 2; }, 30000, 200)) << clock.readAll().toStdString();
    ASSERT_LT(QDateTime::currentDateTime(), strikeAt) << "too slow to start: the half hour went by";
    waitUntil([&] { recording.samples(); return QDateTime::currentDateTime() > strikeAt.addSecs(4); }, 30000);
    EXPECT_GT(packaging_test::peak(recording.stop()), 0.05) << "no bell at the half hour";
    EXPECT_EQ(streams.newStreams(), 1) << "one bell, not one per monitor";
}
