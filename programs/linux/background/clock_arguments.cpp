/*
 * Copies the settings arguments and, where the waiting program strikes the bells, adds --no-bells
 * unless they hold it already.
 */
#include "programs/linux/background/clock_arguments.h"

#include <algorithm>

namespace programs::background {

std::vector<std::string> clockArguments(const programs::desktop::CommandLine& commandLine, bool bellsAllDay)
{
    std::vector<std::string> args = commandLine.settingsArguments;
    const std::string silent = "--no-bells";
    if (bellsAllDay && std::find(args.begin(), args.end(), silent) == args.end())
        args.push_back(silent);
    return args;
}

}  // namespace programs::background
