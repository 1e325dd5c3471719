// Dates and times of the local clock as small values over the C++ calendar
// types: a day of the proleptic Gregorian calendar, a time of day to the
// millisecond, and the two together. They carry no time zone: the clock
// service hands out local time, and arithmetic on them counts local days
// and milliseconds.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

namespace rt {

class Date {
public:
    // No day at all: ok() is false.
    constexpr Date() = default;
    constexpr Date(int year, int month, int day)
        : ymd_(std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::day(unsigned(day)))
    {
    }
    constexpr explicit Date(std::chrono::year_month_day ymd) : ymd_(ymd) {}

    constexpr bool ok() const { return ymd_.ok(); }
    constexpr int year() const { return int(ymd_.year()); }
    constexpr int month() const { return int(unsigned(ymd_.month())); }
    constexpr int day() const { return int(unsigned(ymd_.day())); }
    // Monday 1 to Sunday 7.
    constexpr int dayOfWeek() const { return int(std::chrono::weekday(days()).iso_encoding()); }

    constexpr std::chrono::sys_days days() const { return std::chrono::sys_days(ymd_); }
    static constexpr Date fromDays(std::chrono::sys_days d) { return Date(std::chrono::year_month_day(d)); }
    constexpr Date addDays(int n) const { return fromDays(days() + std::chrono::days(n)); }

    friend constexpr bool operator==(const Date& a, const Date& b) = default;
    friend constexpr auto operator<=>(const Date& a, const Date& b) { return a.ymd_ <=> b.ymd_; }

private:
    std::chrono::year_month_day ymd_{std::chrono::year(0), std::chrono::month(0), std::chrono::day(0)};
};

class Time {
public:
    // No time at all: ok() is false.
    constexpr Time() = default;
    constexpr Time(int hour, int minute, int second = 0, int ms = 0)
        : sinceMidnight_(std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second) +
                         std::chrono::milliseconds(ms))
    {
    }
    static constexpr Time fromMsecsSinceStartOfDay(int64_t ms)
    {
        Time t;
        t.sinceMidnight_ = std::chrono::milliseconds(ms);
        return t;
    }

    constexpr bool ok() const { return sinceMidnight_.count() >= 0 && sinceMidnight_ < std::chrono::days(1); }
    constexpr int hour() const { return int(parts().hours().count()); }
    constexpr int minute() const { return int(parts().minutes().count()); }
    constexpr int second() const { return int(parts().seconds().count()); }
    constexpr int msec() const { return int(parts().subseconds().count()); }
    constexpr int64_t msecsSinceStartOfDay() const { return sinceMidnight_.count(); }

    friend constexpr bool operator==(const Time& a, const Time& b) = default;
    friend constexpr auto operator<=>(const Time& a, const Time& b) = default;

private:
    constexpr std::chrono::hh_mm_ss<std::chrono::milliseconds> parts() const
    {
        return std::chrono::hh_mm_ss<std::chrono::milliseconds>(sinceMidnight_);
    }

    std::chrono::milliseconds sinceMidnight_{-1};
};

class DateTime {
public:
    constexpr DateTime() = default;
    constexpr DateTime(Date date, Time time) : date_(date), time_(time) {}

    constexpr bool ok() const { return date_.ok() && time_.ok(); }
    constexpr Date date() const { return date_; }
    constexpr Time time() const { return time_; }

    // Milliseconds since 1 January 1970 00:00 of the same local clock.
    constexpr int64_t msecsSinceEpoch() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(date_.days().time_since_epoch()).count() +
               time_.msecsSinceStartOfDay();
    }
    static constexpr DateTime fromMsecsSinceEpoch(int64_t ms)
    {
        const auto t = std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(ms));
        const auto day = std::chrono::floor<std::chrono::days>(t);
        return DateTime(Date::fromDays(day), Time::fromMsecsSinceStartOfDay((t - day).count()));
    }
    constexpr DateTime addMSecs(int64_t ms) const { return fromMsecsSinceEpoch(msecsSinceEpoch() + ms); }
    constexpr DateTime addSecs(int64_t s) const { return addMSecs(s * 1000); }
    constexpr DateTime addDays(int n) const { return DateTime(date_.addDays(n), time_); }
    // Whole seconds from this to `later`, rounded towards zero.
    constexpr int64_t secsTo(const DateTime& later) const { return (later.msecsSinceEpoch() - msecsSinceEpoch()) / 1000; }

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) = default;
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b)
    {
        if (auto c = a.date_ <=> b.date_; c != 0)
            return c;
        return a.time_ <=> b.time_;
    }

private:
    Date date_;
    Time time_;
};

}  // namespace rt
