#include "runtime/qt/display_sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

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
    QString key;
    for (QChar ch : display)
        key += (ch.isLetterOrNumber() && ch.unicode() < 128) || ch == QLatin1Char(':') || ch == QLatin1Char('.') ||
                       ch == QLatin1Char('-')
                   ? ch
                   : QLatin1Char('_');
    return key;
}

QString soundLockPath()
{
    const QString name = QStringLiteral("shipclock-sound-%1.lock").arg(displayKey());
    const QString runtimeDir = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir())
        return QDir(runtimeDir).filePath(name);
    return QStringLiteral("/tmp/shipclock-%1-%2").arg(::getuid()).arg(name);
}
}  // namespace

int openSoundLock(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return -1;
    // In a folder anyone may write to, another user could have made the
    // file first, and by holding its lock silence this user's clock.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool takeDisplaySound()
{
    static int lockFd = -1;  // kept open for the life of the process
    if (lockFd >= 0)
        return true;
    const int fd = openSoundLock(soundLockPath());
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

}  // namespace rt
