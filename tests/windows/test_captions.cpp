// The Windows program under Wine, its clock set by libfaketime, under
// Russian and American locales: the date caption in cyan at the top left,
// and under it the day's holiday announcement in its colour, on two lines
// when 7 July is a Sunday; nothing under the date on other days. The
// American short date puts the month first, which the holiday lookup must
// read as such.
#include <gtest/gtest.h>

#include "support/param_name.h"
#include "support/wine_session.h"

using testing_support::waitUntil;
using windows_test::WineSession;

namespace {

// Where the captions are on a 1024 x 768 screen: the date from the top left
// corner, the announcement under it, left of the dial's top marks and above
// the emblem; the photograph there is a soft blue-violet, far from the
// text's pure red, blue and cyan.
const QRect kAnnouncementArea(0, 12, 300, 63);
const QRect kDateArea(0, 0, 400, 15);

bool isRed(QRgb p) { return qRed(p) >= 200 && qGreen(p) <= 50 && qBlue(p) <= 60; }
bool isBlue(QRgb p) { return qBlue(p) >= 200 && qRed(p) <= 40 && qGreen(p) <= 40; }
bool isCyan(QRgb p) { return qGreen(p) >= 200 && qBlue(p) >= 200 && qRed(p) <= 60; }

int inkIn(const QImage& shot, const QRect& area, bool (*colour)(QRgb))
{
    int pixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            pixels += colour(shot.pixel(x, y));
    return pixels;
}

// The lines of text of one colour in an area: runs of rows with ink,
// parted by rows without; runs too low for a line of the announcement's
// font (a stray pixel of the photograph) do not count.
int linesIn(const QImage& shot, const QRect& area, bool (*colour)(QRgb), int* firstRow)
{
    constexpr int kLowestLine = 5;
    int lines = 0, run = 0;
    *firstRow = -1;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        bool ink = false;
        for (int x = area.left(); y <= area.bottom() && x <= area.right() && !ink; ++x)
            ink = colour(shot.pixel(x, y));
        if (ink) {
            if (*firstRow < 0)
                *firstRow = y;
            ++run;
            continue;
        }
        lines += run >= kLowestLine;
        run = 0;
    }
    return lines;
}

struct CaptionCase {
    const char* name;
    const char* moment;
    const char* locale;
    bool red;   // else blue
    int lines;  // 0: nothing shown
};

void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << c.moment << " " << c.locale;
}

class WindowsCaptions : public ::testing::TestWithParam<CaptionCase> {};

}  // namespace

TEST_P(WindowsCaptions, TheDateAndTheDaysAnnouncementInTheirColours)
{
    ASSERT_TRUE(windows_test::programBuilt());
    const CaptionCase c = GetParam();
    WineSession wine;
    QProcess& clock = wine.runClock(QString::fromLatin1(c.locale), {}, QString::fromLatin1(c.moment));
    ASSERT_NE(wine.findWindow(windows_test::kClockTitle, 60000), 0u) << testing_support::describe(clock);

    bool (*colour)(QRgb) = c.red ? isRed : isBlue;
    QImage shot;
    // The first tick of the holiday timer comes a second after the window.
    const bool shown = waitUntil(
        [&] {
            shot = wine.screenshot();
            return !shot.isNull() && inkIn(shot, kDateArea, isCyan) > 50
                && (c.lines == 0 || inkIn(shot, kAnnouncementArea, colour) > 200);
        },
        30000, 250);
    ASSERT_TRUE(shown) << "date caption: " << inkIn(shot, kDateArea, isCyan) << " cyan pixels; announcement: "
                       << inkIn(shot, kAnnouncementArea, colour) << (c.red ? " red" : " blue") << " pixels";
    if (c.lines == 0) {
        // Give the holiday timer its ticks, then look again.
        QThread::msleep(2500);
        shot = wine.screenshot();
        EXPECT_EQ(inkIn(shot, kAnnouncementArea, isRed), 0);
        EXPECT_EQ(inkIn(shot, kAnnouncementArea, isBlue), 0);
        return;
    }
    EXPECT_EQ(inkIn(shot, kAnnouncementArea, c.red ? isBlue : isRed), 0) << "text in the other colour";
    int top = -1, dateTop = -1;
    EXPECT_EQ(linesIn(shot, kAnnouncementArea, colour, &top), c.lines);
    linesIn(shot, kDateArea, isCyan, &dateTop);
    EXPECT_GE(top, dateTop + 8) << "announcement from row " << top << ", date from row " << dateTop;
}

INSTANTIATE_TEST_SUITE_P(
    Days, WindowsCaptions,
    ::testing::Values(CaptionCase{"SundaySeventhOfJulyRussian", "2030-07-07 12:10:00", "ru_RU.UTF-8", true, 2},
                      CaptionCase{"SundaySeventhOfJulyAmerican", "2030-07-07 12:10:00", "en_US.UTF-8", true, 2},
                      CaptionCase{"WeekdaySeventhOfJulyRussian", "2026-07-07 12:10:00", "ru_RU.UTF-8", false, 1},
                      CaptionCase{"TwentySeventhOfJanuaryAmerican", "2027-01-27 12:10:00", "en_US.UTF-8", false, 1},
                      CaptionCase{"FirstOfJanuaryAmerican", "2027-01-01 12:10:00", "en_US.UTF-8", true, 1},
                      CaptionCase{"NoHolidayRussian", "2026-12-12 12:10:00", "ru_RU.UTF-8", true, 0}),
    testing_support::ParamName());

// One own date, saved as Notepad saves it (a byte order mark, CR LF), shown
// in red under the date on a day without a holiday.
TEST(WindowsOwnDates, OneIsShownUnderTheDate)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine;
    const windows_test::OwnDatesInThePrefix dates(wine.prefix(), "\xEF\xBB\xBF# mine\r\n12.12 Встреча экипажа\r\n");
    ASSERT_TRUE(dates.written()) << "no AppData folder in " << wine.prefix().toStdString();
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {}, QStringLiteral("2026-12-12 12:10:00"));
    ASSERT_NE(wine.findWindow(windows_test::kClockTitle, 60000), 0u) << testing_support::describe(clock);
    QImage shot;
    const bool shown = waitUntil(
        [&] {
            shot = wine.screenshot();
            return !shot.isNull() && inkIn(shot, kDateArea, isCyan) > 50 && inkIn(shot, kAnnouncementArea, isRed) > 200;
        },
        30000, 250);
    ASSERT_TRUE(shown) << "announcement: " << inkIn(shot, kAnnouncementArea, isRed) << " red pixels; "
                       << testing_support::describe(clock);
    int top = -1;
    EXPECT_EQ(linesIn(shot, kAnnouncementArea, isRed, &top), 1);
    EXPECT_EQ(inkIn(shot, kAnnouncementArea, isBlue), 0);
}
