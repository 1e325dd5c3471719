// The program's entry point picks the platform (Qt), hands the form to the
// runtime, which owns the run from then on. With --root or --window-id it
// runs as a module of a screen-saver host: the same clock, drawn into the
// host's window. This is the one file of the clock that knows the platform.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "form/form1.h"
#include "runtime/qt/app.h"
#include "runtime/qt/command_line.h"
#include "runtime/qt/display.h"
#include "runtime/qt/display_sound.h"
#include "runtime/qt/host_window.h"
#include "runtime/qt/platform.h"
#include "runtime/qt/services.h"
#include "runtime/qt/sound.h"
#include "runtime/qt/termination.h"

namespace {
void complain(const QString& text)
{
    std::fprintf(stderr, "shipclock: %s\n", qPrintable(text));
}
}  // namespace

int main(int argc, char** argv)
{
    rt::catchTermination();
    rt::HostRequest request;
    if (const auto error = rt::parseCommandLine(argc, argv, request)) {
        complain(*error);
        return 2;
    }
    if (!rt::displayAvailable()) {
        std::fprintf(stderr, "shipclock: cannot open the X display%s%s; run it from a desktop session.\n",
                     std::getenv("DISPLAY") ? " " : " (DISPLAY is not set)",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }
    rt::preparePlatform();
    QApplication app(argc, argv);

    std::unique_ptr<rt::HostWindow> host;
    rt::ScreenInfo screen = rt::primaryScreenInfo();
    if (request.hosted()) {
        QString error;
        host = rt::HostWindow::open(request, error);
        if (!host) {
            complain(error);
            return 1;
        }
        // The host's window is the whole screen as far as the clock knows:
        // a monitor, or the small preview of the host's settings.
        screen.pixelWidth = host->width();
        screen.pixelHeight = host->height();
    }

    rt::QtPlatform platform;
    rt::SystemClock clock;
    rt::QtLocale locale;
    // The host starts one copy per monitor; only one of them rings: the
    // first to start, or, once it has gone, the first to strike after it.
    std::unique_ptr<rt::SoundPlayer> sound;
    if (host) {
        rt::takeDisplaySound();
        sound = std::make_unique<rt::DisplaySoundPlayer>(rt::makeSystemSoundPlayer);
    } else {
        sound = rt::makeSystemSoundPlayer();
    }
    rt::Services services{platform, clock, locale, *sound, screen, rt::executableFolder(),
                          [] { QCoreApplication::exit(0); }};
    Form1 form(std::move(services));
    if (host) {
        form.hostIn(host->id());
        host->onGone([&form] { form.End(); });
    }
    rt::endOnTermination([&form] { form.End(); });
    const int status = rt::runForm(app, form);
    // Nothing outlives the form, so the process ends here rather than wait
    // for a stalled sound server to let go of the player's thread.
    std::fflush(nullptr);
    std::_Exit(status);
}
