/*
 * Answers what the program asks of Windows: the time, the locale's texts, the monitors and where
 * the program file lies. Each query has a fallback, such as an empty text, Monday, the default
 * resolution or the whole screen, so callers get a usable value or an empty one and no error.
 * Monitors are described in Win32 terms first and turned into a ScreenInfo by screenInfo.
 */
#include "runtime/win32/services.h"

#include "runtime/win32/win32.h"

#include <shellscalingapi.h>

#include <algorithm>


namespace rt::win32 {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr int kDefaultDpi = 96;

std::wstring localeInfo(LCTYPE what)
{
    wchar_t text[128] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, int(std::size(text)));
    // The count includes the closing null, hence one less. It is 0 on failure, also when the text
    // does not fit.
    return n > 0 ? std::wstring(text, size_t(n - 1)) : std::wstring();
}

// A monitor's own resolution comes from Windows 8.1 on (shcore.dll); before
// that every monitor has the system's.
int dpiOf(HMONITOR monitor)
{
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
    // Looked up while running, so that the program still starts on a Windows without this library
    // or function.
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        const auto getDpi = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0, y = 0;
        if (getDpi && SUCCEEDED(getDpi(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && x > 0)
            return int(x);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

MonitorInfo describe(HMONITOR handle)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    MonitorInfo m;
    // A monitor that cannot be read is still listed, with an empty size and the default
    // resolution.
    if (!GetMonitorInfoW(handle, &info))
        return m;
    m.origin = Point{info.rcMonitor.left, info.rcMonitor.top};
    // The right and bottom edges lie just outside the monitor. One left of the primary, from -1920
    // to 0, has its origin at -1920 and a width of 1920.
    m.size = Size{info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top};
    m.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    m.dpi = dpiOf(handle);
    return m;
}

BOOL CALLBACK collect(HMONITOR handle, HDC, LPRECT, LPARAM found)
{
    reinterpret_cast<std::vector<MonitorInfo>*>(found)->push_back(describe(handle));
    // TRUE asks for the next monitor.
    return TRUE;
}
}  // namespace

DateTime Win32Clock::now() const
{
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return DateTime(Date(t.wYear, t.wMonth, t.wDay), Time(t.wHour, t.wMinute, t.wSecond, t.wMilliseconds));
}

std::string Win32Locale::shortDate(const Date& date) const
{
    SYSTEMTIME t{};
    t.wYear = WORD(date.year());
    t.wMonth = WORD(date.month());
    t.wDay = WORD(date.day());
    // SYSTEMTIME counts from Sunday as 0, while Date has Sunday as 7: 7 becomes 0, and 1 to 6 stay
    // as they are.
    t.wDayOfWeek = WORD(date.dayOfWeek() % 7);
    wchar_t text[128] = {};
    const int n = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, text, int(std::size(text)),
                                  nullptr);
    return n > 0 ? narrow(text, n - 1) : std::string();
}

std::string Win32Locale::dayName(int dayOfWeek) const
{
    // LOCALE_SDAYNAME1 is Monday, as dayOfWeek 1 is.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    // The seven constants follow one another, so 3 gives LOCALE_SDAYNAME1 + 2, Wednesday.
    return narrow(localeInfo(LCTYPE(LOCALE_SDAYNAME1 + dayOfWeek - 1)));
}

int Win32Locale::firstDayOfWeek() const
{
    // "0" is Monday to "6" Sunday.
    const std::wstring first = localeInfo(LOCALE_IFIRSTDAYOFWEEK);
    // Anything but one digit in range, an empty text from a failed query included, falls back to
    // Monday. "6" gives 7, Sunday.
    if (first.size() != 1 || first[0] < L'0' || first[0] > L'6')
        return 1;
    return int(first[0] - L'0') + 1;
}

std::vector<MonitorInfo> monitors()
{
    std::vector<MonitorInfo> found;
    EnumDisplayMonitors(nullptr, nullptr, &collect, LPARAM(&found));
    // Stable, so the other monitors keep the order the system gave them.
    std::stable_partition(found.begin(), found.end(), [](const MonitorInfo& m) { return m.primary; });
    // Callers take front() without asking, so the list must hold at least one monitor.
    if (found.empty()) {
        MonitorInfo whole;
        whole.size = Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        whole.primary = true;
        found.push_back(whole);
    }
    return found;
}

ScreenInfo screenInfo(const MonitorInfo& monitor)
{
    ScreenInfo info;
    info.pixelWidth = monitor.size.width;
    info.pixelHeight = monitor.size.height;
    // 96 dots per inch give 15 twips per pixel, 144 give 10.
    info.twipsPerPixel = kTwipsPerInch / (monitor.dpi > 0 ? monitor.dpi : kDefaultDpi);
    // The window works in the monitor's own pixels: pictures are drawn
    // pixel for pixel whatever its resolution.
    info.devicePixelRatio = 1.0;
    return info;
}

std::string programFile()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        // A path that does not fit is cut and n equals the buffer's size, so only a smaller n is a
        // whole path. The buffer goes from 260 characters to 520 and so on.
        if (n < path.size()) {
            path.resize(n);
            return narrow(path);
        }
        path.resize(path.size() * 2);  // a long path: try again with room for it
    }
}

std::string programFolder()
{
    const std::wstring path = widen(programFile());
    const size_t slash = path.find_last_of(L"\\/");
    // A path with no separator, an empty one included, gives the current folder.
    return narrow(slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash));
}

}  // namespace rt::win32
