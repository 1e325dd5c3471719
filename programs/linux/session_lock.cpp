#include "programs/linux/session_lock.h"

#include "programs/linux/session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>
#include <QStandardPaths>

#include <glib.h>
#include <memory>
#include <unistd.h>

namespace programs::desktop {

namespace {

// A locker shows its lock screen before it answers; one that takes longer
// than this has failed, and the clock stays on rather than show the desktop.
constexpr int kLockTimeoutMs = 15000;

// A lock command that forks once its lock holds (swaylock -f) returns by
// then; one still running then is a locker that does not fork, and holds.
constexpr int kCommandLocksMs = 5000;

const QString kGnome = QStringLiteral("org.gnome.ScreenSaver");
const QString kFreedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kLogind = QStringLiteral("org.freedesktop.login1");

// The command's words as a shell splits them (quotes, backslashes), with
// nothing of a shell's expansions; none where it cannot be split.
QStringList commandWords(const std::string& command)
{
    QStringList words;
    gchar** argv = nullptr;
    if (g_shell_parse_argv(command.c_str(), nullptr, &argv, nullptr)) {
        for (gchar** word = argv; *word; ++word)
            words << QString::fromUtf8(*word);
        g_strfreev(argv);
    }
    return words;
}

// This process's logind session.
QString logindSession(QDBusConnection& system)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
                                                    QStringLiteral("org.freedesktop.login1.Manager"),
                                                    QStringLiteral("GetSessionByPID"));
    m.setArguments({uint(::getpid())});
    const QDBusReply<QDBusObjectPath> reply = system.call(m, QDBus::Block, kLockTimeoutMs);
    return reply.isValid() ? reply.value().path() : QString();
}

bool answered(const QDBusMessage& reply, std::string& error)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    error = reply.errorMessage().isEmpty() ? reply.errorName().toStdString() : reply.errorMessage().toStdString();
    return false;
}

}  // namespace

bool sessionLocked()
{
    const QDBusConnection session = QDBusConnection::sessionBus();
    for (const QString& service : {kGnome, kFreedesktop}) {
        if (!onTheBus(session, service))
            continue;
        const QDBusMessage m = QDBusMessage::createMethodCall(
            service, service == kGnome ? QStringLiteral("/org/gnome/ScreenSaver") : QStringLiteral("/ScreenSaver"),
            service, QStringLiteral("GetActive"));
        const QDBusReply<bool> reply = session.call(m, QDBus::Block, kLockTimeoutMs);
        if (reply.isValid())
            return reply.value();
    }
    return false;
}

SessionLock::SessionLock(std::string command) : command_(std::move(command)) {}

SessionLock::Locker SessionLock::find() const
{
    if (!command_.empty())
        return Locker::Command;
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (onTheBus(session, kGnome))
        return Locker::Gnome;
    if (onTheBus(session, kFreedesktop))
        return Locker::FreedesktopScreenSaver;
    QDBusConnection system = QDBusConnection::systemBus();
    if (onTheBus(system, kLogind) && !logindSession(system).isEmpty())
        return Locker::Logind;
    return Locker::None;
}

bool SessionLock::reachable(std::string& why) const
{
    if (!command_.empty()) {
        const QStringList words = commandWords(command_);
        if (words.isEmpty() || QStandardPaths::findExecutable(words.first()).isEmpty()) {
            why = "the lock command " + command_ + " cannot be run";
            return false;
        }
        return true;
    }
    if (find() != Locker::None)
        return true;
    why = "no screen locker answers on the session bus (org.gnome.ScreenSaver, org.freedesktop.ScreenSaver) "
          "and logind has no session of this program";
    return false;
}

bool SessionLock::lock(std::string& error) const
{
    const Locker locker = find();
    switch (locker) {
    case Locker::Command: {
        // The words are run as they are, by no shell: the command's own
        // quoting is all there is.
        QStringList words = commandWords(command_);
        if (words.isEmpty()) {
            error = "the lock command is empty";
            return false;
        }
        // Kept past this program's end: a locker that does not fork holds
        // its lock for as long as it runs.
        auto process = std::make_unique<QProcess>();
        QProcess& p = *process;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString program = words.takeFirst();
        p.start(program, words);
        if (!p.waitForFinished(kCommandLocksMs)) {
            if (p.state() == QProcess::Running) {
                process.release();
                return true;
            }
            error = "the lock command " + command_ + " could not be started";
            return false;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            error = "the lock command " + command_ + " failed";
            return false;
        }
        return true;
    }
    case Locker::Gnome:
    case Locker::FreedesktopScreenSaver: {
        const bool gnome = locker == Locker::Gnome;
        const QDBusMessage m = QDBusMessage::createMethodCall(
            gnome ? kGnome : kFreedesktop, gnome ? QStringLiteral("/org/gnome/ScreenSaver") : QStringLiteral("/ScreenSaver"),
            gnome ? kGnome : kFreedesktop, QStringLiteral("Lock"));
        return answered(QDBusConnection::sessionBus().call(m, QDBus::Block, kLockTimeoutMs), error);
    }
    case Locker::Logind: {
        QDBusConnection system = QDBusConnection::systemBus();
        const QDBusMessage m = QDBusMessage::createMethodCall(kLogind, logindSession(system),
                                                              QStringLiteral("org.freedesktop.login1.Session"),
                                                              QStringLiteral("Lock"));
        return answered(system.call(m, QDBus::Block, kLockTimeoutMs), error);
    }
    case Locker::None:
        break;
    }
    error = "no screen locker answers";
    return false;
}

}  // namespace programs::desktop
