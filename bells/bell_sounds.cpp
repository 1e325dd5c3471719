#include "bells/bell_sounds.h"

#include "bells/strike_guard.h"

namespace bells {

namespace {

constexpr int kWatchSeconds = 4 * 3600;
constexpr int kNoonSecond = 12 * 3600;
constexpr int kBellsOfWatchEnd = 8;
constexpr int kNoonBell = 9;

// The file of each bell, appended to the program's folder as it is: no
// separator is added or removed.
#ifdef _WIN32
const char* const kBellFiles[] = {"",
    "\\sound\\1.wav", "\\sound\\2.wav", "\\sound\\3.wav", "\\sound\\4.wav", "\\sound\\5.wav",
    "\\sound\\6.wav", "\\sound\\7.wav", "\\sound\\8.wav", "\\sound\\9.wav"};
#else
const char* const kBellFiles[] = {"",
    "/sound/1.wav", "/sound/2.wav", "/sound/3.wav", "/sound/4.wav", "/sound/5.wav",
    "/sound/6.wav", "/sound/7.wav", "/sound/8.wav", "/sound/9.wav"};
#endif

// The bell of a half-hour point (seconds since midnight): the half hours
// gone in the watch, eight at the watch's end, and the noon bell at noon.
int Bell(int pointSecond)
{
    if (pointSecond == kNoonSecond)
        return kNoonBell;
    const int halfHours = pointSecond % kWatchSeconds / kPointSeconds;
    return halfHours == 0 ? kBellsOfWatchEnd : halfHours;
}

// What the desktop's volume mixer calls the sound while it plays.
const char* const kBellNames[] = {"",
    "Ship's bells: one bell", "Ship's bells: two bells", "Ship's bells: three bells",
    "Ship's bells: four bells", "Ship's bells: five bells", "Ship's bells: six bells",
    "Ship's bells: seven bells", "Ship's bells: eight bells", "Ship's bells: noon"};

}  // namespace

std::string BellFile(int pointSecond)
{
    return kBellFiles[Bell(pointSecond)];
}

std::string BellName(int pointSecond)
{
    return kBellNames[Bell(pointSecond)];
}

}  // namespace bells
