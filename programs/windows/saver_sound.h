// The screen saver's bells beside the bells all day: while a ringer runs in
// the session, it strikes every point and the screen saver keeps silent.
// Asked at every strike, so that a ringer started or ended while the clock
// shows is heeded at the next point: each point is struck once, whichever
// is running.
#pragma once

#include <memory>

#include "runtime/services.h"

namespace programs::windows {

class SaverSoundPlayer final : public rt::SoundPlayer {
public:
    explicit SaverSoundPlayer(std::unique_ptr<rt::SoundPlayer> player) : player_(std::move(player)) {}

protected:
    void start(const std::string& path, const std::string& name, int times) override;

private:
    std::unique_ptr<rt::SoundPlayer> player_;
};

}  // namespace programs::windows
