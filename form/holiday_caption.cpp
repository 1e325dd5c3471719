// The holiday announcement under the date. Once a second today's day and
// month are looked up in the table of holidays (calendar/holidays.h), and
// the caption and its colour are set to what the table says for today
// alone: a run left open across midnight shows exactly
// what a run started today would, and a day without a holiday shows nothing.
// The same tick keeps the date caption on today's date. The user's own
// dates of today follow the holiday, a line each, in the same colour.
#include "calendar/holidays.h"
#include "calendar/own_dates_book.h"
#include "form/form1.h"

void Form1::Timer2_Timer()
{
    rt::ResumeNext step;
    rt::Date date;
    step([&] { date = Date(); });
    if (!date.ok())
        return;
    if (date != ShownDate)
        step([&] {
            Label3.Caption = DateCaption(date, Weekday(date, 0));
            ShownDate = date;
        });

    // The label as it is created, red and empty, unless today's row says otherwise.
    const calendar::Holiday holiday =
        calendar::HolidayOn(date, [&] { return step.test([&] { return Weekday(date, 1) == 1; }); });
    rt::Colour colour = holiday.colour;
    std::string caption = holiday.caption;
    if (OwnDates)
        step([&] {
            for (const std::string& text : OwnDates->textsOn(date))
                caption = caption.empty() ? text : caption + "\r\n" + text;
        });
    step([&] { Label4.ForeColor = colour; });
    step([&] { Label4.Caption = caption; });
}
