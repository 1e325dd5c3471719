// A screen-saver host's window: which screen the clock is laid out for in
// it (a preview is a screen of the window's shape as high as its monitor,
// shown shrunk), and the lock file through which the copies on one display
// agree on who rings, which must be the user's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "programs/linux/clock/display_sound.h"
#include "programs/linux/lock_file.h"
#include "runtime/host_layout.h"

using namespace programs::clock;
using namespace programs::desktop;

TEST(HostLayout, APreviewIsLaidOutAsHighAsItsMonitorAndAWholeMonitorAsItIs)
{
    struct Case {
        QSize window, monitor, screen;
        bool preview;
    };
    const Case cases[] = {
        {{320, 216}, {1280, 800}, {1185, 800}, true},    // a settings preview
        {{800, 498}, {1280, 800}, {1285, 800}, true},    // the same, resized
        {{1280, 800}, {1280, 800}, {1280, 800}, false},  // a whole monitor
        {{1280, 700}, {1280, 800}, {1463, 800}, true},   // short of the monitor's height
        {{2080, 800}, {1280, 800}, {2080, 800}, false},  // the root window over two monitors
        {{4000, 10}, {1280, 800}, {5120, 800}, true},    // absurdly wide: squeezed to four monitors
        {{0, 0}, {1280, 800}, {0, 0}, false},            // nothing to lay out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.window.width()).arg(c.window.height()).toStdString());
        const rt::HostFrame layout = rt::hostFrame(rt::Size{c.window.width(), c.window.height()},
                                                   rt::Size{c.monitor.width(), c.monitor.height()});
        EXPECT_EQ(QSize(layout.screen.width, layout.screen.height), c.screen);
        EXPECT_EQ(layout.preview, c.preview);
    }
}

TEST(BellsLock, OnlyTheUsersOwnRegularFileIsUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("fresh.lock"));
    const int made = programs::desktop::openLockFile(fresh);
    ASSERT_GE(made, 0);
    struct stat info {};
    ASSERT_EQ(::fstat(made, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ::close(made);
    const int again = programs::desktop::openLockFile(fresh);
    EXPECT_GE(again, 0) << "the user's own file, made earlier";
    ::close(again);

    const QString link = dir.filePath(QStringLiteral("link.lock"));
    ASSERT_TRUE(QFile::link(fresh, link));
    EXPECT_EQ(programs::desktop::openLockFile(link), -1) << "a symbolic link is not followed";

    const QString fifo = dir.filePath(QStringLiteral("fifo.lock"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(programs::desktop::openLockFile(fifo), -1) << "not a regular file";

    const QString foreign = dir.filePath(QStringLiteral("foreign.lock"));
    QFile(foreign).open(QIODevice::WriteOnly);
    if (::chown(QFile::encodeName(foreign).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a file to another user without root";
    EXPECT_EQ(programs::desktop::openLockFile(foreign), -1) << "another user's file";
}
