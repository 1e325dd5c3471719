// The entry point of shipclock-background, the program that waits in the
// background for the desktop to go idle (form/main_background.h). It takes
// the clock's command line, of which it heeds the bells' and the waiting
// options.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "form/main_background.h"
#include "runtime/qt/options.h"
#include "runtime/qt/termination.h"

int main(int argc, char** argv)
{
    rt::catchTermination();
    CommandLine commandLine;
    if (std::string error; !parseCommandLine(rt::programArguments(argc, argv), commandLine, error)) {
        std::fprintf(stderr, "shipclock: %s\n", error.c_str());
        return 2;
    }
    const int status = runBackground(argc, argv, commandLine);
    // The bells' player may hold a thread on a stalled sound server.
    std::fflush(nullptr);
    std::_Exit(status);
}
