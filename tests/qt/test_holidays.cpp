// The holiday caption: what each kind of row shows, in which colour, under
// locales that write dates and start weeks differently, and across midnight.
#include <gtest/gtest.h>

#include "calendar/holidays.h"
#include "support/form_fixture.h"

using testing_support::FormHarness;

namespace {

struct HolidayCase {
    rt::Date date;
    const char* caption;  // UTF-8, exact
    rt::Colour colour;
};

// Worked out by Qt's own locale, beside the runtime's.
std::string dateCaption(const QLocale& locale, const rt::Date& date)
{
    const QDate d(date.year(), date.month(), date.day());
    return (locale.toString(d, QLocale::ShortFormat) + " , " + locale.dayName(d.dayOfWeek(), QLocale::LongFormat))
        .toStdString();
}

// Run in this order through one form: each day must show what a run started
// that day would, whatever the day before left on the label.
const HolidayCase kCases[] = {
    // Plain rows in the label's red; a blank before "!" is kept.
    {rt::Date(2027, 1, 1), "День тельняшки!", rt::kRed},
    {rt::Date(2026, 1, 12), "День Зорвена !", rt::kRed},
    // Blue first; the next red row and the next empty day are red again.
    {rt::Date(2027, 1, 27), "День снятия блокады Ленинграда!", rt::kBlue},
    {rt::Date(2027, 1, 28), "", rt::kRed},
    {rt::Date(2027, 1, 27), "День снятия блокады Ленинграда!", rt::kBlue},
    {rt::Date(2026, 2, 23), "День защитника Отечества!", rt::kRed},
    // Two texts on one line.
    {rt::Date(2026, 9, 8), "День Новороссийской ВМБ! День Бородинского сражения!", rt::kRed},
    // 7 and 10 July: one line in blue on a weekday; on a Sunday the Sunday
    // holiday above it, in red.
    {rt::Date(2026, 7, 7), "День победы русского флота над турецким флотом в бухте Чесма !", rt::kBlue},
    {rt::Date(2030, 7, 7),
     "День морского и речного флота!\r\nДень победы русского флота над турецким флотом в бухте Чесма !", rt::kRed},
    {rt::Date(2026, 7, 10), "День победы русской армии над шведами в Полтавском сражении  !", rt::kBlue},
    {rt::Date(2022, 7, 10), "День рыбака!\r\nДень победы русской армии над шведами в Полтавском сражении  !", rt::kRed},
    // Second Sunday of April: blue on every day of its week, the caption on
    // the Sunday only; first and last possible Sundays, and the Sunday after.
    {rt::Date(2026, 4, 12), "День Селёдки!", rt::kBlue},
    {rt::Date(2026, 4, 9), "", rt::kBlue},
    {rt::Date(2029, 4, 8), "День Селёдки!", rt::kBlue},
    {rt::Date(2030, 4, 14), "День Селёдки!", rt::kBlue},
    {rt::Date(2029, 4, 15), "", rt::kRed},
    // First Sunday of July.
    {rt::Date(2026, 7, 5), "День морского и речного флота!", rt::kRed},
    {rt::Date(2026, 7, 3), "", rt::kRed},
    {rt::Date(2029, 7, 1), "День морского и речного флота!", rt::kRed},
    // Second Sunday of July.
    {rt::Date(2026, 7, 12), "День рыбака!", rt::kRed},
    {rt::Date(2026, 7, 9), "", rt::kRed},
    {rt::Date(2029, 7, 8), "День рыбака!", rt::kRed},
    {rt::Date(2024, 7, 14), "День рыбака!", rt::kRed},
    // Last Sunday of July.
    {rt::Date(2026, 7, 26), "День Военно-Морского Флота!", rt::kRed},
    {rt::Date(2026, 7, 28), "", rt::kRed},
    {rt::Date(2027, 7, 25), "День Военно-Морского Флота!", rt::kRed},
    {rt::Date(2022, 7, 31), "День Военно-Морского Флота!", rt::kRed},
    {rt::Date(2022, 7, 24), "", rt::kRed},
    // No row.
    {rt::Date(2028, 2, 29), "", rt::kRed},
    {rt::Date(2026, 12, 12), "", rt::kRed},
};

}  // namespace

// For test names and messages: the locale's name, not its bytes.
void PrintTo(const QLocale& locale, std::ostream* os)
{
    *os << locale.name().toStdString();
}

class HolidayCaption : public ::testing::TestWithParam<QLocale> {};

TEST_P(HolidayCaption, ShowsTodaysRowInItsColour)
{
    const QLocale locale = GetParam();
    FormHarness h(1024, 768, rt::DateTime(rt::Date(2026, 12, 12), rt::Time(9, 0, 0)), locale);
    Form1& f = *h.form;
    f.Form_Load();
    for (const HolidayCase& c : kCases) {
        SCOPED_TRACE(testing_support::text(c.date));
        h.clock.set(rt::DateTime(c.date, rt::Time(12, 0, 0)));
        f.Timer2_Timer();
        EXPECT_EQ(f.Label4.Caption.value(), c.caption);
        EXPECT_EQ(f.Label4.ForeColor.value(), c.colour);
        EXPECT_EQ(f.Label3.Caption.value(), dateCaption(locale, c.date));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, HolidayCaption,
                         ::testing::Values(QLocale(QLocale::Russian, QLocale::Russia),
                                           QLocale(QLocale::English, QLocale::UnitedStates),
                                           QLocale(QLocale::German, QLocale::Germany), QLocale::c()),
                         [](const auto& instance) {
                             return instance.param.language() == QLocale::C ? std::string("C")
                                                                        : instance.param.name().toStdString();
                         });

TEST(HolidayCaptionAtMidnight, ClearsTheCaptionAndMovesTheDate)
{
    FormHarness h(1024, 768, rt::DateTime(rt::Date(2027, 1, 27), rt::Time(23, 59, 59)));
    Form1& f = *h.form;
    f.Form_Load();
    f.Timer2_Timer();
    EXPECT_EQ(f.Label4.Caption.value(), "День снятия блокады Ленинграда!");
    EXPECT_EQ(f.Label4.ForeColor.value(), rt::kBlue);
    EXPECT_EQ(f.Label3.Caption.value(), "27.01.2027 , среда");

    h.clock.advanceMs(1000);
    f.Timer2_Timer();
    EXPECT_EQ(f.Label4.Caption.value(), "");
    EXPECT_EQ(f.Label4.ForeColor.value(), rt::kRed);
    EXPECT_EQ(f.Label3.Caption.value(), "28.01.2027 , четверг");
}

// The weekday is asked for only on a day whose row depends on it: on any
// other day a failure to read it could not change the caption.
TEST(HolidayOn, AsksForTheWeekdayOnlyWhereTheRowDependsOnIt)
{
    struct Case {
        rt::Date date;
        bool asks;
    };
    const Case cases[] = {
        {rt::Date(2026, 1, 1), false},   // a one-day row
        {rt::Date(2026, 12, 12), false}, // no row
        {rt::Date(2026, 4, 10), true},   // in the April week
        {rt::Date(2026, 7, 7), true},    // shares its Sunday
        {rt::Date(2026, 7, 27), true},   // in the last week of July
    };
    for (const Case& c : cases) {
        int asked = 0;
        calendar::HolidayOn(c.date, [&] {
            ++asked;
            return false;
        });
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.date.day() << "." << c.date.month();
    }
    // A Sunday read as no Sunday shows the weekday's caption.
    EXPECT_EQ(calendar::HolidayOn(rt::Date(2030, 7, 7), [] { return false; }).colour, rt::kBlue);
    EXPECT_EQ(calendar::HolidayOn(rt::Date(2026, 7, 26), [] { return false; }).caption, "");
}
