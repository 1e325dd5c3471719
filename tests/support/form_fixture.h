// Builds the real Form1 offscreen with a fake clock, a fixed locale, a
// recording sound player and a screen of any size.
#pragma once

#include <QApplication>
#include <QLocale>

#include <memory>
#include <string>
#include <vector>

#include "form/form1.h"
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

class RecordingPlayer final : public rt::SoundPlayer {
public:
    void play(const QString& path, const QString& name) override
    {
        played.push_back(path);
        names.push_back(name);
    }
    std::vector<QString> played;
    std::vector<QString> names;
};

struct FormHarness {
    explicit FormHarness(int pixelWidth = 1024, int pixelHeight = 768,
                         QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(3, 0, 0)),
                         QLocale locale = QLocale(QLocale::Russian, QLocale::Russia),
                         double twipsPerPixel = 15.0)
        : clock(now), locale(locale)
    {
        app();
        rt::ScreenInfo screen;
        screen.pixelWidth = pixelWidth;
        screen.pixelHeight = pixelHeight;
        screen.twipsPerPixel = twipsPerPixel;
        form = std::make_unique<Form1>(
            rt::Services{clock, this->locale, player, screen, QStringLiteral("/opt/shipclock"), [this] { ++ends; }});
    }

    rt::ManualClock clock;
    rt::QtLocale locale;
    RecordingPlayer player;
    int ends = 0;
    std::unique_ptr<Form1> form;
};

}  // namespace testing_support
