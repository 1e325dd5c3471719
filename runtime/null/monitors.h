// The desktop's monitors in tests: those the test gives, changed when the
// test says. Until told, one primary monitor of the built-in screen.
#pragma once

#include <functional>
#include <vector>

#include "runtime/platform.h"

namespace rt::null {

class NullMonitors final : public Monitors {
public:
    NullMonitors();

    std::vector<Monitor> list() const override { return now_; }
    void onChanged(std::function<void()> changed) override { changed_ = std::move(changed); }

    // The monitors become these; whoever follows them is told.
    void change(std::vector<Monitor> monitors);

private:
    std::vector<Monitor> now_;
    std::function<void()> changed_;
};

}  // namespace rt::null
