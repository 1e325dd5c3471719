// The real program's picture settings, under the Russian locale. On two
// Xephyr heads: the clock on the primary alone, the other head keeping the
// desktop or covered in black (a click there ends everything), with one bell
// at a half-hour point. Under faketime: the whole picture dimmed during the
// bells' quiet hours, to the set share of the full picture, and full again
// on the minute they end; and the drifting clock, every mark, bead and
// caption at its pixel plus one common offset, the photograph unmoved, and
// back in place on the hour.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QTime>

#include <cmath>
#include <string>
#include <vector>

#include "clock/drift.h"
#include "packaging/bell_moment.h"
#include "support/clock_face_check.h"
#include "support/dial_check.h"
#include "support/process_report.h"
#include "support/xsession.h"

using testing_support::XSession;
using testing_support::describe;
using testing_support::join;
using testing_support::misplacedDial;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
const std::vector<QSize> kHeads = {{1024, 768}, {800, 600}};
const std::vector<QRect> kMonitors = {{0, 0, 1024, 768}, {1024, 0, 800, 600}};
constexpr int kWidth = 1024, kHeight = 768;
const QSize kScreen(kWidth, kHeight);
const QRgb kDesktop = qRgb(0x33, 0x66, 0x99);

QProcessEnvironment russian()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    return env;
}

QStringList visibleForms(const XSession& x)
{
    const auto r = x.command(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                         QStringLiteral("--name"), QStringLiteral("^Form1$")});
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The share of an area's pixels that are exactly this colour.
double shareOf(const QImage& shot, const QRect& area, QRgb colour)
{
    qint64 same = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            same += shot.pixel(x, y) == colour;
    return double(same) / (qint64(area.width()) * area.height());
}

void clickAt(const XSession& x, QPoint p)
{
    x.xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
               QStringLiteral("1")});
}

}  // namespace

// The clock on the first head at its pixels; the second keeps the desktop.
TEST(Monitors, PrimaryLeavesTheOtherMonitorsToTheDesktop)
{
    XSession x(kHeads);
    ASSERT_EQ(x.command(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#336699")}).exitCode, 0);
    ASSERT_GT(shareOf(x.screenshot(), kMonitors[1], kDesktop), 0.99);
    QProcess& clock = x.launch(kProgram, {QStringLiteral("--monitors"), QStringLiteral("primary")}, russian());
    ASSERT_TRUE(waitUntil([&] { return visibleForms(x).size() == 1; }, 30000, 200)) << describe(clock);
    std::vector<std::string> misplaced;
    EXPECT_TRUE(waitUntil([&] { return (misplaced = misplacedDial(x.screenshot(), kMonitors[0])).empty(); }, 20000, 300))
        << join(misplaced);
    // A while later there is still one clock, and the second head shows
    // what it showed before.
    EXPECT_FALSE(clock.waitForFinished(2000)) << describe(clock);
    EXPECT_EQ(visibleForms(x).size(), 1u);
    EXPECT_GT(shareOf(x.screenshot(), kMonitors[1], kDesktop), 0.99);
}

// The second head in black; a click there ends the clock on the first too.
TEST(Monitors, PrimaryDarkCoversTheOthersAndAClickThereEndsEverything)
{
    XSession x(kHeads);
    ASSERT_EQ(x.command(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#336699")}).exitCode, 0);
    QProcess& clock = x.launch(kProgram, {QStringLiteral("--monitors"), QStringLiteral("primary-dark")}, russian());
    ASSERT_TRUE(waitUntil([&] { return visibleForms(x).size() == 2; }, 30000, 200)) << describe(clock);
    QImage shot;
    std::vector<std::string> misplaced;
    EXPECT_TRUE(waitUntil(
        [&] {
            shot = x.screenshot();
            misplaced = misplacedDial(shot, kMonitors[0]);
            return misplaced.empty() && shareOf(shot, kMonitors[1], qRgb(0, 0, 0)) == 1.0;
        },
        20000, 300))
        << join(misplaced) << "; black share of the second head " << shareOf(shot, kMonitors[1], qRgb(0, 0, 0));
    // Above the rest, like the clock.
    for (const QString& id : visibleForms(x)) {
        const QString state =
            x.command(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")}).out;
        EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << state.toStdString();
    }
    clickAt(x, kMonitors[1].center());
    ASSERT_TRUE(clock.waitForFinished(5000)) << "a click on the black monitor did not end the clock";
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0) << describe(clock);
}

// One clock and one black monitor strike one bell at the half hour.
TEST(Monitors, OneBellWhicheverMonitorsShowTheClock)
{
    packaging_test::HalfHourListener bells;
    ASSERT_TRUE(bells.start()) << bells.error().toStdString();
    XSession x(kHeads, false);
    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(10);
    QProcessEnvironment env = packaging_test::bellAt(strikeAt, bells.pulse());
    const QProcessEnvironment ru = russian();
    for (const QString& key : ru.keys())
        env.insert(key, ru.value(key));
    QProcess& clock = x.launch(kProgram, {QStringLiteral("--monitors"), QStringLiteral("primary-dark")}, env);
    ASSERT_TRUE(waitUntil([&] { return visibleForms(x).size() == 2; }, 30000, 200)) << describe(clock);
    ASSERT_LT(QDateTime::currentDateTime(), strikeAt) << "too slow to start: the half hour went by";
    EXPECT_GT(bells.loudestPast(strikeAt), 0.05) << "no bell at the half hour";
    EXPECT_EQ(bells.newStreams(), 1) << "one bell, not one per monitor";
}

namespace {

// What never moves with the time: everything but the disc the hands sweep.
bool outsideTheHands(int x, int y)
{
    constexpr int kHandsReach = 272;  // pixels from the centre on a 1024 x 768 screen
    const int dx = x - kWidth / 2, dy = y - kHeight / 2;
    return dx * dx + dy * dy > kHandsReach * kHandsReach;
}

// The worst difference of a channel, outside the hands, between `shot`
// and `full` scaled by percent.
int worstScaled(const QImage& shot, const QImage& full, int percent)
{
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!outsideTheHands(x, y))
                continue;
            const QRgb s = shot.pixel(x, y), f = full.pixel(x, y);
            for (const int shift : {16, 8, 0}) {
                const int shown = int((s >> shift) & 0xFF), whole = int((f >> shift) & 0xFF);
                worst = std::max(worst, int(std::lround(std::abs(shown - whole * percent / 100.0))));
            }
        }
    return worst;
}

// The program's screen once its first frame is up.
QImage firstFrame(XSession& x)
{
    if (x.findWindow(QStringLiteral("Form1")) == 0)
        return {};
    return x.waitForSettledScreen();
}

}  // namespace

// Quiet hours ending at 07:00 and a night at 40 %: a minute before, the
// screen is the full picture at 40 %; on the tick of 07:00 it is the full
// picture again.
TEST(Night, TheWholePictureIsDimmedInTheQuietHoursAndFullAtTheirEnd)
{
    constexpr int kPercent = 40;
    const QString start = QStringLiteral("2026-12-12 06:59:00");
    QImage full;
    {
        XSession x(kWidth, kHeight);
        // Quiet hours that end before the moment: nothing dims.
        QProcess& clock = x.launchAt(start, kProgram,
                                     {QStringLiteral("--quiet-hours"), QStringLiteral("22:00-06:00"),
                                      QStringLiteral("--night-brightness"), QString::number(kPercent)},
                                     russian());
        full = firstFrame(x);
        ASSERT_FALSE(full.isNull()) << describe(clock);
    }
    XSession x(kWidth, kHeight);
    QProcess& clock = x.launchAt(start, kProgram,
                                 {QStringLiteral("--quiet-hours"), QStringLiteral("22:00-07:00"),
                                  QStringLiteral("--night-brightness"), QString::number(kPercent)},
                                 russian());
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << describe(clock);
    int worst = 255;
    EXPECT_TRUE(waitUntil([&] { return (worst = worstScaled(x.screenshot(), full, kPercent)) <= 2; }, 20000, 300))
        << "dimmed: worst channel " << worst;
    // 07:00 comes a minute after the start; then the picture is full.
    EXPECT_TRUE(waitUntil([&] { return (worst = worstScaled(x.screenshot(), full, 100)) == 0; }, 90000, 500))
        << "after the night: worst channel " << worst;
    EXPECT_EQ(clock.state(), QProcess::Running) << describe(clock);
}

namespace {

using Pictures = testing_support::FacePictures;
using testing_support::Sprite;

std::vector<Sprite> shifted(std::vector<Sprite> sprites, QPoint by)
{
    for (Sprite& s : sprites)
        s.at += by;
    return sprites;
}

// The time from `earliest` to `latest` at which the face, shifted by `by`,
// is what the screenshot shows; invalid when none is.
QTime faceShownAt(const Pictures& p, const QImage& shot, QPoint by, QTime earliest, QTime latest,
                  testing_support::FaceVerdict* verdict)
{
    for (QTime t = earliest; t.isValid() && t <= latest; t = t.addSecs(1)) {
        *verdict = testing_support::checkFace(shot, kScreen, shifted(testing_support::faceAt(p, kScreen, t), by));
        if (verdict->misplaced.empty())
            return t;
    }
    return {};
}

// The captions' own colours (cyan date and credit, blue title): the pixels
// of the undrifted screen in exactly those colours are the captions' cores.
// The share of them the drifted screen shows `by` pixels away.
double captionsShownAt(const QImage& still, const QImage& drifted, QPoint by, int* cores)
{
    int all = 0, moved = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = still.pixel(x, y);
            if ((c != qRgb(0, 255, 255) && c != qRgb(0, 0, 255)) || !outsideTheHands(x, y))
                continue;
            ++all;
            const QPoint to(x + by.x(), y + by.y());
            moved += drifted.rect().contains(to) && testing_support::near(drifted.pixel(to), c);
        }
    *cores = all;
    return all ? double(moved) / all : 0.0;
}

// The photograph where nothing of the clock comes, drifted or not: the
// corners left of the title and right of the date.
bool samePhotograph(const QImage& a, const QImage& b)
{
    for (const QRect& r : {QRect(0, 600, 150, 168), QRect(880, 0, 144, 300), QRect(0, 300, 120, 200)})
        if (a.copy(r) != b.copy(r))
            return false;
    return true;
}

}  // namespace

// Times over an hour: at each, the whole face is at its pixels plus the
// drift's offset for that time (not in place), the captions moved by the
// same offset, the photograph unmoved; at the end of the loop, in place.
TEST(Drift, TheClockMovesAsOneAndIsBackInPlaceOnTheHour)
{
    const Pictures p;
    QImage still;
    {
        XSession x(kWidth, kHeight);
        QProcess& clock = x.launchAt(QStringLiteral("2026-12-12 03:00:00"), kProgram, {}, russian());
        still = firstFrame(x);
        ASSERT_FALSE(still.isNull()) << describe(clock);
    }
    for (const QTime start : {QTime(3, 10, 0), QTime(3, 29, 0), QTime(3, 44, 0), QTime(3, 59, 40)}) {
        SCOPED_TRACE(start.toString().toStdString());
        XSession x(kWidth, kHeight);
        QProcess& clock = x.launchAt(QStringLiteral("2026-12-12 ") + start.toString(QStringLiteral("HH:mm:ss")),
                                     kProgram, {QStringLiteral("--drift")}, russian());
        ASSERT_FALSE(firstFrame(x).isNull()) << describe(clock);
        const auto offsetAt = [](QTime t) {
            const rt::Point o = dial::driftOffsetAt(t.msecsSinceStartOfDay() / 1000, kHeight);
            return QPoint(o.x, o.y);
        };
        const QPoint by = offsetAt(start);
        ASSERT_LE(by.x() * by.x() + by.y() * by.y(), dial::driftFarthest(kHeight) * dial::driftFarthest(kHeight));
        QImage shot;
        testing_support::FaceVerdict verdict;
        QTime shown;
        ASSERT_TRUE(waitUntil(
            [&] {
                shot = x.screenshot();
                shown = faceShownAt(p, shot, by, start, start.addSecs(19), &verdict);
                return shown.isValid();
            },
            20000, 300))
            << describe(verdict);
        if (by.manhattanLength() > 2) {
            testing_support::FaceVerdict inPlace;
            EXPECT_FALSE(faceShownAt(p, shot, QPoint(), shown, shown, &inPlace).isValid())
                << "the face also passes in place";
        }
        int cores = 0;
        EXPECT_GT(captionsShownAt(still, shot, by, &cores), 0.9) << cores << " caption pixels";
        EXPECT_GT(cores, 200);
        EXPECT_TRUE(samePhotograph(shot, still));

        if (start.minute() == 59) {
            // On the hour the loop is done: the face in place again.
            ASSERT_TRUE(waitUntil(
                [&] {
                    shot = x.screenshot();
                    return faceShownAt(p, shot, QPoint(), QTime(4, 0, 0), QTime(4, 0, 40), &verdict).isValid();
                },
                60000, 300))
                << describe(verdict);
            EXPECT_GT(captionsShownAt(still, shot, QPoint(), &cores), 0.9);
            EXPECT_TRUE(samePhotograph(shot, still));
        }
        EXPECT_EQ(clock.state(), QProcess::Running) << describe(clock);
    }
}

// Monitors that come and go while the clock keeps to the primary (RandR
// monitors of Xvfb, without a window manager): one added is covered in
// black; one made primary takes the clock, the old one going black; the
// primary removed, the clock moves to the one that is primary now.
TEST(Monitors, TheClockFollowsThePrimaryAndANewMonitorIsCoveredInBlack)
{
    XSession x(1600, 600, false);
    const auto xrandr = [&x](const QStringList& args) {
        return x.command(QStringLiteral("xrandr"), args).exitCode == 0;
    };
    QProcess& clock = x.launch(kProgram, {QStringLiteral("--monitors"), QStringLiteral("primary-dark")}, russian());
    ASSERT_TRUE(waitUntil([&] { return visibleForms(x).size() == 1; }, 30000, 200)) << describe(clock);
    const QRect whole(0, 0, 1600, 600), right(900, 60, 640, 480);
    std::vector<std::string> misplaced;
    EXPECT_TRUE(waitUntil([&] { return (misplaced = misplacedDial(x.screenshot(), whole)).empty(); }, 20000, 300))
        << join(misplaced);

    // The new monitor, over the right of the screen, shows neither the
    // clock nor the desktop.
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"),
                        QStringLiteral("640/170x480/127+900+60"), QStringLiteral("none")}));
    ASSERT_TRUE(waitUntil([&] { return visibleForms(x).size() == 2; }, 15000, 200)) << describe(clock);
    EXPECT_TRUE(waitUntil([&] { return shareOf(x.screenshot(), right, qRgb(0, 0, 0)) == 1.0; }, 15000, 300));

    // Made the primary, it takes the clock.
    ASSERT_TRUE(xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")}));
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("*right"),
                        QStringLiteral("640/170x480/127+900+60"), QStringLiteral("none")}));
    EXPECT_TRUE(waitUntil([&] { return (misplaced = misplacedDial(x.screenshot(), right)).empty(); }, 20000, 300))
        << join(misplaced);
    EXPECT_EQ(visibleForms(x).size(), 2u);

    // Gone, the clock is back on the monitor that is left.
    ASSERT_TRUE(xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")}));
    EXPECT_TRUE(waitUntil([&] { return visibleForms(x).size() == 1; }, 15000, 200));
    EXPECT_TRUE(waitUntil([&] { return (misplaced = misplacedDial(x.screenshot(), whole)).empty(); }, 20000, 300))
        << join(misplaced);
    EXPECT_EQ(clock.state(), QProcess::Running) << describe(clock);
}
