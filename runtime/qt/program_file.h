// Where the running program lives, resolved through symbolic links: the
// clock finds its sounds beside it, and the program that waits in the
// background finds the clock it shows there.
#pragma once

#include <string>

namespace rt::qt {

// The real file of the running executable.
std::string executableFile();
// Its folder.
std::string executableFolder();

}  // namespace rt::qt
