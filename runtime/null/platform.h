// The forms runtime's platform for tests: windows that record what they are
// shown (NullFormWindow), captions measured by a fixed rule, pictures of a
// size the test gives, and the scheduler over a wake-up that fires only when
// the test lets time pass. Nothing waits in real time, nothing depends on
// the machine's fonts, and the same steps give the same result every run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "runtime/null/services.h"
#include "runtime/null/wake_up.h"
#include "runtime/platform.h"
#include "runtime/scheduler.h"

namespace rt::null {

class NullPlatform final : public Platform {
public:
    // Pictures the test has not sized are this size.
    static constexpr Size kPictureSize{32, 32};

    // `clock`, when given, is the forms' clock: it moves on with the time
    // the test lets pass, as the system's clock does with the event loop's.
    explicit NullPlatform(ManualClock* clock = nullptr);

    std::unique_ptr<FormWindow> makeWindow(Form& form) override;
    Picture loadPicture(const std::string& name) override;
    std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) override;
    Scheduler& scheduler() override { return scheduler_; }

    // Lets `ms` milliseconds pass as the event loop would sleep them: the
    // scheduler's wake-up fires each time the time reaches its deadline,
    // late by what `lateness` says for that wake-up.
    void advance(int64_t ms);
    // How late each wake-up comes, in milliseconds (none unless told).
    void setLateness(std::function<int64_t()> lateness) { lateness_ = std::move(lateness); }
    int64_t monotonicMs() const { return nowMs_; }
    // How often the scheduler's wake-up has fired.
    int64_t wakeups() const { return scheduler_.wakeups(); }

    void setPictureSize(const std::string& name, Size size) { pictureSizes_[name] = size; }

private:
    void moveTo(int64_t ms);

    ManualClock* clock_;
    int64_t nowMs_ = 0;
    std::function<int64_t()> lateness_;
    struct Late {
        int64_t due, ms;
    };
    std::optional<Late> late_;
    std::map<std::string, Size> pictureSizes_;
    NullWakeUp* wakeUp_ = nullptr;  // the scheduler's, made by it
    Scheduler scheduler_;
};

}  // namespace rt::null
