#include "runtime/win32/sound.h"

#include "runtime/win32/win32.h"

#include <mmsystem.h>

#include <algorithm>
#include <string>


namespace rt::win32 {

namespace {
// The path to hand the player. Wine's player opens files through the ANSI
// code page and misses a folder whose letters it lacks (Cyrillic under an
// English locale); the folder's short name, where the file system keeps
// one, is plain ASCII and names the same file.
std::wstring playablePath(const std::string& path)
{
    const std::wstring wide = widen(path);
    if (std::all_of(wide.begin(), wide.end(), [](wchar_t c) { return c < 0x80; }))
        return wide;
    std::wstring shortPath(MAX_PATH, L'\0');
    const DWORD n = GetShortPathNameW(wide.c_str(), shortPath.data(), DWORD(shortPath.size()));
    if (n == 0 || n >= shortPath.size())
        return wide;  // no short name (or a missing file, which plays nothing anyway)
    shortPath.resize(n);
    return shortPath;
}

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
        PlaySoundW(playablePath(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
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
