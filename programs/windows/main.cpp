// The program's entry point on Windows, where the clock is a screen saver
// (shipclock.scr): it picks the Win32 platform and hands the form to the
// runtime, as the system asks on the command line: one clock on every
// monitor ("/s", or no argument), the clock in the Display settings'
// preview window ("/p HWND"), or the settings dialog ("/c"); and, as the
// user's session starts it, the bells all day ("/bells"), without the
// forms. The bells and the picture follow the user's settings in the
// registry; the holiday caption adds the user's own dates. While the bells
// all day ring, the clock on screen keeps silent.
#include <cstdio>
#include <memory>
#include <string>

#include "calendar/own_dates.h"
#include "programs/forms.h"
#include "programs/windows/bells_all_day.h"
#include "programs/windows/saver_command_line.h"
#include "programs/windows/saver_sound.h"
#include "programs/windows/settings_dialog.h"
#include "programs/windows/settings_store.h"
#include "runtime/win32/app.h"
#include "runtime/win32/platform.h"
#include "settings/stored_settings.h"
#include "shell/shell.h"

using programs::windows::SaverRequest;

int main()
{
    const SaverRequest request = programs::windows::parseSaverCommandLine(rt::win32::arguments());
    if (request.action == SaverRequest::Action::Invalid) {
        rt::win32::showMessage(request.error + ".\nThe screen saver takes /s, /p HWND, /c or /bells.", true);
        return 2;
    }
    programs::windows::Win32SettingsStore registry;
    // The ringer needs none of the forms' platform: it stays small.
    if (request.action == SaverRequest::Action::Bells)
        programs::windows::runBellsAllDay(registry);
    rt::win32::Win32Platform platform;
    // A screen saver has no console; a fault is said on standard error for
    // whoever runs it from one, and is otherwise let go.
    const auto warn = [](const std::string& text) { std::fprintf(stderr, "shipclock: %s\n", text.c_str()); };
    const settings::Settings settled = settings::settle(
        settings::read(registry, {settings::Part::Bells, settings::Part::Display, settings::Part::Background}, warn),
        {});
    if (request.action == SaverRequest::Action::Settings) {
        platform.endNow(programs::windows::runSettingsDialog(
            request.window, {settled, registry, platform.userFiles(), programs::firstBell(platform.programFolder()),
                             [&platform](int volume) { return platform.makeSoundPlayer(volume); },
                             calendar::kOwnDatesExample}));
    }

    const std::unique_ptr<rt::SoundPlayer> sound =
        std::make_unique<programs::windows::SaverSoundPlayer>(platform.makeSoundPlayer(settled.bells.volume));
    std::unique_ptr<rt::HostWindow> host;
    if (request.action == SaverRequest::Action::Preview) {
        // A preview window gone before the clock could draw into it is no
        // fault to tell of.
        std::string gone;
        host = platform.openHostWindow(rt::HostRequest{.windowId = std::to_string(request.window)}, gone);
        if (!host)
            platform.endNow(0);
    }
    shell::Shell shell(platform.monitors(), host.get(), platform.services(*sound),
                       programs::clockForms(settled, programs::ownDatesBook(platform.userFiles(), warn)));
    // A start-up that ends the program ends it at once.
    shell.start();
    platform.run();
}
