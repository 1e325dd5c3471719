// The user's settings file, $XDG_CONFIG_HOME/shipclock/shipclock.conf: an
// INI file whose [Bells] group holds Enabled (true or false), QuietHours
// (HH:MM-HH:MM), Volume (0 to 100), Watches (continuous or dog), NewYear
// (true or false) and AllDay (true or false), whose [Display] group holds
// Monitors (all, primary or primary-dark), NightBrightness (10 to 100) and
// Drift (true or false), and whose [ScreenSaver] group holds IdleMinutes (1
// to 1440). The clock only reads it; the settings dialog writes it.
#pragma once

#include <QString>

#include <functional>

#include "settings/background_settings.h"
#include "settings/bell_settings.h"
#include "settings/display_settings.h"

namespace rt {

// Where the file lives: under $XDG_CONFIG_HOME, else ~/.config.
QString settingsFilePath();

// The bell settings the file gives. A missing file gives none. A file that
// cannot be read, or a key whose value is bad, is reported through `warn`,
// one line each naming the file and the key, and gives nothing for it.
bells::BellChoices readBellSettings(const QString& path, const std::function<void(const QString&)>& warn);

// Writes the whole [Bells] group, making the folder when needed. False,
// with the reason in `error`, when the file could not be written.
bool writeBellSettings(const QString& path, const bells::BellSettings& settings, QString& error);

// The picture's settings the file gives, as readBellSettings reads the
// bells': a bad key is reported, naming the file and the key. A file that
// cannot be read at all is left to readBellSettings to report.
display::DisplayChoices readDisplaySettings(const QString& path, const std::function<void(const QString&)>& warn);

// Writes the whole [Display] group, as writeBellSettings does [Bells].
bool writeDisplaySettings(const QString& path, const display::DisplaySettings& settings, QString& error);

// The settings of the clock that waits in the background, read as the
// bells' are: a bad value is reported through `warn` and gives nothing.
background::BackgroundChoices readBackgroundSettings(const QString& path,
                                                     const std::function<void(const QString&)>& warn);

// Writes [Bells] AllDay and [ScreenSaver] IdleMinutes (whole minutes),
// leaving the rest of the file as it is.
bool writeBackgroundSettings(const QString& path, const background::BackgroundSettings& settings, QString& error);

}  // namespace rt
