// One sound per display: the copies a host starts, one per monitor, agree
// through a lock file that only one of them plays its sounds.
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "runtime/services.h"

namespace programs::clock {

// Whether this process plays the sounds of its display. The first process
// on a display to ask gets a lock that it holds until it exits, however it
// exits; every later one gets false while that process lives.
bool takeDisplaySound();

// The player of a copy that shares its display with others: it plays only
// while this process holds the display's sound, and asks for it again at
// every request, so that when the copy that played dies, or a host restarts
// its copies and the old one lingers, a survivor plays the next sound. The
// real player is made only when first needed.
class DisplaySoundPlayer final : public rt::SoundPlayer {
public:
    explicit DisplaySoundPlayer(std::function<std::unique_ptr<rt::SoundPlayer>()> make) : make_(std::move(make)) {}

protected:
    void start(const std::string& path, const std::string& name, int times) override;

private:
    std::function<std::unique_ptr<rt::SoundPlayer>()> make_;
    std::unique_ptr<rt::SoundPlayer> player_;
    rt::SilentPlayer silent_;
};

}  // namespace programs::clock
