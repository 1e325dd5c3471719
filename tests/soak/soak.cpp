// A whole day of the clock's life, as fast as it goes: 86,400 seconds of a
// manual clock, each woken through the form's real shared timer and
// repainted offscreen through the real scene and view; then a year of days.
// Built with the sanitizers it must run without a report; in any build the
// memory stays flat, every bell point is struck once and the holiday caption
// is right on every day.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <map>
#include <set>
#include <utility>

#include "support/form_fixture.h"

// The soak frees memory all day: a small quarantine keeps AddressSanitizer's
// own holding of freed blocks from passing for growth.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=4:detect_leaks=1";
}

namespace {

using testing_support::FormHarness;

// Resident memory of this process, kB.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void repaint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The bell of each half-hour point, worked out here from the ship's watch:
// one strike more each half hour, eight at the end of each four-hour watch,
// and the noon bell at 12:00.
QString bellAt(int hour, int minute)
{
    if (hour == 12 && minute == 0)
        return QStringLiteral("9");
    const int halfHoursIntoWatch = ((hour % 4) * 60 + minute) / 30;
    return QString::number(halfHoursIntoWatch == 0 ? 8 : halfHoursIntoWatch);
}

constexpr int kSecondsPerDay = 86400;
constexpr int kSecondsPerHour = 3600;
constexpr long kFlatMemoryKb = 1024;

}  // namespace

TEST(Soak, ADayOfTicksStrikesEveryBellOnceAndKeepsMemoryFlat)
{
    // Just after midnight, on a day without a holiday.
    FormHarness h(1366, 768, rt::DateTime(rt::Date(2026, 12, 12), rt::Time(0, 0, 0, 10)));
    Form1& f = *h.form;
    f.run();
    repaint();

    long afterHourKb = 0;
    for (int s = 1; s <= kSecondsPerDay; ++s) {
        h.clock.advanceMs(1000);
        rt::Timer::wakeDue(f);
        repaint();
        if (s == kSecondsPerHour)
            afterHourKb = residentKb();
    }
    const long afterDayKb = residentKb();

    EXPECT_EQ(f.Timer.ticks(), kSecondsPerDay);
    EXPECT_EQ(f.Timer1.ticks(), kSecondsPerDay);
    EXPECT_EQ(f.Timer2.ticks(), kSecondsPerDay);

    // 00:30 to 23:30 of the day and the next day's 00:00, in order.
    std::vector<std::string> expected;
    for (int point = 1; point <= 48; ++point) {
        const int minutes = point * 30 % (24 * 60);
        expected.push_back(QStringLiteral("/opt/shipclock/sound/%1.wav").arg(bellAt(minutes / 60, minutes % 60)).toStdString());
    }
    EXPECT_EQ(h.player.played, expected);

    RecordProperty("rss_after_hour_kb", QString::number(afterHourKb).toStdString());
    RecordProperty("rss_after_day_kb", QString::number(afterDayKb).toStdString());
    std::printf("resident memory: %ld kB after the first hour, %ld kB after the day\n", afterHourKb, afterDayKb);
    EXPECT_LE(afterDayKb, afterHourKb + kFlatMemoryKb);
}

namespace {

// The days that carry an announcement, and a few of their texts, from the
// calendar of Russian naval days, written out here apart from the program.
const std::pair<int, int> kFixedDays[] = {
    {1, 1},  {10, 1}, {12, 1}, {15, 1}, {25, 1},  {27, 1},  {2, 2},   {23, 2},  {5, 3},   {19, 3},
    {21, 3}, {22, 3}, {18, 4}, {7, 5},  {9, 5},   {13, 5},  {18, 5},  {21, 5},  {1, 6},   {20, 6},
    {7, 7},  {10, 7}, {17, 7}, {9, 8},  {23, 8},  {8, 9},   {11, 9},  {21, 9},  {8, 10},  {30, 10},
    {7, 11}, {15, 11}, {19, 11}, {27, 11}, {1, 12}, {5, 12}, {9, 12}, {24, 12}};

bool sundayHoliday(const QDate& d)
{
    if (d.dayOfWeek() != Qt::Sunday)
        return false;
    const int m = d.month(), day = d.day();
    return (m == 4 && day >= 8 && day <= 14) || (m == 7 && day <= 14) || (m == 7 && day >= 25);
}

}  // namespace

TEST(Soak, AYearOfDaysShowsEachDaysHolidayAndNothingOnOtherDays)
{
    FormHarness h(1366, 768, rt::DateTime(rt::Date(2026, 12, 31), rt::Time(10, 0, 0, 10)));
    Form1& f = *h.form;
    f.run();
    repaint();

    std::set<std::pair<int, int>> fixed(std::begin(kFixedDays), std::end(kFixedDays));
    // 2027: 7 and 10 July fall on weekdays, 11 April, 4, 11 and 25 July on Sundays.
    const std::map<QDate, std::string> known = {
        {QDate(2027, 1, 1), "День тельняшки!"},
        {QDate(2027, 2, 23), "День защитника Отечества!"},
        {QDate(2027, 4, 11), "День Селёдки!"},
        {QDate(2027, 5, 9), "День Победы!"},
        {QDate(2027, 7, 4), "День морского и речного флота!"},
        {QDate(2027, 7, 7), "День победы русского флота над турецким флотом в бухте Чесма !"},
        {QDate(2027, 7, 11), "День рыбака!"},
        {QDate(2027, 7, 25), "День Военно-Морского Флота!"},
        {QDate(2027, 9, 8), "День Новороссийской ВМБ! День Бородинского сражения!"},
        {QDate(2027, 12, 24), "День взятия турецкой крепости Измаил русскими войсками !"},
    };

    int announced = 0, changes = 0;
    for (QDate d(2027, 1, 1); d.year() == 2027; d = d.addDays(1), ++changes) {
        const rt::Date day(d.year(), d.month(), d.day());
        h.clock.set(rt::DateTime(day, rt::Time(10, 0, 0, 10)));
        rt::Timer::wakeDue(f);
        repaint();
        const std::string caption = f.Label4.Caption;
        const bool holiday = fixed.count({d.day(), d.month()}) || sundayHoliday(d);
        announced += holiday;
        if (holiday)
            EXPECT_FALSE(caption.empty()) << d.toString(Qt::ISODate).toStdString();
        else
            EXPECT_EQ(caption, "") << d.toString(Qt::ISODate).toStdString();
        if (auto it = known.find(d); it != known.end()) {
            EXPECT_EQ(caption, it->second) << d.toString(Qt::ISODate).toStdString();
        }
        // The date caption follows the day too.
        EXPECT_EQ(f.Label3.Caption.value(), f.DateCaption(day, f.Weekday(day, 0))) << d.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(changes, 365);
    EXPECT_EQ(announced, 38 + 4);
}
