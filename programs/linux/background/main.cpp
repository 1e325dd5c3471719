// The entry point of shipclock-background, the program that waits in the
// background for the desktop to go idle (background.h). It takes
// the clock's command line, of which it heeds the bells' and the waiting
// options, and hands every setting given there on to the clock it shows.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "programs/linux/background/background.h"
#include "programs/linux/program_arguments.h"
#include "programs/linux/termination.h"

int main(int argc, char** argv)
{
    programs::desktop::catchTermination();
    programs::desktop::CommandLine commandLine;
    if (std::string error; !programs::desktop::parseCommandLine(programs::desktop::programArguments(argc, argv), commandLine, error)) {
        std::fprintf(stderr, "shipclock: %s\n", error.c_str());
        return 2;
    }
    const int status = programs::background::runBackground(argc, argv, commandLine);
    // The bells' player may hold a thread on a stalled sound server.
    std::fflush(nullptr);
    std::_Exit(status);
}
