// The forms runtime's platform on Win32: windows, the built-in pictures
// (the program file's resources, decoded by WIC), captions in GDI fonts and
// wake-ups by one Windows timer that all the forms' wake-ups share.
#pragma once

#include "runtime/platform.h"
#include "runtime/shared_wake_up.h"

namespace rt::win32 {

class Win32Platform final : public Platform {
public:
    // `dpi`: the logical dots per inch captions are laid out at.
    explicit Win32Platform(int dpi = 96);

    std::unique_ptr<FormWindow> makeWindow(Form& form) override;
    Picture loadPicture(const std::string& name) override;
    std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) override;
    std::unique_ptr<WakeUp> makeWakeUp(std::function<void()> woken) override;

private:
    int dpi_;
    SharedWakeUp wakeUp_;
};

}  // namespace rt::win32
