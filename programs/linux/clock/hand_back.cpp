#include "programs/linux/clock/hand_back.h"

namespace programs::clock {

namespace {

// A user's own locker stands in for a desktop that has none: it locks when
// the desktop would first blank, as the X server's screen saver lockers do.
programs::desktop::DesktopTimes withTheUsersLocker(programs::desktop::DesktopTimes times, bool usersLocker)
{
    if (usersLocker && !times.lockSeconds)
        times.lockSeconds = times.blankSeconds;
    return times;
}

}  // namespace

HandBack::HandBack(Input input) : in_(std::move(input)), lock_(in_.settings.lockCommand)
{
    in_.times = withTheUsersLocker(in_.times, !in_.settings.lockCommand.empty());
    // Not early, as a coarse timer may be: by then the desktop would have
    // locked, and the clock must see that it would have.
    screensOff_.setSingleShot(true);
    screensOff_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&screensOff_, &QTimer::timeout, [this] {
        if (in_.screensOff)
            in_.screensOff();
    });
}

void HandBack::start()
{
    shown_.start();
    if (in_.settings.screenOffSeconds > 0)
        screensOff_.start(std::chrono::seconds(in_.settings.screenOffSeconds));
    const bool mayLock = in_.settings.lock == settings::LockChoice::Always ||
                         (in_.settings.lock == settings::LockChoice::Desktop && in_.times.lockSeconds);
    if (std::string why; mayLock && !lock_.reachable(why)) {
        in_.complain("the session cannot be locked on your return (" + why +
                     "): the desktop keeps its own blanking and lock over the clock");
        return;
    }
    held_ = hold_.take();
}

bool HandBack::mayEnd()
{
    if (!held_)
        return true;
    const long long idle = in_.idleSecondsAtStart + shown_.elapsed() / 1000;
    if (!programs::desktop::wouldHaveLocked(in_.times, in_.settings.lock, idle))
        return true;
    if (std::string error; !lock_.lock(error)) {
        in_.complain("cannot lock the session: " + error + "; the clock stays on");
        return false;
    }
    // Locked: what held the desktop off goes with the clock.
    held_ = false;
    return true;
}

}  // namespace programs::clock
