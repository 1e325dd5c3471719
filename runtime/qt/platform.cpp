#include "runtime/qt/platform.h"

#include <QTimer>

#include "runtime/qt/app.h"
#include "runtime/qt/form_view.h"
#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"

namespace rt {

namespace {
class QtWakeUp final : public WakeUp {
public:
    explicit QtWakeUp(std::function<void()> woken)
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(woken));
    }
    void start(int ms) override { timer_.start(ms); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};
}  // namespace

QtPlatform::QtPlatform()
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
    return std::make_unique<QtWakeUp>(std::move(woken));
}

}  // namespace rt
