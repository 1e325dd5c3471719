// The program's command line on Linux, read as the program reads it
// (programs::desktop::parseCommandLine): the input is the arguments after
// the program's name, each ended by a NUL byte. Refused, it says why in one
// line; taken, its settings are within their rows' ranges and a host's
// window it names is one the host reads or refuses in one line.
#include "fuzz/settings_checks.h"
#include "programs/linux/command_line.h"
#include "runtime/window_id.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments = fuzz::splitAtNul(fuzz::text(data, size));
    arguments.insert(arguments.begin(), "shipclock");
    programs::desktop::CommandLine request;
    std::string error;
    if (!programs::desktop::parseCommandLine(arguments, request, error)) {
        fuzz::requireOneLine(error);
        return 0;
    }
    fuzz::require(error.empty(), "a command line taken has no error", error);
    fuzz::requireInRange(settings::settle({}, request.settings));
    if (request.host.windowId)
        (void)rt::parseWindowId(*request.host.windowId);
    return 0;
}
