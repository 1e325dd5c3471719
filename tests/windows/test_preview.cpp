// The Windows program as the Display settings' preview, under Wine: given
// the handle of a small window (the tests' own preview host) with /p, it
// puts a child window of its own over the whole of that window and nothing
// on the rest of the screen; the child follows the window's size, never
// strikes a bell, and the program ends when the window goes.
//
// What the child shows cannot be checked here: under Wine a child window
// of another process's window is painted into no surface, so the host's
// window keeps its own colour on the screen whatever the child paints.
#include <gtest/gtest.h>

#include <QDateTime>

#include "bells/pulse_server.h"
#include "support/wine_session.h"

using testing_support::waitUntil;
using windows_test::PreviewHost;
using windows_test::WineSession;

namespace {

// The clock's one child window over the whole host window, once it is there.
bool coversTheHost(PreviewHost& host, QString* seen)
{
    bool others = false;
    const std::vector<PreviewHost::Child> children = host.children(&others);
    *seen = QStringLiteral("%1 children").arg(children.size());
    for (const PreviewHost::Child& c : children)
        *seen += QStringLiteral("; %1,%2 %3x%4 %5").arg(c.rect.x()).arg(c.rect.y()).arg(c.rect.width())
                     .arg(c.rect.height()).arg(c.visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
    return children.size() == 1 && others && children[0].visible
        && children[0].rect == QRect(QPoint(0, 0), host.rect().size());
}

int changedOutside(const QImage& a, const QImage& b, const QRect& except)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += !except.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

}  // namespace

TEST(WindowsPreview, AChildOverTheHostsWindowFollowingItsSizeSilentAndEndingWithIt)
{
    ASSERT_TRUE(windows_test::programBuilt());
    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));
    WineSession wine(1024, 768, pulse.address());
    PreviewHost host(wine, QRect(100, 100, 320, 240));
    ASSERT_NE(host.handle(), 0u) << host.output().toStdString();
    ASSERT_NE(wine.findWindow(QStringLiteral("preview host"), 30000), 0u);
    const QImage before = wine.screenshot();
    // The bells would strike at noon, twelve seconds on.
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/p"), QString::number(host.handle())},
                                    QStringLiteral("2026-12-12 11:59:48"));
    const QDateTime started = QDateTime::currentDateTime();

    QString seen;
    EXPECT_TRUE(waitUntil([&] { return coversTheHost(host, &seen); }, 60000, 300))
        << seen.toStdString() << testing_support::describe(clock);
    // No window of its own anywhere else on the screen.
    EXPECT_EQ(changedOutside(before, wine.screenshot(), QRect(100, 100, 480, 240)), 0);

    host.resize(480, 240);
    EXPECT_TRUE(waitUntil([&] { return coversTheHost(host, &seen); }, 20000, 300))
        << "after the host's window grew: " << seen.toStdString();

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
