#include "programs/linux/clock/display_sound.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

#include "programs/linux/lock_file.h"

namespace programs::clock {

namespace {
// The display without its screen number: every monitor of ":0" shares the
// sound, whether a host calls it ":0" or ":0.1".
QString displayKey()
{
    QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    const int colon = display.lastIndexOf(QLatin1Char(':'));
    const int dot = display.indexOf(QLatin1Char('.'), colon + 1);
    if (colon >= 0 && dot > colon)
        display.truncate(dot);
    return programs::desktop::lockFileKey(display);
}

QString soundLockPath()
{
    return programs::desktop::lockFilePath(QStringLiteral("shipclock-sound-%1.lock").arg(displayKey()));
}
}  // namespace

bool takeDisplaySound()
{
    static int lockFd = -1;  // kept open for the life of the process
    if (lockFd >= 0)
        return true;
    const int fd = programs::desktop::openLockFile(soundLockPath());
    if (fd < 0)
        return true;  // no way to agree with the others: play, as a lone clock would
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    // The kernel drops the lock with the descriptor, however the process ends.
    lockFd = fd;
    return true;
}

void DisplaySoundPlayer::start(const std::string& path, const std::string& name, int times)
{
    if (!takeDisplaySound()) {
        silent_.play(path, name, times);
        return;
    }
    if (!player_)
        player_ = make_();
    player_->play(path, name, times);
}

}  // namespace programs::clock
