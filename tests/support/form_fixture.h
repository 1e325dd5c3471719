// Builds the real Form1 offscreen on the Qt platform with a fake clock, a
// fixed locale, a recording sound player and a screen of any size.
#pragma once

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <memory>

#include "form/form1.h"
#include "runtime/null/services.h"
#include "runtime/qt/form_window.h"
#include "runtime/qt/platform.h"
#include "runtime/qt/services.h"
#include "runtime/services.h"
#include "support/form_records.h"

namespace testing_support {

// One QApplication for the whole test binary.
inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// The Qt platform, made once the application exists.
inline rt::qt::QtPlatform& platform()
{
    app();
    static rt::qt::QtPlatform* instance = new rt::qt::QtPlatform;
    return *instance;
}

// A form's window as the Qt platform made it.
inline rt::qt::QtFormWindow& view(rt::Form& form)
{
    return static_cast<rt::qt::QtFormWindow&>(form.window());
}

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

    rt::qt::QtFormWindow& view() { return testing_support::view(*form); }

    rt::null::ManualClock clock;
    rt::qt::QtLocale locale;
    RecordingPlayer player;
    int ends = 0;
    std::unique_ptr<Form1> form;
};

}  // namespace testing_support
