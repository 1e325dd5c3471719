// The program's arguments as text, as Qt reads them from the locale's
// encoding, for the command line's options (options.h).
#pragma once

#include <string>
#include <vector>

namespace programs::desktop {

std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace programs::desktop
