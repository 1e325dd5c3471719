// The screen saver's settings dialog ("/c"): the bells on or off, their
// quiet hours and their volume, kept in the registry when the user presses
// OK, with a button that strikes a bell at the chosen volume.
#pragma once

#include <cstdint>

#include "settings/bell_settings.h"

namespace rt::win32 {

// Shows the dialog, owned by `owner` (0: none), until the user closes it.
// Returns the program's exit status.
int runSettingsDialog(uint64_t owner, const bells::BellSettings& settings);

}  // namespace rt::win32
