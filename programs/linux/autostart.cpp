/*
 * Switches the waiting clock on and off in two separate ways: for later sessions, by writing or
 * removing a desktop entry, and for this one, by starting a process or sending SIGTERM to the
 * holder of the background lock. The entry's path is worked out in one place, so that writing,
 * removing and asking agree. Functions that can fail return false with the reason in `error`. To
 * replace a running one, end it before starting the next, since the lock admits one holder.
 */
#include "programs/linux/autostart.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

#include "programs/linux/background_lock.h"

namespace programs::desktop {

namespace {

// Longer than the 3000 ms the waiting program may itself spend on ending the clock it shows.
constexpr int kEndWaitMs = 5000;
constexpr int kEndPollMs = 20;
const QString kBackgroundOption = QStringLiteral("--background");

// The program as the entry's Exec names it: by its name where the PATH
// finds this very file (the installed one), else by its full path,
// quoted as desktop entries quote arguments.
QString execLine(const QString& program)
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("shipclock"));
    // The path found has its links resolved, so `program` must be a canonical path as well to
    // match; otherwise the full path is written.
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == program)
        return QStringLiteral("shipclock ") + kBackgroundOption;
    // For example, /opt/50%$x/shipclock becomes "/opt/50%%\\$x/shipclock" --background: a lone %
    // would begin a field code.
    QString quoted;
    for (const QChar c : program) {
        // Inside double quotes '"', '`', '$' and '\' take a backslash; the
        // backslash itself is then written twice, as the value's own escape.
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    // Both values go in with one arg() call: with two, a %2 within the path would be taken for the
    // option's place.
    return QStringLiteral("\"%1\" %2").arg(quoted, kBackgroundOption);
}

}  // namespace

QString autostartEntryPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/shipclock-background.desktop"));
}

bool autostartEnabled()
{
    // Only the file's presence counts; what it says is not read.
    return QFileInfo::exists(autostartEntryPath());
}

bool writeAutostartEntry(const QString& program, QString& error)
{
    const QString path = autostartEntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // Writes to a temporary file that takes the entry's place on commit(), so a failure leaves an
    // earlier entry whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Ship Clock\n"
        "Name[ru]=Морские часы\n"
        "Comment=Shows the nautical clock when the desktop has been idle\n"
        "Comment[ru]=Показывает морские часы, когда компьютер простаивает\n"
        "Exec=%1\n"
        "Icon=shipclock\n"
        "Terminal=false\n"
        "NoDisplay=true\n"
        "X-GNOME-Autostart-enabled=true\n").arg(execLine(program));
    // The result needs no check here: after a failed write, commit() fails too.
    file.write(entry.toUtf8());
    if (!file.commit()) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool removeAutostartEntry(QString& error)
{
    const QString path = autostartEntryPath();
    // remove() fails on a missing file, hence the look first.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        error = QStringLiteral("cannot remove %1").arg(path);
        return false;
    }
    return true;
}

bool startBackground(const QString& program, QString& error)
{
    // True says that the process started, not that it stays: where the lock is taken, it ends at
    // once with status 0.
    if (!QProcess::startDetached(program, {kBackgroundOption})) {
        error = QStringLiteral("cannot start %1 %2").arg(program, kBackgroundOption);
        return false;
    }
    return true;
}

void endBackground()
{
    const pid_t holder = backgroundHolder();
    // kill() takes 0 or a negative number for a group of processes, so only a real process id may
    // reach it.
    if (holder <= 0 || ::kill(holder, SIGTERM) != 0)
        return;
    const QDeadlineTimer deadline(kEndWaitMs);
    // Ends when the lock is free or held by another process, or when the time is up.
    while (backgroundHolder() == holder && !deadline.hasExpired())
        QThread::msleep(kEndPollMs);
}

}  // namespace programs::desktop
