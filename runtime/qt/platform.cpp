#include "runtime/qt/platform.h"

#include <QApplication>
#include <QGuiApplication>

#include "runtime/qt/app.h"
#include "runtime/qt/form_window.h"
#include "runtime/qt/host_window.h"
#include "runtime/qt/monitors.h"
#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"

namespace rt::qt {

std::unique_ptr<QtPlatform> QtPlatform::open(int& argc, char** argv, bool needsX, std::string& error)
{
    std::unique_ptr<QApplication> app = startUp(argc, argv, needsX, error);
    if (!app)
        return nullptr;
    return std::unique_ptr<QtPlatform>(new QtPlatform(std::move(app)));
}

QtPlatform::QtPlatform() : QtPlatform(nullptr) {}

QtPlatform::QtPlatform(std::unique_ptr<QApplication> app) : app_(std::move(app))
{
    installFontSubstitutes();
}

QtPlatform::~QtPlatform() = default;

std::unique_ptr<FormWindow> QtPlatform::makeWindow(Form& form)
{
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

ScreenInfo QtPlatform::primaryScreen()
{
    return screenInfo(QGuiApplication::primaryScreen());
}

Monitors& QtPlatform::monitors()
{
    if (!monitors_)
        monitors_ = std::make_unique<QtMonitors>();
    return *monitors_;
}

std::unique_ptr<HostWindow> QtPlatform::openHostWindow(const HostRequest& request, std::string& error)
{
    return QtHostWindow::open(request, error);
}

void QtPlatform::loop()
{
    endProcess(ended_ ? *ended_ : QCoreApplication::exec());
}

void QtPlatform::end(int status)
{
    // Qt lets an exit asked before its loop runs go unheard.
    ended_ = status;
    QCoreApplication::exit(status);
}

}  // namespace rt::qt
