// The outside world in tests: a clock that moves only when told, and a
// locale with fixed Russian texts, the clock's own language, so that a
// form's captions do not depend on the machine's.
#pragma once

#include "runtime/services.h"

namespace rt::null {

// A clock that stands still until told to move.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime t = DateTime(Date(2026, 1, 1), Time(0, 0, 0))) : t_(t) {}
    DateTime now() const override { return t_; }
    void set(const DateTime& t) { t_ = t; }
    void advanceMs(int64_t ms) { t_ = t_.addMSecs(ms); }

private:
    DateTime t_;
};

class NullLocale final : public Locale {
public:
    // dd.MM.yyyy
    std::string shortDate(const Date& date) const override;
    std::string dayName(int dayOfWeek) const override;
    int firstDayOfWeek() const override { return 1; }
};

}  // namespace rt::null
