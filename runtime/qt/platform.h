// The forms runtime's platform on Qt: windows, the built-in pictures (Qt
// resources), captions in Qt's fonts, and wake-ups by one precise QTimer
// that all the forms' wake-ups share.
#pragma once

#include <cstdint>

#include "runtime/platform.h"
#include "runtime/shared_wake_up.h"

namespace rt {

class QtPlatform final : public Platform {
public:
    // Needs the application object; maps the classic Windows font names onto
    // Debian's faces.
    QtPlatform();

    std::unique_ptr<FormWindow> makeWindow(Form& form) override;
    Picture loadPicture(const std::string& name) override;
    std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) override;
    std::unique_ptr<WakeUp> makeWakeUp(std::function<void()> woken) override;

    // How often the shared timer has woken the program.
    int64_t wakeups() const { return wakeUp_.wakeups(); }

private:
    SharedWakeUp wakeUp_;
};

}  // namespace rt
