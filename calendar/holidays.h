// The holiday of a date: a fixed table of Russian maritime, naval and
// military holidays, by day and month, some kept on a Sunday.
#pragma once

#include <functional>
#include <string>

#include "runtime/datetime.h"
#include "runtime/platform.h"

namespace calendar {

struct Holiday {
    rt::Colour colour = rt::kRed;  // the caption's own red, unless the row says blue
    std::string caption;           // lines joined by "\r\n"; empty: none today
};

// The holiday shown on `date`. `isSunday` is asked only on a day whose row
// depends on the weekday: a holiday kept on the Sunday of a week, or a day
// that shares its Sunday with one.
Holiday HolidayOn(const rt::Date& date, const std::function<bool()>& isSunday);

}  // namespace calendar
