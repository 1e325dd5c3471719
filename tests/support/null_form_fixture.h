// Builds the real Form1 on the tests' own platform (runtime/null): no Qt, no
// fonts, no real time. The clock stands still until the test lets time pass
// (platform.advance), and the window records what the form showed it.
#pragma once

#include <functional>
#include <memory>

#include "form/form1.h"
#include "runtime/null/form_window.h"
#include "runtime/null/platform.h"
#include "runtime/null/services.h"
#include "runtime/services.h"
#include "support/form_records.h"

namespace testing_support {

struct NullFormHarness {
    explicit NullFormHarness(int pixelWidth = 1024, int pixelHeight = 768,
                             rt::DateTime now = rt::DateTime(rt::Date(2026, 12, 12), rt::Time(3, 0, 0)))
        : clock(now), platform(&clock)
    {
        rt::ScreenInfo screen;
        screen.pixelWidth = pixelWidth;
        screen.pixelHeight = pixelHeight;
        form = std::make_unique<Form1>(
            rt::Services{platform, clock, locale, player, screen, "/opt/shipclock", [this] { ++ends; },
                         [this] { return mayEnd ? mayEnd() : true; }});
    }

    rt::null::NullFormWindow& window() { return static_cast<rt::null::NullFormWindow&>(form->window()); }

    rt::null::ManualClock clock;
    rt::null::NullPlatform platform;
    rt::null::NullLocale locale;
    RecordingPlayer player;
    int ends = 0;
    // The program's word before an end; none: yes.
    std::function<bool()> mayEnd;
    std::unique_ptr<Form1> form;
};

}  // namespace testing_support
