// The user's own dates as of today: read at the first look and again on
// each new day, so that an edit to the file shows by the next day without a
// restart. One book serves the forms of every monitor, so the file is read
// (and its faults reported) once a day, not once per monitor.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/own_dates.h"

namespace calendar {

class OwnDatesBook {
public:
    using Read = std::function<std::vector<OwnDate>()>;
    explicit OwnDatesBook(Read read) : read_(std::move(read)) {}

    // The texts of the user's dates that fall on `today`.
    std::vector<std::string> textsOn(const rt::Date& today)
    {
        if (today != readOn_) {
            dates_ = read_();
            readOn_ = today;
        }
        return OwnDatesOn(dates_, today);
    }

private:
    Read read_;
    std::vector<OwnDate> dates_;
    rt::Date readOn_;
};

}  // namespace calendar
