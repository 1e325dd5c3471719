/*
 * Puts the Qt parts behind the Platform interface and picks the kind of window, screen facts and
 * monitors by whether there is a Wayland connection. open() starts the application and hands it
 * over with that connection, while the public constructor passes null for both and so takes the X
 * or plain Qt side. loop() and end() share ended_ to settle the exit status.
 */
#include "runtime/qt/platform.h"

#include <QApplication>
#include <QGuiApplication>

#include "runtime/qt/app.h"
#include "runtime/qt/form_window.h"
#include "runtime/qt/host_window.h"
#include "runtime/qt/monitors.h"
#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"
#include "runtime/qt/wayland_display.h"
#include "runtime/qt/wayland_monitors.h"
#include "runtime/qt/wayland_window.h"

namespace rt::qt {

std::unique_ptr<QtPlatform> QtPlatform::open(int& argc, char** argv, bool needsX, DisplayChoice choice,
                                             std::string& error)
{
    std::unique_ptr<WaylandDisplay> wayland;
    std::unique_ptr<QApplication> app = startUp(argc, argv, needsX, choice, wayland, error);
    if (!app)
        return nullptr;
    return std::unique_ptr<QtPlatform>(new QtPlatform(std::move(app), std::move(wayland)));
}

QtPlatform::QtPlatform() : QtPlatform(nullptr, nullptr) {}

// Both ways of making a platform pass through here, so the font substitutes are in place before it
// makes a text box.
QtPlatform::QtPlatform(std::unique_ptr<QApplication> app, std::unique_ptr<WaylandDisplay> wayland)
    : app_(std::move(app)), wayland_(std::move(wayland))
{
    installFontSubstitutes();
}

QtPlatform::~QtPlatform() = default;

std::unique_ptr<FormWindow> QtPlatform::makeWindow(Form& form)
{
    if (wayland_)
        return std::make_unique<WaylandFormWindow>(form, *wayland_);
    return std::make_unique<QtFormWindow>(form);
}

Picture QtPlatform::loadPicture(const std::string& name)
{
    return QtPicture::load(name);
}

std::unique_ptr<TextBox> QtPlatform::makeTextBox(const LabelFont& font, Colour colour)
{
    return std::make_unique<QtTextBox>(font, colour);
}

// On Wayland the first output stands for the primary, and with no outputs the answer is a default
// ScreenInfo.
ScreenInfo QtPlatform::primaryScreen()
{
    if (wayland_) {
        const auto outputs = wayland_->outputs();
        return outputs.empty() ? ScreenInfo{} : screenInfoOf(*outputs.front());
    }
    return screenInfo(QGuiApplication::primaryScreen());
}

// Made at the first call and then kept, so callers share one object and the change callback set on
// it.
Monitors& QtPlatform::monitors()
{
    if (!monitors_ && wayland_)
        monitors_ = std::make_unique<WaylandMonitors>(*wayland_);
    else if (!monitors_)
        monitors_ = std::make_unique<QtMonitors>();
    return *monitors_;
}

std::unique_ptr<HostWindow> QtPlatform::openHostWindow(const HostRequest& request, std::string& error)
{
    return QtHostWindow::open(request, error);
}

void QtPlatform::loop()
{
    // An end() that came earlier skips exec() altogether, which would otherwise run with nobody
    // left to stop it.
    endProcess(ended_ ? *ended_ : QCoreApplication::exec());
}

// Serves both sides of loop()'s start: exit() stops a running loop with this status, and the
// stored copy is for a loop not yet begun.
void QtPlatform::end(int status)
{
    // Qt lets an exit asked before its loop runs go unheard.
    ended_ = status;
    QCoreApplication::exit(status);
}

}  // namespace rt::qt
