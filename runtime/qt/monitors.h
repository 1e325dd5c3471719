// The monitors a desktop has, each with the part of the desktop it shows.
#pragma once

#include <QRect>

#include <vector>

class QScreen;

namespace rt {

struct Monitor {
    QScreen* screen = nullptr;  // Qt's screen the monitor belongs to
    QRect geometry;             // desktop pixels
    bool operator==(const Monitor&) const = default;
};

// Qt's screens. An X server that joins several heads into one screen with
// Xinerama alone, without telling RandR of them, shows Qt a single screen
// over them all; there the heads themselves are the monitors.
std::vector<Monitor> monitors();

// Which of them is the primary monitor: the one that is Qt's primary
// screen, else the first on it; -1 when none is.
int primaryMonitor(const std::vector<Monitor>& monitors);

}  // namespace rt
