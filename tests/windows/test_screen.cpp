// The Windows program under Wine, its clock started at 03:00:00 by
// libfaketime: one window over the whole screen, above the windows that
// come after it, and every dial mark, the centre cap and every bead of the
// three hands at the pixels computed from their twips; the hands move on.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "support/clock_face_check.h"
#include "support/param_name.h"
#include "support/wine_session.h"

using testing_support::FacePictures;
using testing_support::FaceVerdict;
using testing_support::describe;
using testing_support::waitUntil;
using windows_test::PreviewHost;
using windows_test::WineSession;

namespace {

const QSize kScreen(1024, 768);

int hostColoured(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    return n;
}

}  // namespace

TEST(WindowsScreen, CoversTheScreenAboveLaterWindowsWithTheFaceAtItsPixels)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine(kScreen.width(), kScreen.height());
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/s")},
                                    QStringLiteral("2026-12-12 03:00:00"));
    const qulonglong id = wine.findWindow(windows_test::kClockTitle, 60000);
    ASSERT_NE(id, 0u) << testing_support::describe(clock);

    EXPECT_EQ(wine.geometry(id), QRect(QPoint(0, 0), kScreen));
    EXPECT_TRUE(wine.xprop(id, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_ABOVE")))
        << wine.xprop(id, QStringLiteral("_NET_WM_STATE")).toStdString();
    EXPECT_TRUE(wine.xprop(id, QStringLiteral("WM_CLASS")).contains(QLatin1String("\"shipclock.scr\"")))
        << wine.xprop(id, QStringLiteral("WM_CLASS")).toStdString();

    // Screenshots until one shows the whole face at one time (a shot taken
    // while a tick repaints may show a hand half moved).
    const FacePictures p;
    auto latest = [&] { return QTime(3, 0, 0).addSecs(int(sinceLaunch.elapsed() / 1000) + 2); };
    FaceVerdict verdict;
    QTime first;
    QImage shot;
    waitUntil(
        [&] {
            shot = wine.screenshot();
            first = testing_support::shownTime(p, shot, kScreen, QTime(3, 0, 0), latest(), &verdict);
            return first.isValid();
        },
        60000, 300);
    ASSERT_TRUE(first.isValid()) << describe(verdict);
    // The 12 hour marks, the cap, the 48 minute marks beside them and most
    // of the 27 outer beads.
    EXPECT_GE(verdict.judged, 12 + 1 + 48 + 20) << describe(verdict);
    // Nothing of the form before its layout stays on screen: the buffer
    // the window is drawn from was painted once before the pictures moved.
    EXPECT_EQ(testing_support::shownOfThese(shot, kScreen, testing_support::designPlaces(p)),
              std::vector<std::string>{});
    // The comparison tells the second hand's places apart.
    EXPECT_FALSE(testing_support::checkFace(shot, kScreen, testing_support::faceAt(p, kScreen, first.addSecs(30)))
                     .misplaced.empty());

    QTime later;
    EXPECT_TRUE(waitUntil(
        [&] {
            later = testing_support::shownTime(p, wine.screenshot(), kScreen, first, latest(), &verdict);
            return later.isValid() && later >= first.addSecs(2);
        },
        30000, 300))
        << first.toString().toStdString() << " then " << later.toString().toStdString() << ": " << describe(verdict);

    // A window opened later, the kind that would take the top, stays under
    // the clock.
    PreviewHost other(wine, QRect(200, 150, 300, 200));
    ASSERT_NE(other.handle(), 0u) << other.output().toStdString();
    const qulonglong otherId = wine.findWindow(QStringLiteral("preview host"), 30000);
    ASSERT_NE(otherId, 0u);
    QThread::msleep(1000);
    EXPECT_EQ(hostColoured(wine.screenshot()), 0) << "a later window shows over the clock";
    EXPECT_EQ(clock.state(), QProcess::Running);
}

namespace {

struct FullScreenCase {
    const char* name;
    QStringList args;
};

void PrintTo(const FullScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowsFullScreen : public ::testing::TestWithParam<FullScreenCase> {};

}  // namespace

// As Windows starts a screen saver, as a user starts the program file, and
// as other hosts write the switch: each time the clock over the whole screen.
TEST_P(WindowsFullScreen, EveryWayOfStartingItShowsTheClockOverTheScreen)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine(800, 600);
    QProcess& clock = wine.runClock(QStringLiteral("en_US.UTF-8"), GetParam().args);
    const qulonglong id = wine.findWindow(windows_test::kClockTitle, 60000);
    ASSERT_NE(id, 0u) << testing_support::describe(clock);
    EXPECT_EQ(wine.geometry(id), QRect(0, 0, 800, 600));
    QImage shot;
    EXPECT_TRUE(waitUntil(
        [&] { return testing_support::misplacedDial(shot = wine.screenshot(), QRect(0, 0, 800, 600)).empty(); },
        30000, 300))
        << testing_support::join(testing_support::misplacedDial(shot, QRect(0, 0, 800, 600)));
}

INSTANTIATE_TEST_SUITE_P(Arguments, WindowsFullScreen,
                         ::testing::Values(FullScreenCase{"NoArgument", {}},
                                           FullScreenCase{"DashS", {QStringLiteral("-s")}},
                                           FullScreenCase{"SlashCapitalS", {QStringLiteral("/S")}}),
                         testing_support::ParamName());
