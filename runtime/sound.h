// The system's sound player: plays WAV files through the desktop's sound
// server without ever blocking the caller.
#pragma once

#include <memory>

#include "runtime/services.h"

namespace rt {

std::unique_ptr<SoundPlayer> makeSystemSoundPlayer();

}  // namespace rt
