// A private session bus the tests start (dbus-daemon --session --nofork
// --print-address=1): its address, as the daemon prints it first.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/wait.h"

namespace testing_support {

inline const QStringList kSessionBusArguments = {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address=1")};

// Empty when the daemon said none in time.
inline QString busAddress(QProcess& bus)
{
    QString said;
    waitUntil(
        [&] {
            bus.waitForReadyRead(100);
            said += QString::fromLocal8Bit(bus.readAll());
            return said.contains(QLatin1Char('\n'));
        },
        20000);
    return said.section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace testing_support
