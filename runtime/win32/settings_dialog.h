// The screen saver's settings dialog ("/c"): the bells on or off, their
// quiet hours, their volume, the watch system and the New Year's sixteen
// bells, with a button that strikes a bell at the chosen volume; which
// monitors show the clock, its brightness during the quiet hours and its
// drift; all kept in the registry when the user presses OK; and a button
// that opens the user's own dates file in its editor.
#pragma once

#include <cstdint>

#include "settings/bell_settings.h"
#include "settings/display_settings.h"

namespace rt::win32 {

// Shows the dialog, owned by `owner` (0: none), until the user closes it.
// A missing dates file is made with `datesExample` in it before it opens.
// Returns the program's exit status.
int runSettingsDialog(uint64_t owner, const bells::BellSettings& settings,
                      const display::DisplaySettings& displaySettings, const char* datesExample);

}  // namespace rt::win32
