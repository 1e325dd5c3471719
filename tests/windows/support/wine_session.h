// A private X session with the Windows program run under Wine: Xvfb and
// openbox from XSession, the test's own copy of a Wine prefix booted once
// (booting takes a while), no debug chatter, no install prompts for Wine's .NET
// and HTML engines and no menu entries made on the host for Windows' own, sound to the test's own PulseAudio server, and a clock
// set by libfaketime when asked. The prefix's wineserver is ended with the
// session, so that the next session's programs start on their own display.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <stdexcept>
#include <vector>

#include "support/process_report.h"
#include "support/xsession.h"

namespace windows_test {

using testing_support::CommandResult;
using testing_support::waitUntil;

// The Windows program, the tests' own stand-in for the Display settings'
// preview window, and their own program showing the system's tooltip of a
// text.
inline const QString kProgram = QStringLiteral(SHIPCLOCK_WINDOWS_PROGRAM);
inline const QString kPreviewHost = QStringLiteral(SHIPCLOCK_PREVIEW_HOST);
inline const QString kTooltipReference = QStringLiteral(SHIPCLOCK_TOOLTIP_REFERENCE);
// The setup program that installs the screen saver for the user.
inline const QString kSetup = QStringLiteral(SHIPCLOCK_WINDOWS_SETUP);

// The title of the clock's window, its form's caption.
inline const QString kClockTitle = QStringLiteral("Form1");

// Fails the test, saying what to do, when the program has not been built:
// a missing program is a fault of the build, not a reason to skip.
inline ::testing::AssertionResult programBuilt(const QString& program = kProgram)
{
    if (QFileInfo(program).isFile())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << program.toStdString()
                                         << " is missing: build it with scripts/build-windows.sh, or point "
                                            "SHIPCLOCK_WINDOWS_PROGRAM or SHIPCLOCK_WINDOWS_SETUP at it";
}

inline QProcessEnvironment wineVariables(const QString& prefix)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("WINEPREFIX"), prefix);
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // Without these Wine offers to download its .NET and HTML engines, and
    // turns every Start-menu entry a program makes into one of the host's.
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml=;winemenubuilder.exe=d"));
    return env;
}

// Runs a Wine tool to its end with the prefix's variables, without a
// display; extra variables override the others.
inline CommandResult runWineTool(const QString& prefix, const QString& tool, const QStringList& args,
                                 int timeoutMs = 60000, const QProcessEnvironment& extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QProcessEnvironment wine = wineVariables(prefix);
    for (const QString& key : wine.keys())
        env.insert(key, wine.value(key));
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("LD_PRELOAD"));
    return testing_support::runCommand(tool, args, env, timeoutMs);
}

// Waits until every Wine process of the prefix has ended of itself.
inline void waitForWineServer(const QString& prefix, int timeoutMs = 20000)
{
    runWineTool(prefix, QStringLiteral("wineserver"), {QStringLiteral("-w")}, timeoutMs);
}

// Ends every Wine process of the prefix and waits for its wineserver.
inline void endWineServer(const QString& prefix)
{
    runWineTool(prefix, QStringLiteral("wineserver"), {QStringLiteral("-k")}, 20000);
    waitForWineServer(prefix);
}

// The Wine prefix every test starts from, booted once (the ctest fixture
// WinePrefix.BootsOnceForTheRun does it before the Wine tests) and kept for
// later runs while Wine's version is the same. Tests never run in it: each
// copies it (winePrefix). A prefix left half made by an interrupted boot is
// made again.
inline QString bootedPrefix()
{
    const QString prefix = QStringLiteral(SHIPCLOCK_WINE_PREFIX);
    const QString made = prefix + QStringLiteral(".made");
    QDir().mkpath(QFileInfo(prefix).absolutePath());
    QLockFile lock(prefix + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("cannot lock the Wine prefix");
    const QByteArray version = runWineTool(prefix, QStringLiteral("wine"), {QStringLiteral("--version")}).out.toUtf8();
    QFile madeBy(made);
    if (madeBy.open(QIODevice::ReadOnly) && madeBy.readAll() == version &&
        QFile::exists(prefix + QStringLiteral("/system.reg")))
        return prefix;
    madeBy.close();
    QFile::remove(made);
    QDir(prefix).removeRecursively();
    const CommandResult r = runWineTool(prefix, QStringLiteral("wineboot"), {QStringLiteral("-i")}, 300000);
    endWineServer(prefix);
    if (r.exitCode != 0 || !QFile::exists(prefix + QStringLiteral("/system.reg")))
        throw std::runtime_error(("wineboot could not make the prefix: " + r.out).toStdString());
    if (!madeBy.open(QIODevice::WriteOnly) || madeBy.write(version) != version.size())
        throw std::runtime_error("cannot mark the Wine prefix as made");
    return prefix;
}

// This test's own Wine prefix: a copy of the booted one, made at the first
// call and gone, with its wineserver, when the test ends. Every session and
// tool of one test shares it; tests side by side share nothing of Wine, not
// even a wineserver.
inline QString winePrefix()
{
    struct Copy {
        QTemporaryDir dir;
        QString prefix;
        ~Copy()
        {
            if (!prefix.isEmpty())
                endWineServer(prefix);
        }
    };
    static Copy copy;
    if (!copy.prefix.isEmpty())
        return copy.prefix;
    if (!copy.dir.isValid())
        throw std::runtime_error("no temporary folder for the Wine prefix");
    const QString booted = bootedPrefix();
    const QString prefix = copy.dir.filePath(QStringLiteral("wineprefix"));
    QProcess cp;
    cp.setProcessChannelMode(QProcess::MergedChannels);
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("--reflink=auto"), booted, prefix});
    if (!cp.waitForFinished(120000) || cp.exitCode() != 0)
        throw std::runtime_error(("cannot copy the Wine prefix: " + QString::fromLocal8Bit(cp.readAll())).toStdString());
    copy.prefix = prefix;
    return prefix;
}

// The process ids of the Windows programs running in the prefix whose
// command line holds `words`, as Wine shows it for the process: the
// program's path and its arguments. Only the prefix's own: tests side by
// side run the same programs in prefixes of their own.
inline QList<qint64> wineProcesses(const QString& prefix, const QString& words)
{
    QList<qint64> found;
    const QByteArray inPrefix = "WINEPREFIX=" + prefix.toLocal8Bit();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!environment.open(QIODevice::ReadOnly) || !commandLine.open(QIODevice::ReadOnly))
            continue;
        if (!environment.readAll().split('\0').contains(inPrefix))
            continue;
        const QString line = QString::fromLocal8Bit(commandLine.readAll().replace('\0', ' '));
        if (line.contains(words))
            found.append(pid);
    }
    return found;
}

// The user's own dates file in the prefix's roaming application data
// (%APPDATA%\\shipclock\\dates.txt), gone with the test, as everything else
// a test puts in its prefix. With no lines, the folder is only cleared.
class OwnDatesInThePrefix {
public:
    explicit OwnDatesInThePrefix(const QString& prefix, const QByteArray& lines = {})
    {
        const QDir users(prefix + QStringLiteral("/drive_c/users"));
        for (const QString& user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (user != QLatin1String("Public") && QDir(users.filePath(user) + QStringLiteral("/AppData/Roaming")).exists())
                folder_ = users.filePath(user) + QStringLiteral("/AppData/Roaming/shipclock");
        if (folder_.isEmpty())
            return;
        QDir(folder_).removeRecursively();
        if (lines.isEmpty() || !QDir().mkpath(folder_))
            return;
        QFile file(path());
        written_ = file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size();
    }
    ~OwnDatesInThePrefix()
    {
        if (!folder_.isEmpty())
            QDir(folder_).removeRecursively();
    }
    bool found() const { return !folder_.isEmpty(); }
    bool written() const { return written_; }
    QString path() const { return folder_ + QStringLiteral("/dates.txt"); }

private:
    QString folder_;
    bool written_ = false;
};

class WineSession : public testing_support::XSession {
public:
    // `pulseServer` is the sound server's address; without one, the
    // programs' sound goes to a socket nobody listens on.
    explicit WineSession(int width = 1024, int height = 768, const QString& pulseServer = {})
        : XSession(width, height), prefix_(winePrefix()), pulseServer_(pulseServer)
    {
        // A wineserver left by an earlier session would put windows on its
        // display, which is gone.
        endWineServer(prefix_);
        if (pulseServer_.isEmpty())
            pulseServer_ = QStringLiteral("unix:") + tempPath(QStringLiteral("no-sound-server"));
    }

    // Monitors side by side, as XSession joins them. Without RandR: Wine
    // asks RandR for the monitors when the server has it, and Xephyr's
    // RandR shows all its heads as one output; Xinerama shows each.
    explicit WineSession(const std::vector<QSize>& monitors, const QString& pulseServer = {})
        : XSession(monitors, true, QStringLiteral("-extension RANDR")), prefix_(winePrefix()), pulseServer_(pulseServer)
    {
        endWineServer(prefix_);
        if (pulseServer_.isEmpty())
            pulseServer_ = QStringLiteral("unix:") + tempPath(QStringLiteral("no-sound-server"));
    }

    ~WineSession() { endWineServer(prefix_); }

    // Starts a Windows program under Wine.
    QProcess& run(const QString& windowsProgram, const QStringList& args = {},
                  const QProcessEnvironment& extra = QProcessEnvironment())
    {
        return launch(QStringLiteral("wine"), QStringList{windowsProgram} + args, variables(extra));
    }

    // Starts a Windows program whose clock starts at `moment` (local time,
    // "YYYY-MM-DD hh:mm:ss") and runs on. libfaketime goes into the Wine
    // loader, which becomes the program's process: Windows' clock functions
    // read the Unix clock there.
    QProcess& runAt(const QString& moment, const QString& windowsProgram, const QStringList& args = {},
                    const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcessEnvironment env = variables(extra);
        // Files' times stay true: Wine compares its own files' times with
        // the prefix's record of them, and on a mismatch rewrites the whole
        // prefix (and records the false time, for the next run to undo).
        env.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
        return launchAt(moment, QStringLiteral("wine"), QStringList{windowsProgram} + args, env);
    }

    // The clock under a locale, the full-screen form by default.
    QProcess& runClock(const QString& locale, const QStringList& args = {}, const QString& moment = {},
                       const QString& program = kProgram)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
        return moment.isEmpty() ? run(program, args, env) : runAt(moment, program, args, env);
    }

    // Makes a window the active one, as a user's click would: Wine hands
    // keys only to the window that has the focus.
    bool activate(qulonglong window) const
    {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
        return waitUntil([&] {
            return command(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).out.trimmed().toULongLong()
                == window;
        });
    }

    QString xprop(qulonglong window, const QString& property) const
    {
        return command(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), property}).out;
    }

    QRect geometry(qulonglong window) const
    {
        const QString out = command(QStringLiteral("xdotool"),
                                    {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                     QString::number(window)})
                                .out;
        QRect r;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (line.startsWith(QLatin1String("X=")))
                r.moveLeft(value);
            else if (line.startsWith(QLatin1String("Y=")))
                r.moveTop(value);
            else if (line.startsWith(QLatin1String("WIDTH=")))
                r.setWidth(value);
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                r.setHeight(value);
        }
        return r;
    }

    const QString& prefix() const { return prefix_; }

private:
    QProcessEnvironment variables(const QProcessEnvironment& extra) const
    {
        QProcessEnvironment env = wineVariables(prefix_);
        env.insert(QStringLiteral("PULSE_SERVER"), pulseServer_);
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        return env;
    }

    QString prefix_;
    QString pulseServer_;
};

// The tests' preview window, run under Wine in a session: its handle, and
// commands to resize and close it.
class PreviewHost {
public:
    PreviewHost(WineSession& session, const QRect& rect) : rect_(rect)
    {
        process_ = &session.run(kPreviewHost, {QString::number(rect.left()), QString::number(rect.top()),
                                               QString::number(rect.width()), QString::number(rect.height())});
        // Wine may say things of its own first: the handle is the line of
        // digits alone.
        waitUntil(
            [&] {
                process_->waitForReadyRead(200);
                output_ += QString::fromLocal8Bit(process_->readAll());
                for (const QString& line : output_.split(QLatin1Char('\n'))) {
                    bool number = false;
                    const qulonglong h = line.trimmed().toULongLong(&number);
                    if (number && output_.contains(line + QLatin1Char('\n')))
                        handle_ = h;
                }
                return handle_ != 0 || process_->state() != QProcess::Running;
            },
            60000, 10);
    }

    // The window's handle, as /p takes it in decimal; 0 if none came.
    qulonglong handle() const { return handle_; }
    const QString& output() const { return output_; }
    const QRect& rect() const { return rect_; }
    QProcess& process() { return *process_; }

    void resize(int width, int height)
    {
        process_->write(QStringLiteral("size %1 %2\n").arg(width).arg(height).toLatin1());
        process_->waitForBytesWritten(5000);
        rect_.setSize(QSize(width, height));
    }

    struct Shown {
        bool owned = false;  // else a child window
        qulonglong handle = 0;
        qulonglong process = 0;
        QRect rect;  // against the host window's top left
        bool visible = false;
    };

    // The host window's child windows and the windows it owns, as the host
    // sees them, and whether they all belong to another process than the
    // host's. Empty if the host did not answer.
    std::vector<Shown> windows(bool* othersOnly = nullptr)
    {
        const qsizetype from = output_.size();
        process_->write("windows\n");
        process_->waitForBytesWritten(5000);
        QStringList lines;
        qulonglong own = 0;
        waitUntil(
            [&] {
                process_->waitForReadyRead(100);
                output_ += QString::fromLocal8Bit(process_->readAll());
                lines = output_.mid(from).split(QLatin1Char('\n'));
                for (const QString& line : lines)
                    if (line.startsWith(QLatin1String("end ")))
                        own = line.mid(4).trimmed().toULongLong();
                return own != 0 || process_->state() != QProcess::Running;
            },
            10000, 10);
        std::vector<Shown> found;
        bool others = own != 0;
        for (const QString& line : lines) {
            const QStringList f = line.trimmed().split(QLatin1Char(' '));
            if (f.size() != 8 || (f[0] != QLatin1String("child") && f[0] != QLatin1String("owned")))
                continue;
            Shown w;
            w.owned = f[0] == QLatin1String("owned");
            w.handle = f[1].toULongLong();
            w.process = f[2].toULongLong();
            w.rect = QRect(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt());
            w.visible = f[7] == QLatin1String("1");
            others = others && w.process != own;
            found.push_back(w);
        }
        if (othersOnly)
            *othersOnly = others;
        return found;
    }

    void close()
    {
        process_->write("close\n");
        process_->waitForBytesWritten(5000);
    }

private:
    QProcess* process_ = nullptr;
    QString output_;
    qulonglong handle_ = 0;
    QRect rect_;
};

}  // namespace windows_test
