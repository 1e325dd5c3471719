// The real program under Xvfb with its clock started at 03:00:00 by faketime:
// the screen shows every dial mark, the centre cap and every bead of the
// three hands at the pixels computed from their twips, the pictures' own
// pixels compared with the screenshot; and the hands move on with the clock.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTime>

#include "support/clock_face_check.h"
#include "support/xsession.h"
#include "support/process_report.h"

using testing_support::XSession;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
// libfaketime's form: the clock starts there and runs on.
const QString kStart = QStringLiteral("2026-12-12 03:00:00");

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
const QSize kScreen(kScreenWidth, kScreenHeight);

using Pictures = testing_support::FacePictures;
using Verdict = testing_support::FaceVerdict;
using testing_support::describe;

Verdict check(const QImage& shot, const std::vector<testing_support::Sprite>& sprites)
{
    return testing_support::checkFace(shot, kScreen, sprites);
}

std::vector<testing_support::Sprite> dialAt(const Pictures& p, QTime t)
{
    return testing_support::faceAt(p, kScreen, t);
}

// The time of day, from 03:00:00 on, whose dial the screenshot shows, or an
// invalid time; with the verdict for the best time tried.
QTime shownTime(const Pictures& p, const QImage& shot, QTime latest, Verdict* verdict)
{
    return testing_support::shownTime(p, shot, kScreen, QTime(3, 0, 0), latest, verdict);
}

}  // namespace

TEST(ClockFace, MarksCapAndHandsStandAtTheirPixels)
{
    XSession x(kScreenWidth, kScreenHeight);
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    QProcess& clock = x.launchAt(kStart, kProgram, {}, env);
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);

    const Pictures p;
    ASSERT_FALSE(p.hourMark.isNull());
    ASSERT_EQ(p.hourMark.size(), QSize(70, 55));
    ASSERT_EQ(p.minuteMark.size(), QSize(20, 16));

    // Screenshots until one shows the whole dial at one time (a shot taken
    // while a tick repaints may show a hand half moved).
    auto latest = [&] { return QTime(3, 0, 0).addSecs(int(sinceLaunch.elapsed() / 1000) + 2); };
    Verdict verdict;
    QTime first;
    QImage shot;
    waitUntil(
        [&] {
            shot = x.waitForSettledScreen();
            first = shownTime(p, shot, latest(), &verdict);
            return first.isValid();
        },
        30000, 200);
    ASSERT_TRUE(first.isValid()) << describe(verdict);
    // Judged: the 12 hour marks, the cap, the 48 minute marks beside them,
    // and most of the 27 outer beads (those near the centre may lie wholly
    // under the cap's ship).
    EXPECT_GE(verdict.judged, 12 + 1 + 48 + 20) << describe(verdict);

    // Nothing of the form before its layout stays on screen.
    EXPECT_EQ(testing_support::shownOfThese(shot, kScreen, testing_support::designPlaces(p)),
              std::vector<std::string>{});

    // The same screenshot does not pass for a time half a minute off: the
    // comparison tells the second hand's places apart.
    const Verdict off = check(shot, dialAt(p, first.addSecs(30)));
    EXPECT_FALSE(off.misplaced.empty());

    // Later the hands show a later time, and the ring stands where it stood.
    QTime second;
    ASSERT_TRUE(waitUntil(
        [&] {
            second = shownTime(p, x.screenshot(), latest(), &verdict);
            return second.isValid() && second >= first.addSecs(2);
        },
        30000, 200))
        << first.toString().toStdString() << " then " << second.toString().toStdString() << ": " << describe(verdict);
}
