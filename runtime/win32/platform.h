// The forms runtime's platform on Win32: windows, the built-in pictures
// (the program file's resources, decoded by WIC), captions in GDI fonts and
// the scheduler over one Windows timer.
#pragma once

#include "runtime/platform.h"
#include "runtime/scheduler.h"

namespace rt::win32 {

class Win32Platform final : public Platform {
public:
    // `dpi`: the logical dots per inch captions are laid out at.
    explicit Win32Platform(int dpi = 96);

    std::unique_ptr<FormWindow> makeWindow(Form& form) override;
    Picture loadPicture(const std::string& name) override;
    std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) override;
    Scheduler& scheduler() override { return scheduler_; }

private:
    int dpi_;
    Scheduler scheduler_;
};

}  // namespace rt::win32
