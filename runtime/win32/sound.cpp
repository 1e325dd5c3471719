#include "runtime/win32/sound.h"

#include "runtime/win32/win32.h"

#include <mmsystem.h>


namespace rt::win32 {

namespace {
class PlaySoundPlayer final : public SoundPlayer {
public:
    explicit PlaySoundPlayer(int volumePercent) : volume_(volumePercent)
    {
        if (volume_ > 0 && volume_ < 100) {
            // Both channels; on Windows Vista and later this is the program's
            // own volume in the mixer, and the device's is left alone.
            const DWORD level = DWORD(0xFFFF * volume_ / 100);
            waveOutSetVolume(nullptr, level | level << 16);
        }
    }

    void play(const std::string& path, const std::string&) override
    {
        if (volume_ <= 0)
            return;
        // The wide call, so that a folder with letters outside the system's
        // ANSI code page is found; no default sound for a missing file.
        PlaySoundW(widen(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    }

private:
    int volume_;
};
}  // namespace

std::unique_ptr<SoundPlayer> makeSystemSoundPlayer(int volumePercent)
{
    return std::make_unique<PlaySoundPlayer>(volumePercent);
}

}  // namespace rt::win32
