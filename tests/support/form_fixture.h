// Builds the real Form1 offscreen on the Qt platform with a fake clock, a
// fixed locale, a recording sound player and a screen of any size.
#pragma once

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "form/form1.h"
#include "runtime/qt/form_view.h"
#include "runtime/qt/platform.h"
#include "runtime/qt/services.h"
#include "runtime/services.h"

namespace testing_support {

// One QApplication for the whole test binary.
inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "unit_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// The Qt platform, made once the application exists.
inline rt::QtPlatform& platform()
{
    app();
    static rt::QtPlatform* instance = new rt::QtPlatform;
    return *instance;
}

// A form's window as the Qt platform made it.
inline rt::FormView& view(rt::Form& form)
{
    return static_cast<rt::FormView&>(form.window());
}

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

struct FormHarness {
    explicit FormHarness(int pixelWidth = 1024, int pixelHeight = 768,
                         rt::DateTime now = rt::DateTime(rt::Date(2026, 12, 12), rt::Time(3, 0, 0)),
                         QLocale texts = QLocale(QLocale::Russian, QLocale::Russia),
                         double twipsPerPixel = 15.0)
        : clock(now), locale(texts)
    {
        rt::ScreenInfo screen;
        screen.pixelWidth = pixelWidth;
        screen.pixelHeight = pixelHeight;
        screen.twipsPerPixel = twipsPerPixel;
        form = std::make_unique<Form1>(
            rt::Services{platform(), clock, this->locale, player, screen, "/opt/shipclock", [this] { ++ends; }});
    }

    rt::FormView& view() { return testing_support::view(*form); }

    rt::ManualClock clock;
    rt::QtLocale locale;
    RecordingPlayer player;
    int ends = 0;
    std::unique_ptr<Form1> form;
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
