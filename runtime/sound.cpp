#include "runtime/sound.h"

namespace rt {

// Gives each caller its own SilentPlayer, whose start does nothing.
std::unique_ptr<SoundPlayer> makeSystemSoundPlayer()
{
    return std::make_unique<SilentPlayer>();
}

}  // namespace rt
