// The monitors of a Wayland compositor as the clock's own connection sees
// them: one for each output, in the compositor's layout and logical pixels,
// with the output's scale for the pictures; followed as outputs come, go
// and change. Wayland names no primary output: the first is taken for it.
#pragma once

#include <functional>
#include <vector>

#include "runtime/platform.h"

namespace rt::qt {

class WaylandDisplay;
struct WaylandOutput;

// What a form laid out on the output is told of its screen: logical pixels
// at 96 dots per inch, as on X, and the scale for choosing pictures.
ScreenInfo screenInfoOf(const WaylandOutput& output);

class WaylandMonitors final : public Monitors {
public:
    explicit WaylandMonitors(WaylandDisplay& display);
    std::vector<Monitor> list() const override;
    void onChanged(std::function<void()> changed) override;

private:
    WaylandDisplay& display_;
};

}  // namespace rt::qt
