// The command line of a Windows screen saver, as the system starts one:
// "/s" to run full screen (also when started with no argument at all),
// "/p HWND" to draw into the Display settings' preview window, "/c" or
// "/c:HWND" for the settings dialog owned by that window; and the program's
// own "/bells", the bells all day without a window, as the session starts
// it. Letters in any case, after "/" or "-"; a window as a decimal number,
// after a space or a colon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace programs::windows {

struct SaverRequest {
    enum class Action { FullScreen, Preview, Settings, Bells, Invalid };
    Action action = Action::FullScreen;
    uint64_t window = 0;  // the preview's host, or the dialog's owner (0: none)
    std::string error;    // for Invalid: what was wrong, naming the argument
};

// The arguments after the program's name.
SaverRequest parseSaverCommandLine(const std::vector<std::string>& arguments);

}  // namespace programs::windows
