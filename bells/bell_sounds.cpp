#include "bells/bell_sounds.h"

namespace bells {

namespace {

#ifdef _WIN32
const char* const kBellFiles[] = {"",
    "\\sound\\1.wav", "\\sound\\2.wav", "\\sound\\3.wav", "\\sound\\4.wav", "\\sound\\5.wav",
    "\\sound\\6.wav", "\\sound\\7.wav", "\\sound\\8.wav", "\\sound\\9.wav"};
#else
const char* const kBellFiles[] = {"",
    "/sound/1.wav", "/sound/2.wav", "/sound/3.wav", "/sound/4.wav", "/sound/5.wav",
    "/sound/6.wav", "/sound/7.wav", "/sound/8.wav", "/sound/9.wav"};
#endif

const char* const kBellNames[] = {"",
    "Ship's bells: one bell", "Ship's bells: two bells", "Ship's bells: three bells",
    "Ship's bells: four bells", "Ship's bells: five bells", "Ship's bells: six bells",
    "Ship's bells: seven bells", "Ship's bells: eight bells", "Ship's bells: noon"};

}  // namespace

std::string BellFile(int bell)
{
    return kBellFiles[bell];
}

std::string BellName(int bell)
{
    return kBellNames[bell];
}

}  // namespace bells
