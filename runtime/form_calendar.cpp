// The form's clock and calendar functions: now, today, the weekday by a
// chosen first day of the week, and the locale's texts for dates and days.
#include "runtime/form.h"

namespace rt {

DateTime Form::Now() const
{
    const DateTime t = clockNow();
    const rt::Time tm = t.time();
    return DateTime(t.date(), rt::Time(tm.hour(), tm.minute(), tm.second()));
}

rt::Date Form::Date() const
{
    return clockNow().date();
}

rt::Time Form::Time() const
{
    return Now().time();
}

namespace {
// Days are numbered Monday 1 to Sunday 7; a first-day argument counts
// Sunday 1 to Saturday 7, and 0 asks for the locale's first day.
int firstDay(const Locale& locale, int firstDayOfWeek)
{
    if (firstDayOfWeek == 0)
        return locale.firstDayOfWeek();
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7)
        throw Error("invalid first day of week");
    return firstDayOfWeek == 1 ? 7 : firstDayOfWeek - 1;
}
}  // namespace

int Form::Weekday(const rt::Date& date, int firstDayOfWeek) const
{
    if (!date.ok())
        throw Error("invalid date");
    const int first = firstDay(services_.locale, firstDayOfWeek);
    return (date.dayOfWeek() - first + 7) % 7 + 1;
}

std::string Form::WeekdayName(int weekday, int firstDayOfWeek) const
{
    if (weekday < 1 || weekday > 7)
        throw Error("invalid weekday");
    const int first = firstDay(services_.locale, firstDayOfWeek);
    return services_.locale.dayName((first - 1 + weekday - 1) % 7 + 1);
}

std::string Form::DateText(const rt::Date& date) const
{
    return services_.locale.shortDate(date);
}

}  // namespace rt
