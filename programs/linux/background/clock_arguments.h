// The command line of the clock the waiting program shows: every setting
// given to the waiting program on its own command line, so that the clock
// shown behaves as one started by hand with them; the rest it reads from
// the settings file itself. Where the waiting program strikes the bells
// all day, the clock it shows keeps silent.
#pragma once

#include <string>
#include <vector>

#include "programs/linux/command_line.h"

namespace programs::background {

std::vector<std::string> clockArguments(const programs::desktop::CommandLine& commandLine, bool bellsAllDay);

}  // namespace programs::background
