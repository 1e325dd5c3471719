// The settings file read and written one part at a time, as the tests of
// each part's keys want it.
#pragma once

#include <QString>

#include <functional>

#include "runtime/qt/settings_store.h"

namespace testing_support {

using FileWarn = std::function<void(const QString&)>;

inline bells::BellChoices readBellSettings(const QString& path, const FileWarn& warn)
{
    return rt::readSettingsFile(path, {settings::Part::Bells}, warn).bells;
}

inline display::DisplayChoices readDisplaySettings(const QString& path, const FileWarn& warn)
{
    return rt::readSettingsFile(path, {settings::Part::Display}, warn).display;
}

inline background::BackgroundChoices readBackgroundSettings(const QString& path, const FileWarn& warn)
{
    return rt::readSettingsFile(path, {settings::Part::Background}, warn).background;
}

inline bool writeBellSettings(const QString& path, const bells::BellSettings& bellSettings, QString& error)
{
    settings::Settings all;
    all.bells = bellSettings;
    return rt::writeSettingsFile(path, all, {settings::Part::Bells}, error);
}

inline bool writeDisplaySettings(const QString& path, const display::DisplaySettings& displaySettings, QString& error)
{
    settings::Settings all;
    all.display = displaySettings;
    return rt::writeSettingsFile(path, all, {settings::Part::Display}, error);
}

inline bool writeBackgroundSettings(const QString& path, const background::BackgroundSettings& waiting, QString& error)
{
    settings::Settings all;
    all.background = waiting;
    return rt::writeSettingsFile(path, all, {settings::Part::Background}, error);
}

}  // namespace testing_support
