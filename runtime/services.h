// The outside world as the handlers see it: the clock, the locale's date
// texts, the sound player, the screen and the program's folder. Each is an
// interface so that tests can put a fake in its place; the real ones are the
// platform's (Platform::services).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/datetime.h"

namespace rt {

class Platform;

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time, to the millisecond.
    virtual DateTime now() const = 0;
};

// The locale's texts, in UTF-8.
class Locale {
public:
    virtual ~Locale() = default;
    virtual std::string shortDate(const Date& date) const = 0;
    // Full weekday name; Monday 1 to Sunday 7.
    virtual std::string dayName(int dayOfWeek) const = 0;
    // Monday 1 to Sunday 7.
    virtual int firstDayOfWeek() const = 0;
};

// Plays a sound file without waiting for it, `times` times in a row, each
// time as soon as the last has ended. A new request stops the sound still
// playing, and what was left of its repeats; a file that cannot be played
// is ignored. `name` says what the sound is, as the desktop's volume mixer
// shows it.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    void play(const std::string& path, const std::string& name, int times = 1) { start(path, name, times); }

protected:
    virtual void start(const std::string& path, const std::string& name, int times) = 0;
};

class SilentPlayer final : public SoundPlayer {
protected:
    void start(const std::string&, const std::string&, int) override {}
};

// Screen size in pixels and the twips per pixel of its logical resolution.
struct ScreenInfo {
    int pixelWidth = 1024;
    int pixelHeight = 768;
    double twipsPerPixel = 15.0;   // 1440 / logical dots per inch
    double devicePixelRatio = 1.0; // for choosing 2x pictures
};

// What a form needs from outside. References must outlive the form.
struct Services {
    Platform& platform;
    Clock& clock;
    Locale& locale;
    SoundPlayer& sound;
    ScreenInfo screen;
    std::string appPath;             // the program's folder, no trailing separator
    std::function<void()> end;       // ends the program
    // Asked, while the form still shows, before a form ends the program:
    // false keeps it on screen. A screen saver locks the session here first,
    // so that nothing of the desktop is seen unlocked. None: it may.
    std::function<bool()> mayEnd = {};
};

}  // namespace rt
