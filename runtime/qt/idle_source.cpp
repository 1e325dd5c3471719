/*
 * Finds out what the session offers for measuring idleness, ranks it, and returns the opened
 * winner or a text saying what is lacking. openIdleSource() passes one IdleOffers through the
 * opening of the sources; chooseIdleSource() then decides from it alone, and missingIdleSource()
 * words the failure from the same facts. A Wayland session does not fall back to the X counter.
 */
#include "runtime/qt/idle_source.h"

#include "runtime/qt/idle_mutter.h"
#include "runtime/qt/idle_wayland.h"
#include "runtime/qt/idle_x11.h"

namespace rt {

// The order of the tests is the ranking. With both ext_idle_notifier and Mutter on Wayland the
// first wins; with both Mutter and IDLETIME on X, Mutter does.
IdleSourceKind chooseIdleSource(const IdleOffers& offers)
{
    if (offers.waylandSession) {
        // The compositor's own protocol honours the idle inhibitors that
        // video players hold; GNOME's compositor offers D-Bus instead.
        if (offers.extIdleNotifier)
            return IdleSourceKind::ExtIdleNotifier;
        if (offers.kdeIdle)
            return IdleSourceKind::KdeIdle;
        if (offers.mutter)
            return IdleSourceKind::Mutter;
        return IdleSourceKind::None;
    }
    // On X, GNOME's compositor sees all input too, and honours the
    // session's inhibitors.
    if (offers.mutter)
        return IdleSourceKind::Mutter;
    if (offers.xIdleTime)
        return IdleSourceKind::XIdleTime;
    return IdleSourceKind::None;
}

// Names the furthest point reached: no session, a display that cannot be reached, or one without
// the needed extension. It is meant for a choice of None, since the clause about Mutter is added
// without testing offers.mutter.
QString missingIdleSource(const IdleOffers& offers)
{
    const QString mutter = QStringLiteral("GNOME's org.gnome.Mutter.IdleMonitor is not on the session bus");
    if (offers.waylandSession) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (!offers.waylandReached)
            return QStringLiteral("cannot reach the Wayland display %1, and %2").arg(display, mutter);
        return QStringLiteral("the Wayland compositor at %1 offers neither ext_idle_notifier_v1 nor "
                              "org_kde_kwin_idle, and %2")
            .arg(display, mutter);
    }
    if (!offers.xSession)
        return QStringLiteral("no desktop session: neither WAYLAND_DISPLAY nor DISPLAY is set");
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!offers.xReached)
        return QStringLiteral("cannot open the X display %1, and %2").arg(display, mutter);
    return QStringLiteral("the X server at %1 has no IDLETIME counter (the SYNC extension), and %2")
        .arg(display, mutter);
}

std::unique_ptr<IdleSource> openIdleSource(QString& missing)
{
    IdleOffers offers;
    // A WAYLAND_DISPLAY set to nothing counts as unset, so X is tried.
    offers.waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    std::unique_ptr<WaylandIdleSource> wayland;
    std::unique_ptr<XIdleTimeSource> x;
    // Just one of the two pointers is filled. The choice respects this, as it names a Wayland kind
    // only in a Wayland session and XIdleTime only outside one.
    if (offers.waylandSession)
        wayland = WaylandIdleSource::open(offers);
    else
        x = XIdleTimeSource::open(offers);
    std::unique_ptr<MutterIdleSource> mutter = MutterIdleSource::open(offers);
    const IdleSourceKind kind = chooseIdleSource(offers);
    switch (kind) {
    case IdleSourceKind::ExtIdleNotifier:
    case IdleSourceKind::KdeIdle:
        // The one Wayland source serves two protocols, so it is told which was chosen before it is
        // handed over.
        wayland->use(kind);
        return wayland;
    case IdleSourceKind::Mutter:
        return mutter;
    case IdleSourceKind::XIdleTime:
        return x;
    case IdleSourceKind::None:
        break;
    }
    missing = missingIdleSource(offers);
    return nullptr;
}

}  // namespace rt
