// The platform for tests: windows that record what they are shown
// (NullFormWindow), captions measured by a fixed rule, pictures of a size
// the test gives, and the scheduler over a wake-up that fires only when the
// test lets time pass; a clock that moves with that time, fixed Russian
// texts, silence, files in memory and the monitors the test gives. Nothing
// waits in real time, nothing depends on the machine's fonts, and the same
// steps give the same result every run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "runtime/null/monitors.h"
#include "runtime/null/services.h"
#include "runtime/null/user_files.h"
#include "runtime/null/wake_up.h"
#include "runtime/platform.h"
#include "runtime/scheduler.h"

namespace rt::null {

class NullPlatform final : public Platform {
public:
    // Pictures the test has not sized are this size.
    static constexpr Size kPictureSize{32, 32};

    // `clock`, when given, is the platform's clock, else one of its own: it
    // moves on with the time the test lets pass, as the system's clock does
    // with the event loop's.
    explicit NullPlatform(ManualClock* clock = nullptr);

    std::unique_ptr<FormWindow> makeWindow(Form& form) override;
    Picture loadPicture(const std::string& name) override;
    std::unique_ptr<TextBox> makeTextBox(const LabelFont& font, Colour colour) override;
    Scheduler& scheduler() override { return scheduler_; }

    ManualClock& clock() override { return *clock_; }
    Locale& locale() override { return locale_; }
    std::unique_ptr<SoundPlayer> makeSoundPlayer(int) override { return std::make_unique<SilentPlayer>(); }
    ScreenInfo primaryScreen() override { return ScreenInfo{}; }
    std::string programFile() override { return {}; }
    std::string programFolder() override { return {}; }
    NullUserFiles& userFiles() override { return files_; }

    NullMonitors& monitors() override { return monitors_; }
    // None: a test hands the shell a host's window of its own.
    std::unique_ptr<HostWindow> openHostWindow(const HostRequest& request, std::string& error) override;

    void end(int status) override { ended_ = status; }
    // The status end() gave, if it was called.
    std::optional<int> ended() const { return ended_; }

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

protected:
    // Lets the time pass, a second at a time, until end() is called, then
    // ends the process with the status it gave.
    [[noreturn]] void loop() override;

private:
    void moveTo(int64_t ms);

    ManualClock ownClock_;
    ManualClock* clock_;
    NullLocale locale_;
    NullUserFiles files_;
    NullMonitors monitors_;
    std::optional<int> ended_;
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
