// The screen saver's settings dialog ("/c"): the bells on or off, their
// quiet hours, their volume, the watch system and the New Year's sixteen
// bells, with a button that strikes a bell at the chosen volume; which
// monitors show the clock, its brightness during the quiet hours and its
// drift; all kept in the registry when the user presses OK; and a button
// that opens the user's own dates file in its editor.
#pragma once

#include <cstdint>
#include <string>

#include "settings/schema.h"
#include "settings/store.h"

namespace programs::windows {

// The bell the dialog strikes on request: its sound file and what the
// volume mixer calls it.
struct BellToTry {
    std::string file;
    std::string name;
};

// Shows the dialog, owned by `owner` (0: none), until the user closes it;
// OK keeps the bells' and the picture's settings in `store`. A missing
// dates file is made with `datesExample` in it before it opens. Returns the
// program's exit status.
int runSettingsDialog(uint64_t owner, settings::Store& store, const settings::Settings& settings,
                      const BellToTry& bell, const char* datesExample);

}  // namespace programs::windows
