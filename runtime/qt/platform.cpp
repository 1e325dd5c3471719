#include "runtime/qt/platform.h"

#include "runtime/qt/app.h"
#include "runtime/qt/form_view.h"
#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"
#include "runtime/tick_aligner.h"

namespace rt {

// Deadlines a few milliseconds apart share a wake-up: fewer than the slack
// the timers leave after a second begins, so that a form woken that much
// early still finds its second begun.
QtPlatform::QtPlatform() : wakeUp_(TickAligner::kSlackMs - 1)
{
    installFontSubstitutes();
}

std::unique_ptr<FormWindow> QtPlatform::makeWindow(Form& form)
{
    return std::make_unique<FormView>(form);
}

Picture QtPlatform::loadPicture(const std::string& name)
{
    return QtPicture::load(name);
}

std::unique_ptr<TextBox> QtPlatform::makeTextBox(const LabelFont& font, Colour colour)
{
    return std::make_unique<QtTextBox>(font, colour);
}

std::unique_ptr<WakeUp> QtPlatform::makeWakeUp(std::function<void()> woken)
{
    return wakeUp_.make(std::move(woken));
}

}  // namespace rt
