// The program's entry point on Windows, where the clock is a screen saver
// (shipclock.scr): it picks the Win32 platform and hands the form to the
// runtime, as the system asks on the command line: one clock on every
// monitor ("/s", or no argument), the clock in the Display settings'
// preview window ("/p HWND"), or the settings dialog ("/c"). The bells and
// the picture follow the user's settings in the registry; the holiday
// caption adds the user's own dates.
#include <cstdio>
#include <memory>
#include <string>

#include "calendar/own_dates.h"
#include "programs/forms.h"
#include "programs/windows/settings_dialog.h"
#include "programs/windows/settings_store.h"
#include "runtime/saver_command_line.h"
#include "runtime/win32/app.h"
#include "runtime/win32/host_window.h"
#include "runtime/win32/monitors.h"
#include "runtime/win32/platform.h"
#include "runtime/win32/services.h"
#include "runtime/win32/sound.h"
#include "settings/stored_settings.h"
#include "shell/shell.h"

int main()
{
    const rt::SaverRequest request = rt::parseSaverCommandLine(rt::win32::arguments());
    if (request.action == rt::SaverRequest::Action::Invalid) {
        rt::win32::showMessage(request.error + ".\nThe screen saver takes /s, /p HWND or /c.", true);
        return 2;
    }
    rt::win32::startUp();
    // A screen saver has no console; a fault is said on standard error for
    // whoever runs it from one, and is otherwise let go.
    const auto warn = [](const std::string& text) { std::fprintf(stderr, "shipclock: %s\n", text.c_str()); };
    programs::windows::Win32SettingsStore registry;
    const settings::Settings settled =
        settings::settle(settings::read(registry, {settings::Part::Bells, settings::Part::Display}, warn), {});
    const settings::BellSettings& bellSettings = settled.bells;
    if (request.action == rt::SaverRequest::Action::Settings) {
        rt::win32::endProcess(programs::windows::runSettingsDialog(
            request.window,
            {settled, registry, programs::firstBell(rt::win32::programFolder()), calendar::kOwnDatesExample}));
    }

    rt::win32::Win32Platform platform(rt::win32::primaryDpi());
    rt::win32::Win32Clock clock;
    rt::win32::Win32Locale locale;
    const std::unique_ptr<rt::SoundPlayer> sound = rt::win32::makeSystemSoundPlayer(bellSettings.volume);
    rt::Services services{platform, clock, locale, *sound, rt::ScreenInfo{}, rt::win32::programFolder(),
                          [] { rt::win32::endProcess(0); }};
    std::unique_ptr<rt::win32::Win32HostWindow> host;
    if (request.action == rt::SaverRequest::Action::Preview) {
        host = rt::win32::Win32HostWindow::open(request.window);
        if (!host)
            rt::win32::endProcess(0);
    }
    rt::win32::Win32Monitors monitors;
    shell::Shell shell(monitors, host.get(), std::move(services), programs::clockForms(settled, programs::ownDatesBook(warn)));
    if (!shell.start())
        rt::win32::endProcess(0);
    rt::win32::runEventLoop();
}
