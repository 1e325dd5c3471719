#include "programs/settings_window.h"

#include "bells/bell_sounds.h"

namespace programs {

BellToTry firstBell(const std::string& programFolder)
{
    return {programFolder + bells::BellFile(1), bells::BellName(1)};
}

void BellStriker::strike(int volumePercent)
{
    if (!player_ || volumePercent != playerVolume_) {
        player_ = makePlayer_(volumePercent);
        playerVolume_ = volumePercent;
    }
    player_->play(bell_.file, bell_.name);
}

}  // namespace programs
