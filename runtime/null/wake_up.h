// The system timer under the scheduler in tests: it sleeps on the test's
// monotonic clock and fires only when the test lets the time reach its
// deadline (NullPlatform::advance).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "runtime/system.h"

namespace rt::null {

class NullWakeUp final : public WakeUp {
public:
    // `nowMs`: the monotonic clock it sleeps on, the platform's.
    NullWakeUp(std::function<void()> woken, const int64_t& nowMs) : woken_(std::move(woken)), nowMs_(nowMs) {}

    void start(int ms) override { due_ = nowMs_ + (ms < 0 ? 0 : ms); }
    void stop() override { due_.reset(); }

    // The monotonic time it is set to fire at, if set.
    std::optional<int64_t> due() const { return due_; }
    // Single-shot, as the platforms' own.
    void fire();

private:
    std::function<void()> woken_;
    const int64_t& nowMs_;
    std::optional<int64_t> due_;
};

}  // namespace rt::null
