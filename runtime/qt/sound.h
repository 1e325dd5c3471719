// The system's sound player: plays WAV files through the desktop's sound
// server as event sounds of the clock, without ever blocking the caller.
#pragma once

#include <QString>

#include <memory>

#include "runtime/services.h"

namespace rt::qt {

// A player on a thread of its own: a request returns at once, a new request
// stops the sound still playing, and a file that cannot be played, or a
// sound server that is missing, stalled or restarted, costs the caller
// nothing. Every sound plays on a stream of its own at `volumePercent` of
// the server's full volume (0 plays nothing); the device's and the
// system's volume are left alone.
std::unique_ptr<SoundPlayer> makeSystemSoundPlayer(int volumePercent = 100);

// The sound server's decibels for a percentage of its full volume, on the
// server's own cubic scale: 50 % is about -18 dB.
double volumeDecibels(int volumePercent);

// Whether the file is a readable regular file holding 16-bit PCM WAV data,
// the one kind the sound library plays.
bool isPlayableWave(const QString& path);

}  // namespace rt::qt
