// The entry point of shipclock-background, the program that waits in the
// background for the desktop to go idle (form/main_background.h). It takes
// the clock's command line, of which it heeds the bells' and the waiting
// options.
#include <cstdio>
#include <cstdlib>

#include "form/main_background.h"
#include "runtime/qt/termination.h"

int main(int argc, char** argv)
{
    rt::catchTermination();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine commandLine;
    if (QString error; !parseCommandLine(arguments, commandLine, error)) {
        std::fprintf(stderr, "shipclock: %s\n", qPrintable(error));
        return 2;
    }
    const int status = runBackground(argc, argv, commandLine);
    // The bells' player may hold a thread on a stalled sound server.
    std::fflush(nullptr);
    std::_Exit(status);
}
