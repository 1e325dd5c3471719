// The program's entry point hands the form to the runtime, which owns the
// run from then on.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "form/form1.h"
#include "runtime/app.h"
#include "runtime/sound.h"

int main(int argc, char** argv)
{
    if (!rt::displayAvailable()) {
        std::fprintf(stderr, "shipclock: cannot open the X display%s%s; run it from a desktop session.\n",
                     std::getenv("DISPLAY") ? " " : " (DISPLAY is not set)",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }
    QApplication app(argc, argv);
    rt::SystemClock clock;
    rt::QtLocale locale;
    std::unique_ptr<rt::SoundPlayer> sound = rt::makeSystemSoundPlayer();
    rt::Services services{clock, locale, *sound, rt::primaryScreenInfo(), rt::executableFolder(),
                          [] { QCoreApplication::exit(0); }};
    Form1 form(std::move(services));
    return rt::runForm(app, form);
}
