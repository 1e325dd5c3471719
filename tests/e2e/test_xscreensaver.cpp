// The clock under a real screen-saver host: Debian's xscreensaver, run by an
// ordinary user (it will not start modules as root) with the clock as its
// one module, on a private Xvfb. Activated, it shows the clock over the
// whole screen; deactivated, the clock is gone within two seconds.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include "support/dial_check.h"
#include "support/ordinary_user.h"
#include "support/process_report.h"
#include "support/xsession.h"

using namespace testing_support;

namespace {

// The test lays out a temporary directory with a copy of the program and a home for an
// unprivileged account, starts the host as that account and steers it through
// xscreensaver-command. Screenshots tell whether the clock shows, and /proc tells whether it runs.
// Files, owners and permissions must be in place before the host starts. The guard that stops the
// host is declared after the directory, the display and the process, so it runs while all three
// still exist.
const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr int kWidth = 1024, kHeight = 768;

// The process whose program file is `program`, or 0.
qint64 processOf(const QString& program)
{
    // Names under /proc that are not numbers, such as "self", fail the conversion and are passed
    // over. A process whose link can't be read gives an empty target and matches no program path.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == program)
            return id;
    }
    return 0;
}

}  // namespace

TEST(Xscreensaver, ActivatedItShowsTheClockAndDeactivatedTheClockEnds)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xscreensaver")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xscreensaver-command")).isEmpty())
        GTEST_SKIP() << "xscreensaver is not installed (Debian package xscreensaver)";
    QString why;
    const QString user = testing_support::ordinaryUser(why);
    if (user.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // The entry lives in storage that a later account lookup may overwrite; its uid and gid are
    // needed for the chown calls below.
    const passwd* account = ::getpwnam(user.toLocal8Bit().constData());
    ASSERT_NE(account, nullptr);

    // The program and its sounds where the host's user may run them, and a
    // home of that user's own whose ~/.xscreensaver names the clock alone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("shipclock"));
    // The copy's path is unique to this run, so processOf can't mistake a clock started from
    // elsewhere for the host's.
    ASSERT_TRUE(QFile::copy(kProgram, program));
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(runtime));
    QFile settings(home + QStringLiteral("/.xscreensaver"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Mode one with entry 0 selects the single program listed. The hour's timeout keeps the host
    // from activating by itself during the test, no lock means deactivation asks for no password,
    // and without fades the screen changes at once.
    settings.write(QStringLiteral("mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\nfade: False\n"
                                  "unfade: False\nsplash: False\ndpmsEnabled: False\n"
                                  "programs: \"Ship Clock\" %1 --root \\n\n")
                       .arg(program)
                       .toLocal8Bit());
    settings.close();
    // QTemporaryDir creates its directory for the owner alone, so the host's account could not
    // reach the program or its home without this. It may read and enter, but not write here.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup));
    for (const QString& path : {home, settings.fileName(), runtime})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), account->pw_uid, account->pw_gid), 0);
    // The XDG convention asks that a runtime directory belong to its user and be closed to
    // everyone else.
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    XSession x(kWidth, kHeight, false);
    // As that user, with nothing of the test's own environment.
    auto asHostUser = [&](const QString& command, const QStringList& args) {
        return testing_support::asUser(user,
                                       {QStringLiteral("HOME=") + home, QStringLiteral("DISPLAY=") + x.display(),
                                        QStringLiteral("XDG_RUNTIME_DIR=") + runtime, QStringLiteral("PATH=/usr/bin:/bin")},
                                       command, args);
    };
    // True only if the command ended within ten seconds with exit code 0, so a host that is not
    // answering yet reads as false and can be asked again.
    auto hostCommand = [&](const QString& what) {
        const auto [command, args] = asHostUser(QStringLiteral("xscreensaver-command"), {what});
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(command, args);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    };

    QProcess host;
    host.setProcessChannelMode(QProcess::MergedChannels);
    const auto [command, args] = asHostUser(QStringLiteral("xscreensaver"), {QStringLiteral("-no-splash")});
    host.start(command, args);
    ASSERT_TRUE(host.waitForStarted(10000));
    // A failed ASSERT returns from the test at once, and the guard still runs then. It asks the
    // host to exit before stopping the process.
    const auto stopHost = qScopeGuard([&] {
        hostCommand(QStringLiteral("-exit"));
        XSession::stop(host);
    });
    // A started process is not yet a host that takes commands, so activation is retried until one
    // succeeds.
    ASSERT_TRUE(waitUntil([&] { return hostCommand(QStringLiteral("-activate")); }, 20000, 300))
        << testing_support::describe(host);

    // Kept outside the lambda so that a failure can print what the last screenshot still had out
    // of place; an empty list means success.
    std::vector<std::string> misplaced;
    EXPECT_TRUE(waitUntil([&] { return (misplaced = misplacedDial(x.screenshot(), QRect(0, 0, kWidth, kHeight))).empty(); },
                          30000, 300))
        << join(misplaced) << testing_support::describe(host);
    qint64 clock = 0;
    ASSERT_TRUE(waitUntil([&] { return (clock = processOf(program)) != 0; }, 5000)) << "the host runs no clock";

    QElapsedTimer sinceDeactivate;
    // Started before the command, so the time reported on failure includes the command's own run.
    sinceDeactivate.start();
    ASSERT_TRUE(hostCommand(QStringLiteral("-deactivate")));
    // Either sign will do: the remembered process is gone, or no process runs the copy any more,
    // which also covers its number having passed to another program.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(clock)) ||
                                       processOf(program) == 0; },
                          2000, 20))
        << "the clock still runs " << sinceDeactivate.elapsed() << " ms after the host was deactivated";
}
