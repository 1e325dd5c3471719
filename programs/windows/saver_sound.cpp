#include "programs/windows/saver_sound.h"

#include "programs/windows/ringer.h"

namespace programs::windows {

void SaverSoundPlayer::start(const std::string& path, const std::string& name, int times)
{
    if (!ringerRuns())
        player_->play(path, name, times);
}

}  // namespace programs::windows
