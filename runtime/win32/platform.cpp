/*
 * Joins the platform interface to its Win32 parts, mostly by making an object or passing the call
 * on. It holds the dots per inch read at construction, which every text box is given, and one
 * monitor watcher.
 */
#include "runtime/win32/platform.h"

#include "runtime/win32/app.h"
#include "runtime/win32/form_window.h"
#include "runtime/win32/host_window.h"
#include "runtime/win32/monitors.h"
#include "runtime/win32/picture.h"
#include "runtime/win32/text_box.h"

namespace rt::win32 {

Win32Platform::Win32Platform() : dpi_(primaryDpi())
{
    startUp();
}

Win32Platform::~Win32Platform() = default;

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

ScreenInfo Win32Platform::primaryScreen()
{
    // front() needs a list that is never empty, which the free function ensures. The qualifier is
    // needed because the member monitors() hides it.
    return screenInfo(win32::monitors().front());
}

Monitors& Win32Platform::monitors()
{
    // Made at the first call; later calls share the one watcher and its hidden window.
    if (!monitors_)
        monitors_ = std::make_unique<Win32Monitors>();
    return *monitors_;
}

std::unique_ptr<HostWindow> Win32Platform::openHostWindow(const HostRequest& request, std::string& error)
{
    return Win32HostWindow::open(request, error);
}

void Win32Platform::loop()
{
    runEventLoop();
}

void Win32Platform::end(int status)
{
    endProcess(status);
}

}  // namespace rt::win32
