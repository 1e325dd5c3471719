// The sounds of the bells, 1 to 9: one to eight strikes by the half hours
// gone in the watch, and the noon bell (bells/schedule.h says which one a
// point strikes).
#pragma once

#include <string>

namespace bells {

// The bell's sound file, to be appended to the program's folder as it is:
// no separator is added or removed.
std::string BellFile(int bell);

// What the desktop's volume mixer calls the bell's sound while it plays.
std::string BellName(int bell);

}  // namespace bells
