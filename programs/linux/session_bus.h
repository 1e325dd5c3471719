// Whether a service answers on a D-Bus connection now: the desktop's
// lockers, inhibitors and idle monitors are asked only where they are.
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QString>

namespace programs::desktop {

inline bool onTheBus(const QDBusConnection& bus, const QString& service)
{
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service).value();
}

}  // namespace programs::desktop
