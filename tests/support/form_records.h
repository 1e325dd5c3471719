// What tests read off a form on any platform: the sounds it asked for, and
// dates and times as failures print them.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "runtime/services.h"

namespace testing_support {

// Dates and times as failures print them: 2026-12-12, 03:00:00.000.
inline std::string text(const rt::Date& d)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buffer;
}

inline std::string text(const rt::Time& t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03d", t.hour(), t.minute(), t.second(), t.msec());
    return buffer;
}

class RecordingPlayer final : public rt::SoundPlayer {
public:
    std::vector<std::string> played;
    std::vector<std::string> names;
    std::vector<int> times;

protected:
    void start(const std::string& path, const std::string& name, int n) override
    {
        played.push_back(path);
        names.push_back(name);
        times.push_back(n);
    }
};

}  // namespace testing_support

namespace rt {
inline void PrintTo(const Date& d, std::ostream* os) { *os << testing_support::text(d); }
inline void PrintTo(const Time& t, std::ostream* os) { *os << testing_support::text(t); }
inline void PrintTo(const DateTime& t, std::ostream* os)
{
    *os << testing_support::text(t.date()) << " " << testing_support::text(t.time());
}
}  // namespace rt
