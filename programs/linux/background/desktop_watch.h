// Follows the desktop's own settings while the waiting program waits, so
// that an idle time set before the desktop's moves with it: KDE's files
// through a watch on the user's configuration folder (KDE writes a file
// anew and renames it over the old one, which a watch on the file alone
// would lose), GNOME's keys through GSettings' own notices of a change,
// which come through GLib's main loop (Qt's event loop runs it where Qt
// was built with GLib, as Debian's is; elsewhere those notices never come).
// The X server tells nobody when its screen saver's times change (a
// desktop's power manager may set them after the waiting program started
// with the session): outside a Wayland session, a look once a minute, one
// round trip to the server, is what follows them.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

namespace programs::background {

class DesktopWatch final : public QObject {
public:
    DesktopWatch();
    ~DesktopWatch() override;

    // The desktop's settings may have changed: called from the event loop.
    std::function<void()> onChanged;

private:
    struct Gnome;
    QFileSystemWatcher* files_ = nullptr;
    QTimer* xServer_ = nullptr;
    std::unique_ptr<Gnome> gnome_;
};

}  // namespace programs::background
