#include "programs/linux/desktop_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace programs::desktop {

DesktopTimes readDesktopTimes(const std::function<void(const std::string&)>&)
{
    DesktopTimes times;
    const QString file =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kscreenlockerrc"));
    if (file.isEmpty())
        return times;
    const QSettings kde(file, QSettings::IniFormat);
    times.desktop = "KDE Plasma";
    if (kde.value(QStringLiteral("Daemon/Autolock"), true).toBool())
        times.lockSeconds = kde.value(QStringLiteral("Daemon/Timeout"), 5).toInt() * 60;
    return times;
}

}  // namespace programs::desktop
