// The bells on Windows: PlaySoundW plays a WAV file asynchronously, a new
// request stopping the sound still playing; a missing file is ignored.
#pragma once

#include <memory>

#include "runtime/services.h"

namespace rt::win32 {

// At `volumePercent` of full volume (0 plays nothing), set as the
// program's own volume in the system's mixer.
std::unique_ptr<SoundPlayer> makeSystemSoundPlayer(int volumePercent = 100);

}  // namespace rt::win32
