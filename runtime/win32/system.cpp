/*
 * Sets up the scheduler with a factory that makes a Win32WakeUp around each callback, and passes
 * sound requests to makeSystemSoundPlayer.
 */
#include "runtime/win32/system.h"

#include "runtime/win32/sound.h"
#include "runtime/win32/wake_up.h"

namespace rt::win32 {

Win32System::Win32System()
    : scheduler_([](std::function<void()> fire) { return std::make_unique<Win32WakeUp>(std::move(fire)); })
{
}

std::unique_ptr<SoundPlayer> Win32System::makeSoundPlayer(int volumePercent)
{
    return makeSystemSoundPlayer(volumePercent);
}

}  // namespace rt::win32
