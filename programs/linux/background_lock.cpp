#include "programs/linux/background_lock.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include "programs/linux/lock_file.h"

namespace programs::desktop {

namespace {

// The session is its display: the Wayland one where there is one (an X
// server beside it is the compositor's own), else the X one.
QString backgroundLockPath()
{
    QString display = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
    if (display.isEmpty())
        display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    return lockFilePath(QStringLiteral("shipclock-background-%1.lock").arg(lockFileKey(display)));
}

// A record lock, not flock(): the kernel tells who holds it.
struct flock wholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

pid_t holderOf(int fd)
{
    struct flock probe = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK)
        return 0;
    return probe.l_pid;
}

}  // namespace

bool takeBackgroundLock(pid_t& holder)
{
    holder = 0;
    const int fd = openLockFile(backgroundLockPath());
    if (fd < 0)
        return true;  // no way to agree with the others: wait, as a lone one would
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &lock) == 0)
        return true;  // held until the process ends: the descriptor stays open
    holder = holderOf(fd);
    ::close(fd);
    return holder == 0;
}

pid_t backgroundHolder()
{
    const int fd = openLockFile(backgroundLockPath());
    if (fd < 0)
        return 0;
    const pid_t holder = holderOf(fd);
    ::close(fd);
    return holder;
}

}  // namespace programs::desktop
