/*
 * Probes the session for sources of idleness and hands back the chosen one, not yet watching. The
 * probes fill one IdleOffers record, the choice depends on that record alone, and when it comes
 * out as None the same record yields the reason. So the record must be complete before either
 * function reads it. Probed sources that are not chosen are destroyed on return.
 */
#include "programs/linux/background/idle_source.h"

#include "programs/linux/background/idle_mutter.h"
#include "programs/linux/background/idle_wayland.h"
#include "programs/linux/background/idle_x11.h"

namespace programs::background {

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
        // The X flags play no part here: with waylandSession set, a record offering xIdleTime
        // alone still gives None.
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

std::string missingIdleSource(const IdleOffers& offers)
{
    const std::string mutter = "GNOME's org.gnome.Mutter.IdleMonitor is not on the session bus";
    if (offers.waylandSession) {
        const std::string display = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
        if (!offers.waylandReached)
            return "cannot reach the Wayland display " + display + ", and " + mutter;
        return "the Wayland compositor at " + display +
               " offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle, and " + mutter;
    }
    // Comes before the reached test, as xReached is false too when no display is named at all.
    if (!offers.xSession)
        return "no desktop session: neither WAYLAND_DISPLAY nor DISPLAY is set";
    const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    if (!offers.xReached)
        return "cannot open the X display " + display + ", and " + mutter;
    return "the X server at " + display + " has no IDLETIME counter (the SYNC extension), and " + mutter;
}

std::unique_ptr<IdleSource> openIdleSource(std::string& missing)
{
    IdleOffers offers;
    offers.waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // At most one of these two is opened, so the other stays null.
    std::unique_ptr<WaylandIdleSource> wayland;
    std::unique_ptr<XIdleTimeSource> x;
    if (offers.waylandSession)
        wayland = WaylandIdleSource::open(offers);
    else
        x = XIdleTimeSource::open(offers);
    std::unique_ptr<MutterIdleSource> mutter = MutterIdleSource::open(offers);
    const IdleSourceKind kind = chooseIdleSource(offers);
    switch (kind) {
    case IdleSourceKind::ExtIdleNotifier:
    case IdleSourceKind::KdeIdle:
        // Not null here: WaylandIdleSource::open sets these two offers only when it goes on to
        // return a source. The kind must be set before watch, which picks its protocol by it.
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

}  // namespace programs::background
