// The platform on Win32: windows, the built-in pictures (the program file's
// resources, decoded by WIC), captions in GDI fonts and the scheduler over
// one Windows timer; the local clock and the user's locale, PlaySoundW, the
// program's folder and the user's files; the desktop's monitors, the
// Display settings' preview window, and the thread's message loop.
#pragma once

#include <memory>
#include <string>

#include "runtime/platform.h"
#include "runtime/win32/services.h"
#include "runtime/win32/system.h"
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

    Clock& clock() override { return system_.clock(); }
    std::unique_ptr<SoundPlayer> makeSoundPlayer(int volumePercent) override
    {
        return system_.makeSoundPlayer(volumePercent);
    }
    Scheduler& scheduler() override { return system_.scheduler(); }
    std::string programFile() override { return system_.programFile(); }
    std::string programFolder() override { return system_.programFolder(); }

    Locale& locale() override { return locale_; }
    ScreenInfo primaryScreen() override;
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
    Win32System system_;
    Win32Locale locale_;
    Win32UserFiles files_;
    std::unique_ptr<Win32Monitors> monitors_;
};

}  // namespace rt::win32
