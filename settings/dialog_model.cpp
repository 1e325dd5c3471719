/*
 * Gives the settings windows their ranges, lists and state. The ranges are looked up in the
 * schema's key table, so a control has the limits of the key it sets. DialogModel::of fills a
 * model from settings, enabled tells from its present state which controls can be used, and chosen
 * turns it back into settings.
 */
#include "settings/dialog_model.h"

#include <algorithm>

namespace settings {

namespace {

constexpr int kPercentPage = 10;
// Unset quiet hours suggest a night's rest.
constexpr settings::QuietHours kSuggestedQuietHours{22 * 60, 7 * 60};

constexpr settings::Watches kWatchesShown[] = {settings::Watches::Continuous, settings::Watches::Dog};
constexpr settings::LockChoice kLockShown[] = {settings::LockChoice::Desktop, settings::LockChoice::Always,
                                               settings::LockChoice::Never};
constexpr settings::Monitors kMonitorsShown[] = {settings::Monitors::All, settings::Monitors::Primary,
                                                settings::Monitors::PrimaryDark};

Range rangeOf(const char* section, const char* name)
{
    // The pair must name a row of the key table, spelled as there: findKey gives nullptr for
    // others.
    const Key* key = findKey(section, name);
    return {key->low, key->high};
}

Slider percentSlider(const char* section, const char* name)
{
    const Range range = rangeOf(section, name);
    return {range.low, range.high, kPercentPage, kPercentPage};
}

}  // namespace

Slider volumeSlider()
{
    return percentSlider("Bells", "Volume");
}

Slider nightBrightnessSlider()
{
    return percentSlider("Display", "NightBrightness");
}

Range idleMinutesRange()
{
    return rangeOf("ScreenSaver", "IdleMinutes");
}

Range screenOffMinutesRange()
{
    return rangeOf("ScreenSaver", "ScreenOffMinutes");
}

std::span<const settings::LockChoice> lockShown()
{
    // The span views a static array, so it stays valid for the whole run.
    return kLockShown;
}

std::span<const settings::Watches> watchesShown()
{
    return kWatchesShown;
}

std::span<const settings::Monitors> monitorsShown()
{
    return kMonitorsShown;
}

DialogModel DialogModel::of(const Settings& settings, bool background)
{
    DialogModel model;
    model.settings = settings;
    model.quiet = !settings.bells.quietHours.none();
    model.quietShown = model.quiet ? settings.bells.quietHours : kSuggestedQuietHours;
    model.background = background;
    // Whole minutes, but no less than 1, the box's lowest: 90 seconds show as 1, and so do 30. The
    // exact seconds stay in model.settings; unset, the default of 10 is shown.
    if (const std::optional<int> idle = settings.background.idleSeconds)
        model.idleMinutesShown = std::max(1, *idle / settings::kSecondsPerMinute);
    return model;
}

bool DialogModel::enabled(Control control) const
{
    // The answers depend on bells, quiet, background and the idle time, so they must be asked for
    // again when one of these changes.
    const bool bells = settings.bells.enabled;
    switch (control) {
    case Control::Quiet:
    case Control::Watches:
    case Control::NewYear:
        return bells;
    case Control::QuietFrom:
    case Control::QuietTo:
        return bells && quiet;
    case Control::IdleWhen:
    case Control::Lock:
    case Control::ScreenOffMinutes:
        return background;
    case Control::IdleMinutes:
        return background && settings.background.idleSeconds.has_value();
    case Control::BellsAllDay:
        return bells && background;
    default:
        return true;
    }
}

Settings DialogModel::chosen() const
{
    Settings s = settings;
    // With quiet off the times stay in quietShown, while the result gets 00:00-00:00, which means
    // none.
    s.bells.quietHours = quiet ? quietShown : settings::QuietHours{};
    return s;
}

}  // namespace settings
