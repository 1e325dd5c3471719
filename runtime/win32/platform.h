// The platform on Win32: windows, the built-in pictures (the program file's
// resources, decoded by WIC), captions in GDI fonts and the scheduler over
// one Windows timer; the local clock and the user's locale, PlaySoundW, the
// program's folder and the user's files; the desktop's monitors, the
// Display settings' preview window, and the thread's message loop.
#pragma once

#include <memory>
#include <string>

#include "runtime/platform.h"
#include "runtime/scheduler.h"
#include "runtime/win32/services.h"
#include "runtime/win32/user_files.h"

namespace rt::win32 {

class Win32Monitors;

class Win32Platform final : public Platform {
public:
    // Readies the process's main thread (COM, for the imaging component);
    // captions are laid out at the primary monitor's dots per inch.
    Win32Platform();
    ~Win32Platform() override;

    std::unique_ptr<FormWindow> makeWindow(Form& form) override;
    Picture loadPicture(const std::string& name) override;
    std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) override;
    Scheduler& scheduler() override { return scheduler_; }

    Clock& clock() override { return clock_; }
    Locale& locale() override { return locale_; }
    // Set as the program's own volume in the system's mixer.
    std::unique_ptr<SoundPlayer> makeSoundPlayer(int volumePercent) override;
    ScreenInfo primaryScreen() override;
    std::string programFolder() override { return win32::programFolder(); }
    UserFiles& userFiles() override { return files_; }

    Monitors& monitors() override;
    // The window the system names with "/p HWND", as the request's window
    // id in decimal.
    std::unique_ptr<HostWindow> openHostWindow(const HostRequest& request, std::string& error) override;

    // At once, whether the loop runs or not.
    void end(int status) override;

protected:
    [[noreturn]] void loop() override;

private:
    int dpi_;
    Scheduler scheduler_;
    Win32Clock clock_;
    Win32Locale locale_;
    Win32UserFiles files_;
    std::unique_ptr<Win32Monitors> monitors_;
};

}  // namespace rt::win32
