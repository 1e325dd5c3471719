#include "programs/linux/lock_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace programs::desktop {

QString lockFilePath(const QString& name)
{
    const QString runtimeDir = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir())
        return QDir(runtimeDir).filePath(name);
    return QStringLiteral("/tmp/shipclock-%1-%2").arg(::getuid()).arg(name);
}

QString lockFileKey(const QString& text)
{
    QString key;
    for (QChar ch : text)
        key += (ch.isLetterOrNumber() && ch.unicode() < 128) || ch == QLatin1Char(':') || ch == QLatin1Char('.') ||
                       ch == QLatin1Char('-')
                   ? ch
                   : QLatin1Char('_');
    return key;
}

int openLockFile(const QString& path)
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

}  // namespace programs::desktop
