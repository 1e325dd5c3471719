// The Windows screen saver's command line as the system gives it (/s, /p
// HWND, /c:HWND), and the program's own /bells: the input is the arguments,
// each ended by a NUL byte. A request is either good (a preview always with
// its window) or refused with one line that names what was wrong; a good
// one written as the system writes it reads back the same.
#include "fuzz/checks.h"
#include "programs/windows/saver_command_line.h"

using programs::windows::parseSaverCommandLine;
using programs::windows::SaverRequest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> arguments = fuzz::splitAtNul(fuzz::text(data, size));
    const SaverRequest r = parseSaverCommandLine(arguments);
    if (r.action == SaverRequest::Action::Invalid) {
        fuzz::requireOneLine(r.error);
        return 0;
    }
    fuzz::require(r.error.empty(), "a good request has no error");
    std::vector<std::string> written;
    switch (r.action) {
    case SaverRequest::Action::FullScreen:
        written = {"/s"};
        break;
    case SaverRequest::Action::Preview:
        fuzz::require(r.window != 0, "a preview has its window");
        written = {"/p", std::to_string(r.window)};
        break;
    case SaverRequest::Action::Settings:
        written = {r.window ? "/c:" + std::to_string(r.window) : "/c"};
        break;
    case SaverRequest::Action::Bells:
        written = {"/bells"};
        break;
    case SaverRequest::Action::Invalid:
        break;
    }
    const SaverRequest again = parseSaverCommandLine(written);
    fuzz::require(again.action == r.action && again.window == r.window, "a request written back reads the same");
    return 0;
}
