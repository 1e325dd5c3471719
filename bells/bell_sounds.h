// Which sound a half-hour point strikes: the bell of the four-hour watch,
// one to eight strikes by the half hour gone, and the noon bell at 12:00.
#pragma once

#include <string>

namespace bells {

// The point's sound file, to be appended to the program's folder as it is:
// no separator is added or removed.
std::string BellFile(int pointSecond);

// What the desktop's volume mixer calls the point's sound while it plays.
std::string BellName(int pointSecond);

}  // namespace bells
