// The screen saver's settings dialog ("/c"): the bells on or off, their
// quiet hours, their volume, the watch system and the New Year's sixteen
// bells, with a button that strikes a bell at the chosen volume, and the
// bells all day (the ringer, started with the session and now, or ended);
// which monitors show the clock, its brightness during the quiet hours and
// its drift; all kept in the registry when the user presses OK; and a
// button that opens the user's own dates file in its editor.
#pragma once

#include <cstdint>

#include "programs/settings_window.h"

namespace programs::windows {

// Shows the dialog, owned by `owner` (0: none), until the user closes it;
// OK keeps the bells' and the picture's settings in the input's store.
// Returns the program's exit status: 0 after OK or Cancel, 1 when the
// dialog could not be shown.
int runSettingsDialog(uint64_t owner, const programs::SettingsWindowInput& input);

}  // namespace programs::windows
