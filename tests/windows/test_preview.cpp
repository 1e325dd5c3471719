// The Windows program as the Display settings' preview, under Wine: given
// the handle of a small window (the tests' own preview host) with /p, it
// puts one window of its own over the whole of that window and nothing on
// the rest of the screen, showing the full-screen clock of a screen of the
// window's shape, as high as the monitor, in miniature; it follows the
// window's size, never strikes a bell, and ends when the window goes.
//
// On Windows that window is a child of the host's. Under Wine, which
// paints a child of another process's window into nothing, the program
// puts a window owned by the host's over it instead: that is the window
// these tests see.
#include <gtest/gtest.h>

#include <QDateTime>

#include "bells/pulse_server.h"
#include "support/dial_check.h"
#include "support/wine_session.h"

using testing_support::differenceFromMiniature;
using testing_support::misplacedDial;
using testing_support::waitUntil;
using windows_test::PreviewHost;
using windows_test::WineSession;

namespace {

// The bells would strike at noon: the preview starts shortly before.
const QString kMoment = QStringLiteral("2026-12-12 11:59:48");

// What the full-screen clock shows on a monitor of this size.
QImage fullScreenFrame(const QSize& size)
{
    WineSession wine(size.width(), size.height());
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/s")}, kMoment);
    QImage frame;
    waitUntil([&] { return misplacedDial(frame = wine.screenshot(), QRect(QPoint(0, 0), size)).empty(); }, 60000,
              300);
    EXPECT_TRUE(misplacedDial(frame, QRect(QPoint(0, 0), size)).empty()) << testing_support::describe(clock);
    return frame;
}

// The clock's one window over the whole of the host's, once it is there.
bool coversTheHost(PreviewHost& host, QString* seen)
{
    bool others = false;
    const std::vector<PreviewHost::Shown> shown = host.windows(&others);
    *seen = QStringLiteral("%1 windows").arg(shown.size());
    for (const PreviewHost::Shown& w : shown)
        *seen += QStringLiteral("; %1 %2,%3 %4x%5 %6")
                     .arg(w.owned ? QStringLiteral("owned") : QStringLiteral("child"))
                     .arg(w.rect.x()).arg(w.rect.y()).arg(w.rect.width()).arg(w.rect.height())
                     .arg(w.visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
    return shown.size() == 1 && others && shown[0].visible && shown[0].rect == QRect(QPoint(0, 0), host.rect().size());
}

double hostColourShare(const QImage& image)
{
    qint64 host = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            host += (image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    return double(host) / (double(image.width()) * image.height());
}

int changedOutside(const QImage& a, const QImage& b, const QRect& except)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += !except.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

// How far what the host's window shows may be from the frame shrunk whole.
// The program shrinks each picture on its own, sharper than a frame shrunk
// whole with smoothing: at the right layout the two differ by about 19 per
// channel where the dial's pictures lie, and by 37 or more when the
// miniature is laid out for the other window's shape.
constexpr double kMiniatureTolerance = 28;

// How far what the host's window shows is from the frame in miniature, the
// best of a pixel's shift either way.
double miniatureDifference(const QImage& inside, const QImage& frame)
{
    double best = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = std::min(best, differenceFromMiniature(inside.copy(inside.rect().translated(dx, dy)), frame));
    return best;
}

// Waits until the host's window shows the frame in miniature, and returns
// what it shows.
QImage waitForMiniature(const WineSession& wine, const QRect& rect, const QImage& frame)
{
    QImage inside;
    waitUntil(
        [&] {
            inside = wine.screenshot().copy(rect);
            return hostColourShare(inside) < 0.001 && miniatureDifference(inside, frame) < kMiniatureTolerance;
        },
        30000, 300);
    return inside;
}

}  // namespace

TEST(WindowsPreview, TheClockInMiniatureOverTheHostsWindowFollowingItSilentAndEndingWithIt)
{
    ASSERT_TRUE(windows_test::programBuilt());
    // 320 x 240 on 1024 x 768: laid out for 1024 x 768, shown at 0.3125;
    // then 480 x 240: laid out for 1536 x 768, shown at 0.3125.
    const QImage small = fullScreenFrame(QSize(1024, 768));
    const QImage wide = fullScreenFrame(QSize(1536, 768));

    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));
    WineSession wine(1024, 768, pulse.address());
    PreviewHost host(wine, QRect(100, 100, 320, 240));
    ASSERT_NE(host.handle(), 0u) << host.output().toStdString();
    ASSERT_NE(wine.findWindow(QStringLiteral("preview host"), 30000), 0u);
    const QImage before = wine.screenshot();
    // The bells would strike twelve seconds on.
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/p"), QString::number(host.handle())},
                                    kMoment);
    const QDateTime started = QDateTime::currentDateTime();

    QString seen;
    EXPECT_TRUE(waitUntil([&] { recording.samples(); return coversTheHost(host, &seen); }, 60000, 300))
        << seen.toStdString() << testing_support::describe(clock);
    QImage inside = waitForMiniature(wine, host.rect(), small);
    EXPECT_LT(hostColourShare(inside), 0.001);
    EXPECT_LT(miniatureDifference(inside, small), kMiniatureTolerance);
    // Not the other shape's layout: the comparison tells them apart.
    EXPECT_GT(miniatureDifference(inside, wide), kMiniatureTolerance);
    // Nothing of the clock anywhere else on the screen.
    EXPECT_EQ(changedOutside(before, wine.screenshot(), host.rect()), 0);
    recording.samples();

    host.resize(480, 240);
    EXPECT_TRUE(waitUntil([&] { recording.samples(); return coversTheHost(host, &seen); }, 20000, 300))
        << "after the host's window grew: " << seen.toStdString();
    inside = waitForMiniature(wine, host.rect(), wide);
    EXPECT_LT(hostColourShare(inside), 0.001) << "part of the grown window is left unpainted";
    EXPECT_LT(miniatureDifference(inside, wide), kMiniatureTolerance);
    EXPECT_GT(miniatureDifference(inside, small), kMiniatureTolerance) << "the grown window shows the old layout";

    // Past noon, as the clock counts, and past a bell's length: silence.
    waitUntil([&] { recording.samples(); return started.secsTo(QDateTime::currentDateTime()) > 12 + 8; }, 60000);
    EXPECT_EQ(clock.state(), QProcess::Running) << testing_support::describe(clock);
    double loudest = 0;
    for (double s : recording.stop())
        loudest = std::max(loudest, std::abs(s));
    EXPECT_LT(loudest, 0.01) << "a preview rang a bell";

    host.close();
    EXPECT_TRUE(host.process().waitForFinished(10000));
    EXPECT_TRUE(clock.waitForFinished(10000)) << "still running after its window was destroyed";
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
}

// The switch in capitals, as some hosts write it, is the same switch.
TEST(WindowsPreview, TakesTheSwitchInCapitals)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine(800, 600);
    PreviewHost host(wine, QRect(50, 50, 200, 150));
    ASSERT_NE(host.handle(), 0u) << host.output().toStdString();
    QProcess& clock = wine.runClock(QStringLiteral("en_US.UTF-8"), {QStringLiteral("/P"), QString::number(host.handle())});
    QString seen;
    EXPECT_TRUE(waitUntil([&] { return coversTheHost(host, &seen); }, 60000, 300))
        << seen.toStdString() << testing_support::describe(clock);
    host.close();
    EXPECT_TRUE(clock.waitForFinished(10000)) << "still running after its window was destroyed";
}
