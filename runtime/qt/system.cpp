/*
 * Hands the scheduler its means of making timers, and passes requests for a sound player and the
 * program's paths on to free functions.
 */
#include "runtime/qt/system.h"

#include "runtime/qt/program_file.h"
#include "runtime/qt/sound.h"
#include "runtime/qt/wake_up.h"

namespace rt::qt {

QtSystem::QtSystem()
    : scheduler_([](std::function<void()> fire) { return std::make_unique<QtWakeUp>(std::move(fire)); })
{
}

std::unique_ptr<SoundPlayer> QtSystem::makeSoundPlayer(int volumePercent)
{
    return makeSystemSoundPlayer(volumePercent);
}

std::string QtSystem::programFile()
{
    return executableFile();
}

std::string QtSystem::programFolder()
{
    return executableFolder();
}

}  // namespace rt::qt
