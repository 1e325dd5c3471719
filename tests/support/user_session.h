// A private desktop session of an ordinary user, for the desktops and
// lockers that refuse to run as root: a home, a runtime folder, a copy of
// the clock that user may run, its own session bus; every process started
// as that user ends with it.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "support/ordinary_user.h"
#include "support/session_bus.h"
#include "support/wait.h"

namespace testing_support {

class UserSession {
public:
    // `program`: the clock's program file, copied with the waiting program
    // beside it.
    explicit UserSession(const QString& program)
    {
        user_ = testing_support::ordinaryUser(why_);
        if (user_.isEmpty())
            return;
        const passwd* account = ::getpwnam(user_.toLocal8Bit().constData());
        QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        for (const char* sub : {"home", "runtime"}) {
            QDir().mkpath(dir_.filePath(QLatin1String(sub)));
            ::chown(QFile::encodeName(dir_.filePath(QLatin1String(sub))).constData(), account->pw_uid, account->pw_gid);
        }
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The program and the waiting program beside it.
        for (const QString& file : {program, QFileInfo(program).dir().filePath(QStringLiteral("shipclock-background"))}) {
            const QString copy = dir_.filePath(QFileInfo(file).fileName());
            QFile::copy(file, copy);
            QFile::setPermissions(copy, QFile::permissions(file) | QFileDevice::ExeOther | QFileDevice::ReadOther);
        }
    }
    ~UserSession()
    {
        for (auto it = started_.rbegin(); it != started_.rend(); ++it) {
            if ((*it)->state() == QProcess::NotRunning)
                continue;
            terminate(**it);
            if (!(*it)->waitForFinished(5000)) {
                (*it)->kill();
                (*it)->waitForFinished(3000);
            }
        }
        // What the waiting program started goes too.
        for (const QString& file : {program(), dir_.filePath(QStringLiteral("shipclock-background"))})
            for (qint64 pid : processesOf(file))
                ::kill(pid_t(pid), SIGKILL);
        // And whatever else the session's programs left behind: a bar whose
        // compositor was killed (swaybar then spins on a core for good), a
        // locker's command. They all carry the session's runtime folder.
        for (qint64 pid : processesIn(runtime()))
            ::kill(pid_t(pid), SIGKILL);
    }

    // SIGTERM to a process still running (a pid of 0 would be this
    // process's whole group).
    static void terminate(QProcess& p)
    {
        if (p.state() != QProcess::NotRunning && p.processId() > 0)
            ::kill(pid_t(p.processId()), SIGTERM);
    }

    bool ok() const { return !user_.isEmpty(); }
    QString why() const { return why_; }
    QString runtime() const { return dir_.filePath(QStringLiteral("runtime")); }
    QString program() const { return dir_.filePath(QStringLiteral("shipclock")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QProcess& start(const QString& command, const QStringList& args, const QStringList& variables = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        const auto [how, all] = testing_support::asUser(user_, environment(variables), command, args);
        p->start(how, all);
        p->waitForStarted(10000);
        started_.push_back(std::move(p));
        return *started_.back();
    }

    bool run(const QString& command, const QStringList& args, const QStringList& variables = {})
    {
        QProcess& p = start(command, args, variables);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // The processes other than this one for which `matches(pid)` holds.
    template <typename Matches>
    static std::vector<qint64> processes(Matches matches)
    {
        std::vector<qint64> found;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 id = pid.toLongLong(&number);
            if (number && id != QCoreApplication::applicationPid() && matches(pid))
                found.push_back(id);
        }
        return found;
    }

    // The processes whose environment names `runtime` as XDG_RUNTIME_DIR.
    static std::vector<qint64> processesIn(const QString& runtime)
    {
        const QByteArray variable = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime);
        return processes([&](const QString& pid) {
            QFile variables(QStringLiteral("/proc/%1/environ").arg(pid));
            return variables.open(QIODevice::ReadOnly) && variables.readAll().split('\0').contains(variable);
        });
    }

    // The processes running `file`.
    static std::vector<qint64> processesOf(const QString& file)
    {
        return processes([&](const QString& pid) {
            return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == file;
        });
    }

    // Starts `shipclock --background` with `options`, and waits until it
    // has handed over to the waiting program.
    QProcess& startWaiting(const QStringList& options, const QStringList& variables)
    {
        QProcess& p = start(program(), QStringList{QStringLiteral("--background")} + options, variables);
        waitUntil([&] { return !processesOf(dir_.filePath(QStringLiteral("shipclock-background"))).empty(); }, 20000);
        return p;
    }

    // A session bus of the user's own; its address, empty when it did not
    // come up.
    QString startSessionBus()
    {
        return busAddress(start(QStringLiteral("dbus-daemon"), kSessionBusArguments));
    }

    // The variable that puts a program on the session bus of the user's
    // own, started on the first call, so that a desktop and its programs
    // share it; empty when it did not come up.
    QString sessionBus()
    {
        if (bus_.isEmpty()) {
            const QString address = startSessionBus();
            if (!address.isEmpty())
                bus_ = QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address;
        }
        return bus_;
    }

    // Whether the clock the waiting program started runs.
    bool clockRuns() const { return !processesOf(program()).empty(); }

private:
    QStringList environment(const QStringList& variables) const
    {
        return QStringList{QStringLiteral("HOME=") + dir_.filePath(QStringLiteral("home")),
                           QStringLiteral("XDG_RUNTIME_DIR=") + runtime(), QStringLiteral("PATH=/usr/bin:/bin"),
                           QStringLiteral("LC_ALL=ru_RU.UTF-8"),
                           QStringLiteral("PULSE_SERVER=unix:/nonexistent")} +
               variables;
    }

    QTemporaryDir dir_;
    QString user_;
    QString why_;
    QString bus_;
    std::vector<std::unique_ptr<QProcess>> started_;
};


inline bool installed(const char* program)
{
    return !QStandardPaths::findExecutable(QLatin1String(program)).isEmpty();
}

// Waits for a compositor's socket in the session's runtime folder.
inline bool socketUp(const UserSession& s, const QString& name)
{
    return waitUntil([&] { return QFileInfo::exists(s.runtime() + QLatin1Char('/') + name); }, 30000, 100);
}

}  // namespace testing_support
