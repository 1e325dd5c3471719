/*
 * Formats dates and names weekdays from fixed texts, whatever the machine's locale.
 */
#include "runtime/null/services.h"

#include <array>
#include <cstdio>

namespace rt::null {

std::string NullLocale::shortDate(const Date& date) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day(), date.month(), date.year());
    return text;
}

std::string NullLocale::dayName(int dayOfWeek) const
{
    static const std::array<const char*, 7> kNames = {"понедельник", "вторник", "среда",      "четверг",
                                                      "пятница",     "суббота", "воскресенье"};
    // Days count from 1, Monday, to 7, Sunday; a number outside that gives an empty name instead
    // of reading past the table.
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? kNames[size_t(dayOfWeek - 1)] : "";
}

}  // namespace rt::null
