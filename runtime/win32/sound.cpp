#include "runtime/win32/sound.h"

#include "runtime/win32/win32.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/wave_header.h"

namespace rt::win32 {

namespace {

// How long a WAV file plays, in milliseconds: its data's length over its
// bytes per second. 0 when the file cannot be read or is not a WAV file.
DWORD waveMilliseconds(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    std::string head(kWaveHeaderBytes, '\0');
    DWORD got = 0;
    LARGE_INTEGER size{};
    const bool read = GetFileSizeEx(file, &size) && ReadFile(file, head.data(), DWORD(head.size()), &got, nullptr);
    CloseHandle(file);
    if (!read)
        return 0;
    const auto header = readWaveHeader(std::string_view(head).substr(0, got), uint64_t(size.QuadPart));
    // A bell's length: no file that plays for longer than a timer counts is one.
    return header ? DWORD(std::min<uint64_t>(waveMilliseconds(*header), USER_TIMER_MAXIMUM)) : 0;
}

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

// A sound asked for more than once. The player cannot say when a sound has
// ended, so the next time is tried once the file's length has gone by, from
// a timer of the thread that asked, whose messages the program's loop (or
// a dialog's) hands on.
struct Repeats {
    std::wstring path;
    int left = 0;
    DWORD length = 0;  // the file's, in milliseconds
    DWORD waited = 0;  // past that length, for the sound before to end
    UINT_PTR timer = 0;
};

Repeats& repeats()
{
    static Repeats r;
    return r;
}

constexpr DWORD kFlags = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
// How often a time still to come looks whether the one before has ended.
constexpr DWORD kEndLookMs = 50;

void playFile(const std::wstring& path)
{
    // The wide call, so that a folder with letters outside the system's
    // ANSI code page is found; no default sound for a missing file.
    PlaySoundW(path.c_str(), nullptr, kFlags);
}

void stopRepeating()
{
    Repeats& r = repeats();
    if (r.timer)
        KillTimer(nullptr, r.timer);
    r = Repeats{};
}

void CALLBACK playAgain(HWND, UINT, UINT_PTR, DWORD);

void wakeIn(DWORD ms)
{
    Repeats& r = repeats();
    if (r.timer)
        KillTimer(nullptr, r.timer);
    r.timer = SetTimer(nullptr, 0, std::max<DWORD>(ms, USER_TIMER_MINIMUM), &playAgain);
}

void CALLBACK playAgain(HWND, UINT, UINT_PTR, DWORD)
{
    Repeats& r = repeats();
    // The timer counts from the call that played the sound before; a sound
    // output that began late (a busy machine) plays it still. The next time
    // waits for its end, as long as the file again at the most, rather than
    // cut the stroke before short.
    const bool played = PlaySoundW(r.path.c_str(), nullptr, kFlags | SND_NOSTOP);
    if (!played && r.waited < r.length) {
        r.waited += kEndLookMs;
        wakeIn(kEndLookMs);
        return;
    }
    if (!played)
        playFile(r.path);
    r.waited = 0;
    if (--r.left <= 0)
        stopRepeating();
    else
        wakeIn(r.length);
}

class PlaySoundPlayer final : public SoundPlayer {
public:
    explicit PlaySoundPlayer(int volumePercent) : volume_(volumePercent)
    {
        if (volume_ > 0) {
            // Both channels; on Windows Vista and later this is the program's
            // own volume in the mixer, and the device's is left alone. Full
            // volume is set too: a program that makes its player again, at
            // new settings, must not keep the volume of the one before.
            const DWORD level = DWORD(0xFFFF * volume_ / 100);
            waveOutSetVolume(nullptr, level | level << 16);
        }
    }

protected:
    void start(const std::string& path, const std::string&, int times) override
    {
        stopRepeating();
        if (volume_ <= 0)
            return;
        const std::wstring file = playablePath(path);
        playFile(file);
        if (times <= 1)
            return;
        const DWORD length = waveMilliseconds(file);
        if (length == 0)
            return;
        Repeats& r = repeats();
        r.path = file;
        r.left = times - 1;
        r.length = length;
        wakeIn(length);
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
