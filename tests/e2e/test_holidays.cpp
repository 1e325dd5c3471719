// The real program under Xvfb with its clock set by faketime: on a holiday
// the announcement shows under the date in its colour, on two lines when 7
// July is a Sunday; on other days nothing shows; and across midnight the
// announcement goes and the date moves on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QTemporaryDir>

#include "runtime/qt/app.h"
#include "support/param_name.h"
#include "support/process_report.h"
#include "support/xsession.h"

using testing_support::XSession;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);

// The program under a locale, its clock starting at a given local moment.
QProcess& launchAt(XSession& x, const QString& moment, const QString& locale)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    return x.launchAt(moment, kProgram, {}, env);
}

// Where the captions are on a 1024 x 768 screen: the date from the top left
// corner, the announcement under it. Left of the dial's top marks and above
// the emblem, so that no hand, mark or picture reaches in; the photograph
// there is a soft blue-violet, far from the text's pure red and blue.
const QRect kAnnouncementArea(0, 12, 300, 63);
const QRect kDateArea(0, 0, 400, 15);

bool isRed(QRgb p) { return qRed(p) >= 200 && qGreen(p) <= 50 && qBlue(p) <= 60; }
bool isBlue(QRgb p) { return qBlue(p) >= 200 && qRed(p) <= 40 && qGreen(p) <= 40; }
bool isCyan(QRgb p) { return qGreen(p) >= 200 && qBlue(p) >= 200 && qRed(p) <= 60; }

// The text of one colour in an area: how many pixels, and from which row to
// which it reaches.
struct Ink {
    int pixels = 0;
    int top = 0, bottom = -1;
    int height() const { return bottom - top + 1; }
};

Ink inkIn(const QImage& shot, const QRect& area, bool (*colour)(QRgb))
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (colour(shot.pixel(x, y))) {
                if (ink.pixels++ == 0)
                    ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

// One line of the announcement's font, in pixels.
int announcementLineHeight()
{
    rt::qt::installFontSubstitutes();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(13.5);
    font.setBold(true);
    return QFontMetrics(font).height();
}

// Gives the first ticks their chance, then looks: the date and nothing under it.
void expectNothingUnderTheDate(XSession& x)
{
    QImage shot;
    ASSERT_TRUE(waitUntil([&] { shot = x.screenshot(); return inkIn(shot, kDateArea, isCyan).pixels > 50; }))
        << "no date caption";
    QThread::msleep(2500);
    shot = x.screenshot();
    EXPECT_EQ(inkIn(shot, kAnnouncementArea, isRed).pixels, 0);
    EXPECT_EQ(inkIn(shot, kAnnouncementArea, isBlue).pixels, 0);
}

struct ShownCase {
    const char* name;
    const char* moment;
    const char* locale;
    bool red;   // else blue
    int lines;  // 0: nothing shown
};

void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.moment << " " << c.locale;
}

}  // namespace

class HolidayOnScreen : public ::testing::TestWithParam<ShownCase> {};

TEST_P(HolidayOnScreen, ShowsUnderTheDateInItsColour)
{
    const ShownCase c = GetParam();
    XSession x(1024, 768);
    QProcess& program = launchAt(x, QString::fromLatin1(c.moment), QString::fromLatin1(c.locale));
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(program);
    x.waitForSettledScreen();

    if (c.lines == 0) {
        expectNothingUnderTheDate(x);
        return;
    }
    bool (*colour)(QRgb) = c.red ? isRed : isBlue;
    QImage shot;
    // The first tick of the holiday timer comes a second after the window.
    const bool shown = waitUntil(
        [&] {
            shot = x.screenshot();
            return !shot.isNull() && inkIn(shot, kAnnouncementArea, colour).pixels > 200
                && inkIn(shot, kDateArea, isCyan).pixels > 50;
        },
        15000, 250);
    ASSERT_TRUE(shown) << "no " << (c.red ? "red" : "blue") << " announcement under the date";

    EXPECT_EQ(inkIn(shot, kAnnouncementArea, c.red ? isBlue : isRed).pixels, 0) << "text in the other colour";
    const Ink ink = inkIn(shot, kAnnouncementArea, colour);
    const int line = announcementLineHeight();
    if (c.lines == 1)
        EXPECT_LT(ink.height(), line * 1.15) << "rows " << ink.top << " to " << ink.bottom << ", line " << line;
    else
        EXPECT_GT(ink.height(), line * 1.5) << "rows " << ink.top << " to " << ink.bottom << ", line " << line;
    // Under the date, not over it.
    const Ink date = inkIn(shot, kDateArea, isCyan);
    EXPECT_GE(ink.top, date.top + 8) << "announcement from row " << ink.top << ", date from row " << date.top;
}

INSTANTIATE_TEST_SUITE_P(
    Days, HolidayOnScreen,
    ::testing::Values(ShownCase{"SundaySeventhOfJuly", "2030-07-07 12:10:00", "ru_RU.UTF-8", true, 2},
                      ShownCase{"SundaySeventhOfJulyMonthFirst", "2030-07-07 12:10:00", "en_US.UTF-8", true, 2},
                      ShownCase{"WeekdaySeventhOfJuly", "2026-07-07 12:10:00", "de_DE.UTF-8", false, 1},
                      ShownCase{"PlainRow", "2027-01-01 12:10:00", "en_US.UTF-8", true, 1},
                      ShownCase{"NoHoliday", "2026-12-12 12:10:00", "ru_RU.UTF-8", true, 0}),
    testing_support::ParamName());

TEST(HolidayOnScreenAtMidnight, TheAnnouncementGoesAndTheDateMovesOn)
{
    XSession x(1024, 768);
    // Time enough before midnight for the window to come up on a slow machine.
    QProcess& program = launchAt(x, QStringLiteral("2027-01-27 23:59:40"), QStringLiteral("ru_RU.UTF-8"));
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(program);
    x.waitForSettledScreen();

    QImage before;
    ASSERT_TRUE(waitUntil(
        [&] {
            before = x.screenshot();
            return !before.isNull() && inkIn(before, kAnnouncementArea, isBlue).pixels > 200;
        },
        15000, 250))
        << "27 January shows no blue announcement";
    const QImage dateBefore = before.copy(kDateArea);

    QImage after;
    ASSERT_TRUE(waitUntil(
        [&] {
            after = x.screenshot();
            return !after.isNull() && inkIn(after, kAnnouncementArea, isBlue).pixels == 0;
        },
        40000, 250))
        << "the announcement stays after midnight";
    EXPECT_EQ(inkIn(after, kAnnouncementArea, isRed).pixels, 0);
    // The same tick rewrote the date: its cyan text is not yesterday's.
    const QImage dateAfter = after.copy(kDateArea);
    int changed = 0;
    for (int y = 0; y < dateAfter.height(); ++y)
        for (int x0 = 0; x0 < dateAfter.width(); ++x0)
            changed += isCyan(dateBefore.pixel(x0, y)) != isCyan(dateAfter.pixel(x0, y));
    EXPECT_GT(changed, 20) << "the date caption did not change at midnight";
    EXPECT_GT(inkIn(after, kDateArea, isCyan).pixels, 50);
}

// The user's own dates, from their file under XDG_CONFIG_HOME, in the same
// caption: alone in the label's red, under a holiday in the holiday's
// colour (two lines), on the last Sunday of a month, not at all in a year
// that is not theirs; a file of 50 MB whose first line is today's date
// shows it as well.
namespace {

struct OwnDateCase {
    const char* name;
    const char* moment;
    const char* dates;  // the file's lines
    bool red;           // else blue
    int lines;          // 0: nothing shown
    bool huge = false;  // followed by 50 MB of comments
};

void PrintTo(const OwnDateCase& c, std::ostream* os) { *os << c.name; }

class OwnDatesOnScreen : public ::testing::TestWithParam<OwnDateCase> {};

}  // namespace

TEST_P(OwnDatesOnScreen, ShowUnderTheDateLikeAHoliday)
{
    const OwnDateCase c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/shipclock"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/dates.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.dates);
    if (c.huge)
        for (int i = 0; i < 50; ++i)
            file.write(QByteArray("# ").append(QByteArray(1 << 20, '-')).append('\n'));
    file.close();

    XSession x(1024, 768);
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    QProcess& program = x.launchAt(QString::fromLatin1(c.moment), kProgram, {}, env);
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(program);
    x.waitForSettledScreen();

    QImage shot;
    if (c.lines == 0) {
        expectNothingUnderTheDate(x);
        return;
    }
    bool (*colour)(QRgb) = c.red ? isRed : isBlue;
    const int line = announcementLineHeight();
    // Every line there: as high as the lines asked for.
    const bool shown = waitUntil(
        [&] {
            shot = x.screenshot();
            const Ink ink = inkIn(shot, kAnnouncementArea, colour);
            return ink.pixels > 200 && ink.height() > line * (c.lines - 0.5);
        },
        15000, 250);
    const Ink ink = inkIn(shot, kAnnouncementArea, colour);
    ASSERT_TRUE(shown) << "rows " << ink.top << " to " << ink.bottom << ", line " << line << "; program output: "
                       << testing_support::describe(program);
    EXPECT_LT(ink.height(), line * (c.lines + 0.15)) << "rows " << ink.top << " to " << ink.bottom;
    EXPECT_EQ(inkIn(shot, kAnnouncementArea, c.red ? isBlue : isRed).pixels, 0) << "text in the other colour";
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, OwnDatesOnScreen,
    ::testing::Values(
        OwnDateCase{"Alone", "2026-12-12 12:10:00", "# mine\n31.02 Never\n12.12 Встреча экипажа\n", true, 1},
        OwnDateCase{"UnderABlueHoliday", "2027-01-27 12:10:00", "27.01 День рождения штурмана\n", false, 2},
        OwnDateCase{"LastSundayOfNovember", "2026-11-29 12:10:00", "last Sun 11 Day of the Sea Cadets\n", true, 1},
        OwnDateCase{"AYearNotTheirs", "2026-12-12 12:10:00", "12.12.2027 Commissioning day\n", true, 0},
        OwnDateCase{"FirstOfFiftyMegabytes", "2026-12-12 12:10:00", "12.12 Встреча экипажа\n", true, 1, true}),
    testing_support::ParamName());
