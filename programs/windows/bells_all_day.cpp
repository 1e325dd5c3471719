#include "programs/windows/bells_all_day.h"

#include "runtime/win32/win32.h"

#include <pbt.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bells/all_day_ringer.h"
#include "programs/windows/ringer.h"
#include "programs/windows/settings_dialog_ids.h"
#include "programs/windows/tray_icon.h"
#include "runtime/scheduler.h"
#include "runtime/win32/app.h"
#include "runtime/win32/system.h"
#include "settings/stored_settings.h"

namespace programs::windows {

namespace {

constexpr UINT kIconMessage = WM_APP + 1;

void warn(const std::string& text)
{
    std::fprintf(stderr, "shipclock: %s\n", text.c_str());
    std::fflush(stderr);
}

class Ringer {
public:
    Ringer(settings::Store& registry, HWND window)
        : registry_(registry),
          window_(window),
          taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
          icon_(window, kIconMessage),
          wakeUp_(system_.scheduler().makeWakeUp([this] { wakeUp_->start(int(ringer_->tick(system_.clock().now()))); }))
    {
        readSettings();
        wakeAtTheNextPoint();
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The bells' settings as the registry holds them now, with a player at
    // their volume.
    void readSettings()
    {
        bells_ = settings::settle(settings::read(registry_, {settings::Part::Bells}, warn), {}).bells;
        ringer_.reset();
        player_ = system_.makeSoundPlayer(bells_.volume);
        ringer_ = std::make_unique<bells::AllDayRinger>(*player_, bells_, system_.programFolder());
        icon_.show(bells_.enabled);
    }

    void wakeAtTheNextPoint() { wakeUp_->start(int(bells::AllDayRinger::untilNextWake(system_.clock().now()))); }

    void switchTheBells()
    {
        settings::Settings s = settings::settle(settings::read(registry_, {settings::Part::Bells}, warn), {});
        s.bells.enabled = !s.bells.enabled;
        if (std::string error; !settings::write(registry_, s, {settings::Part::Bells}, error))
            warn("the bells could not be switched: " + error);
        readSettings();
    }

    void openSettings()
    {
        const std::wstring program = rt::win32::widen(system_.programFile());
        std::wstring command = L"\"" + program + L"\" /c";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            warn("the settings could not be opened (error " + std::to_string(GetLastError()) + ")");
            return;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    // Needs none of the forms' platform: the ringer stays small.
    rt::win32::Win32System system_;
    settings::Store& registry_;
    HWND window_;
    UINT taskbarCreated_;
    settings::BellSettings bells_;
    TrayIcon icon_;
    std::unique_ptr<rt::SoundPlayer> player_;
    std::unique_ptr<bells::AllDayRinger> ringer_;
    std::unique_ptr<rt::WakeUp> wakeUp_;
};

LRESULT Ringer::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == taskbarCreated_) {
        icon_.show(bells_.enabled);
        return 0;
    }
    if (message == settingsChangedMessage()) {
        readSettings();
        return 0;
    }
    switch (message) {
    case kIconMessage:
        switch (LOWORD(lParam)) {
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
            switch (icon_.menu(bells_.enabled)) {
            case IDM_STRIKE:
                switchTheBells();
                break;
            case IDM_SETTINGS:
                openSettings();
                break;
            case IDM_QUIT:
                PostMessageW(window_, WM_CLOSE, 0, 0);
                break;
            }
        }
        return 0;
    case WM_TIMECHANGE:
        wakeAtTheNextPoint();
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
            wakeAtTheNextPoint();
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            icon_.remove();
        return 0;
    case WM_CLOSE:
        icon_.remove();
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto* ringer = reinterpret_cast<Ringer*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return ringer->handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void runBellsAllDay(settings::Store& registry)
{
    // Held until the process ends, however it ends.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kRingerMutex);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
        rt::win32::endProcess(0);

    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.lpfnWndProc = &windowProc;
    type.hInstance = rt::win32::instance();
    type.lpszClassName = kRingerWindowClass;
    RegisterClassExW(&type);
    // A top-level window, never shown: the taskbar's, the clock's and the
    // power's news are sent to top-level windows only.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kRingerWindowClass, L"shipclock", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, rt::win32::instance(), nullptr);
    if (!window) {
        warn("cannot make the window the bells' news come to (error " + std::to_string(GetLastError()) + ")");
        rt::win32::endProcess(1);
    }
    static Ringer ringer(registry, window);
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(&ringer));
    rt::win32::runEventLoop();
}

}  // namespace programs::windows
