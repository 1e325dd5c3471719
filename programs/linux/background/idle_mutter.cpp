/*
 * Learns of idleness from Mutter over the session bus. open() finds out whether the service is
 * there, and watch() asks for a watch that fires after the idle time. When it fires, a second
 * watch is set for the user's return, and the two ids tell watchFired() which callback to call. An
 * id of 0 means no watch throughout. The calls that need an answer block the caller, up to a time
 * limit.
 */
#include "programs/linux/background/idle_mutter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>

#include "programs/linux/session_bus.h"

namespace programs::background {

namespace {
const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString kInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kSessionService = QStringLiteral("org.gnome.SessionManager");
const QString kSessionPath = QStringLiteral("/org/gnome/SessionManager");
// GNOME's inhibition flag for idleness.
constexpr uint kInhibitIdle = 8;
constexpr int kCallTimeoutMs = 5000;

bool onTheBus(const QString& service)
{
    return programs::desktop::onTheBus(QDBusConnection::sessionBus(), service);
}
}  // namespace

std::unique_ptr<MutterIdleSource> MutterIdleSource::open(IdleOffers& offers)
{
    // With neither variable there is no session bus to look for, and `offers` is left as it was.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    offers.mutter = onTheBus(kService);
    return offers.mutter ? std::unique_ptr<MutterIdleSource>(new MutterIdleSource) : nullptr;
}

MutterIdleSource::MutterIdleSource() = default;
// Mutter keeps a client's watches while its connection lasts, and the
// session bus's lasts as long as the program: a source made afresh for a
// new idle time takes its own out.
MutterIdleSource::~MutterIdleSource()
{
    // monitor_ is made in watch(), so a source that never watched has nothing to take out.
    if (!monitor_)
        return;
    for (const uint watch : {idleWatch_, activeWatch_})
        if (watch != 0)
            monitor_->asyncCall(QStringLiteral("RemoveWatch"), watch);
}

bool MutterIdleSource::watch(int idleMs, std::string& error)
{
    // Kept for a later mutter, and 64 bits wide without sign because D-Bus checks argument types
    // and AddIdleWatch takes that one.
    idleMs_ = quint64(idleMs);
    QDBusConnection bus = QDBusConnection::sessionBus();
    monitor_ = std::make_unique<QDBusInterface>(kService, kPath, kInterface, bus);
    monitor_->setTimeout(kCallTimeoutMs);
    // Connected before the watch is added, so that a firing right after is not missed.
    bus.connect(kService, kPath, kInterface, QStringLiteral("WatchFired"), this, SLOT(watchFired(uint)));
    owner_ = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // The ids belonged to the mutter that left; a new one may give the same numbers to
                // other watches. With no new owner, nothing more is done until one comes.
                idleWatch_ = activeWatch_ = 0;
                // A new mutter: its watches are made afresh.
                if (QString why; !newOwner.isEmpty() && !addIdleWatch(why))
                    qWarning("shipclock: %s", qPrintable(why));
            });
    QString why;
    const bool added = addIdleWatch(why);
    // Empty on success, as addIdleWatch() sets `why` only when it fails.
    error = why.toStdString();
    return added;
}

bool MutterIdleSource::addIdleWatch(QString& error)
{
    const QDBusReply<uint> reply = monitor_->call(QStringLiteral("AddIdleWatch"), idleMs_);
    if (!reply.isValid()) {
        error = reply.error().message();
        return false;
    }
    idleWatch_ = reply.value();
    return true;
}

void MutterIdleSource::addActiveWatch()
{
    const QDBusReply<uint> reply = monitor_->call(QStringLiteral("AddUserActiveWatch"));
    // If this is refused, onActive is not called for this idle period; the idle watch stays and
    // the next firing tries again.
    activeWatch_ = reply.isValid() ? reply.value() : 0;
}

void MutterIdleSource::watchFired(uint id)
{
    // Otherwise 0 would match an idleWatch_ that is not set and report idleness.
    if (id == 0)
        return;
    // With idle watch 7 and active watch 9, a 7 sets a new active watch and calls onIdle; a 9
    // clears activeWatch_ and calls onActive. The active watch is asked for before onIdle, so that
    // the user's return during the callback is still told.
    if (id == idleWatch_) {
        // A watch for the user's return fires once and is gone.
        addActiveWatch();
        if (onIdle)
            onIdle();
    } else if (id == activeWatch_) {
        activeWatch_ = 0;
        if (onActive)
            onActive();
    }
}

// No session manager, an error or a late answer all count as not inhibited, so the clock may then
// start.
bool sessionInhibitsIdleness()
{
    if (!onTheBus(kSessionService))
        return false;
    QDBusInterface session(kSessionService, kSessionPath, kSessionService, QDBusConnection::sessionBus());
    session.setTimeout(kCallTimeoutMs);
    const QDBusReply<bool> reply = session.call(QStringLiteral("IsInhibited"), kInhibitIdle);
    return reply.isValid() && reply.value();
}

}  // namespace programs::background
