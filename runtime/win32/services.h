// The outside world on Windows: the local clock, the user's locale's date
// texts, the monitors and the program's folder.
#pragma once

#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/services.h"

namespace rt::win32 {

class Win32Clock final : public Clock {
public:
    DateTime now() const override;
};

// The user's default locale (the "Region" settings).
class Win32Locale final : public Locale {
public:
    std::string shortDate(const Date& date) const override;
    std::string dayName(int dayOfWeek) const override;
    int firstDayOfWeek() const override;
};

// A monitor as Win32 tells of it, with its own dots per inch; the shell
// sees it as an rt::Monitor (monitors.h).
struct MonitorInfo {
    Point origin;       // top left on the desktop
    Size size;          // pixels
    bool primary = false;
    int dpi = 96;       // its logical dots per inch
};

// Every monitor of the desktop, the primary first.
std::vector<MonitorInfo> monitors();
ScreenInfo screenInfo(const MonitorInfo& monitor);

// The program file's full path, in UTF-8; empty when the system cannot say.
std::string programFile();
// The folder of the program file, no trailing separator, in UTF-8.
std::string programFolder();

}  // namespace rt::win32
