// The forms runtime's platform on Qt: windows, the built-in pictures (Qt
// resources), captions in Qt's fonts, and the scheduler over one precise
// QTimer.
#pragma once

#include <cstdint>

#include "runtime/platform.h"
#include "runtime/scheduler.h"

namespace rt::qt {

class QtPlatform final : public Platform {
public:
    // Needs the application object; maps the classic Windows font names onto
    // Debian's faces.
    QtPlatform();

    std::unique_ptr<FormWindow> makeWindow(Form& form) override;
    Picture loadPicture(const std::string& name) override;
    std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) override;
    Scheduler& scheduler() override { return scheduler_; }

    // How often the shared timer has woken the program.
    int64_t wakeups() const { return scheduler_.wakeups(); }

private:
    Scheduler scheduler_;
};

}  // namespace rt::qt
