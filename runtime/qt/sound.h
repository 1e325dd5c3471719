// The system's sound player: plays WAV files through the desktop's sound
// server without ever blocking the caller.
#pragma once

#include <QString>

#include <memory>

#include "runtime/services.h"

namespace rt {

// A player on a thread of its own: a request returns at once, a new request
// stops the sound still playing, and a file that cannot be played, or a
// sound server that is missing or stalled, costs the caller nothing.
std::unique_ptr<SoundPlayer> makeSystemSoundPlayer();

// Whether the file is a readable regular file holding 16-bit PCM WAV data,
// the one kind the sound library plays.
bool isPlayableWave(const QString& path);

}  // namespace rt
