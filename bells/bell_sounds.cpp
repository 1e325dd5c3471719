#include "bells/bell_sounds.h"

#include <filesystem>

namespace bells {

namespace {

// The folder beside the program that holds the sounds, 1.wav to 9.wav.
const char* const kSoundFolder = "sound";

const char* const kBellNames[] = {"",
    "Ship's bells: one bell", "Ship's bells: two bells", "Ship's bells: three bells",
    "Ship's bells: four bells", "Ship's bells: five bells", "Ship's bells: six bells",
    "Ship's bells: seven bells", "Ship's bells: eight bells", "Ship's bells: noon"};

}  // namespace

std::string BellFile(int bell)
{
    // The platform's own separator, before the folder as between it and
    // the file: the result is appended to the program's folder.
    const std::filesystem::path file = std::filesystem::path(kSoundFolder) / (std::to_string(bell) + ".wav");
    return char(std::filesystem::path::preferred_separator) + file.string();
}

std::string BellName(int bell)
{
    return kBellNames[bell];
}

}  // namespace bells
