#include "runtime/win32/platform.h"

#include "runtime/win32/form_window.h"
#include "runtime/win32/picture.h"
#include "runtime/win32/text_box.h"
#include "runtime/win32/wake_up.h"

namespace rt::win32 {

Win32Platform::Win32Platform(int dpi)
    : dpi_(dpi),
      scheduler_([](std::function<void()> fire) { return std::make_unique<Win32WakeUp>(std::move(fire)); })
{
}

std::unique_ptr<FormWindow> Win32Platform::makeWindow(Form& form)
{
    return std::make_unique<Win32FormWindow>(form);
}

Picture Win32Platform::loadPicture(const std::string& name)
{
    return Win32Picture::load(name);
}

std::unique_ptr<TextBox> Win32Platform::makeTextBox(const LabelFont& font, Colour colour)
{
    return std::make_unique<Win32TextBox>(font, colour, dpi_);
}

}  // namespace rt::win32
