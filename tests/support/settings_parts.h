// The settings file read and written one part at a time, as the tests of
// each part's keys want it.
#pragma once

#include <QString>

#include <functional>

#include "programs/linux/settings_store.h"

namespace testing_support {

using FileWarn = std::function<void(const QString&)>;

// Asks the store for the bells part alone and hands back just that member; `warn` is passed on as
// it came.
inline settings::BellChoices readBellSettings(const QString& path, const FileWarn& warn)
{
    return programs::desktop::readSettingsFile(path, {settings::Part::Bells}, warn).bells;
}

inline settings::DisplayChoices readDisplaySettings(const QString& path, const FileWarn& warn)
{
    return programs::desktop::readSettingsFile(path, {settings::Part::Display}, warn).display;
}

inline settings::BackgroundChoices readBackgroundSettings(const QString& path, const FileWarn& warn)
{
    // The member is taken from a temporary result, so the function returns it by value: a
    // reference would dangle.
    return programs::desktop::readSettingsFile(path, {settings::Part::Background}, warn).background;
}

inline bool writeBellSettings(const QString& path, const settings::BellSettings& bellSettings, QString& error)
{
    // Starts from a new Settings, not from what the file holds: only the bells are filled in, so
    // the part list must name no other part.
    settings::Settings all;
    all.bells = bellSettings;
    return programs::desktop::writeSettingsFile(path, all, {settings::Part::Bells}, error);
}

inline bool writeDisplaySettings(const QString& path, const settings::DisplaySettings& displaySettings, QString& error)
{
    settings::Settings all;
    all.display = displaySettings;
    // The part listed must match the member filled above, as `all.display` is the only one that
    // carries the caller's values.
    return programs::desktop::writeSettingsFile(path, all, {settings::Part::Display}, error);
}

// The result and `error` are the store's own, passed through.
inline bool writeBackgroundSettings(const QString& path, const settings::BackgroundSettings& waiting, QString& error)
{
    settings::Settings all;
    all.background = waiting;
    return programs::desktop::writeSettingsFile(path, all, {settings::Part::Background}, error);
}

}  // namespace testing_support
