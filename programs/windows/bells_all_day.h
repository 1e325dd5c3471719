// The bells all day on Windows: "shipclock.exe /bells", started with the
// user's session, strikes every half-hour point under the bells' settings
// in the registry, whether the screen saver shows or not (the screen saver
// keeps silent while it runs). It has no window to see, only its icon in the
// notification area, and wakes only for the points: a second before each
// and on it. A clock set anew or a machine woken from sleep has the next
// point found again from the clock; a point missed meanwhile is not struck
// late. One runs per session: a second one ends at once, saying nothing.
#pragma once

#include "settings/store.h"

namespace programs::windows {

// Runs until the user quits from the icon's menu, the settings dialog or
// the uninstaller ends it, or the session ends; does not return.
[[noreturn]] void runBellsAllDay(settings::Store& registry);

}  // namespace programs::windows
