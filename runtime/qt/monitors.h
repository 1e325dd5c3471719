// The monitors a desktop has, each with the part of the desktop it shows,
// followed as Qt tells of screens added, removed, moved or resized, and of
// the primary screen changing.
#pragma once

#include <QObject>

#include <functional>
#include <vector>

#include "runtime/platform.h"

namespace rt::qt {

class QtMonitors final : public QObject, public Monitors {
public:
    QtMonitors();

    // Qt's screens, each monitor's handle its QScreen. An X server that
    // joins several heads into one screen with Xinerama alone, without
    // telling RandR of them, shows Qt a single screen over them all; there
    // the heads themselves are the monitors. The primary is the monitor
    // that is Qt's primary screen, else the first on it.
    std::vector<Monitor> list() const override;
    void onChanged(std::function<void()> changed) override { changed_ = std::move(changed); }

private:
    void tell();
    std::function<void()> changed_;
};

}  // namespace rt::qt
