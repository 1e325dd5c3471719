#include "runtime/qt/platform.h"

#include "runtime/qt/app.h"
#include "runtime/qt/form_window.h"
#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"
#include "runtime/qt/wake_up.h"

namespace rt::qt {

QtPlatform::QtPlatform()
    : scheduler_([](std::function<void()> fire) { return std::make_unique<QtWakeUp>(std::move(fire)); })
{
    installFontSubstitutes();
}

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

}  // namespace rt::qt
