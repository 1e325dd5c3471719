/*
 * Runs the tests' platform on simulated time: advance() steps nowMs_ from one wake-up deadline to
 * the next, while moveTo() shifts the clock by the same amount. loop() repeats advance() until
 * end() has given a status.
 */
#include "runtime/null/platform.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "runtime/null/form_window.h"
#include "runtime/null/picture.h"
#include "runtime/null/text_box.h"

namespace rt::null {

NullPlatform::NullPlatform(ManualClock* clock)
    : clock_(clock ? clock : &ownClock_),
      scheduler_(
          [this](std::function<void()> fire) {
              // The scheduler owns the wake-up and wakeUp_ only borrows it; nowMs_ goes in by
              // reference, so start() counts from the current time.
              auto wakeUp = std::make_unique<NullWakeUp>(std::move(fire), nowMs_);
              wakeUp_ = wakeUp.get();
              return wakeUp;
          },
          [this] { return nowMs_; })
{
}

std::unique_ptr<FormWindow> NullPlatform::makeWindow(Form& form)
{
    return std::make_unique<NullFormWindow>(form);
}

Picture NullPlatform::loadPicture(const std::string& name)
{
    const auto sized = pictureSizes_.find(name);
    return Picture(std::make_shared<NullPicture>(name, sized == pictureSizes_.end() ? kPictureSize : sized->second));
}

std::unique_ptr<TextBox> NullPlatform::makeTextBox(const LabelFont& font, Colour colour)
{
    return std::make_unique<NullTextBox>(font, colour);
}

std::unique_ptr<HostWindow> NullPlatform::openHostWindow(const HostRequest&, std::string& error)
{
    error = "the tests' platform has no screen-saver host";
    return nullptr;
}

void NullPlatform::loop()
{
    while (!ended_) {
        // Nothing would wake the program again: a real one would sleep for
        // good, which no test can wait for.
        if (!wakeUp_->due())
            std::abort();
        // A status given during this step takes effect only once the whole second has passed.
        advance(1000);
    }
    std::exit(*ended_);
}

void NullPlatform::moveTo(int64_t ms)
{
    clock_->advanceMs(ms - nowMs_);
    nowMs_ = ms;
}

void NullPlatform::advance(int64_t ms)
{
    const int64_t until = nowMs_ + std::max<int64_t>(ms, 0);
    // Read again each round, since firing may set a new deadline within the same span.
    while (const std::optional<int64_t> due = wakeUp_->due()) {
        // Each deadline draws its lateness once, however many calls it waits.
        if (!late_ || late_->due != *due)
            late_ = Late{*due, lateness_ ? std::max<int64_t>(lateness_(), 0) : 0};
        // A deadline of 100 late by 30 fires at 130: advance(120) from 0 stops at 120 and keeps
        // late_, so the next call still aims at 130.
        const int64_t at = std::max(nowMs_, *due + late_->ms);
        if (at > until)
            break;
        moveTo(at);
        // Cleared before firing, so that a wake-up set again for the same deadline draws its own
        // lateness.
        late_.reset();
        wakeUp_->fire();
    }
    moveTo(until);
}

}  // namespace rt::null
