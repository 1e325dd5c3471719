// The outside world in tests: a locale with fixed Russian texts, the clock's
// own language, so that a form's captions do not depend on the machine's.
#pragma once

#include "runtime/services.h"

namespace rt {

class NullLocale final : public Locale {
public:
    // dd.MM.yyyy
    std::string shortDate(const Date& date) const override;
    std::string dayName(int dayOfWeek) const override;
    int firstDayOfWeek() const override { return 1; }
};

}  // namespace rt
