// The bells' and the picture's settings on Windows: values of the registry
// key HKEY_CURRENT_USER\Software\shipclock, each as text in the same words
// as the settings file on Linux ("Enabled" true or false, "QuietHours"
// HH:MM-HH:MM, "Volume" 0 to 100, "Watches" continuous or dog, "NewYear"
// true or false; "Monitors" all, primary or primary-dark, "NightBrightness"
// 10 to 100, "Drift" true or false). A value missing or not understood
// leaves that setting at its default.
#pragma once

#include <functional>
#include <string>

#include "settings/bell_settings.h"
#include "settings/display_settings.h"

namespace rt::win32 {

bells::BellChoices readBellSettings();
// False, with what went wrong, when the key cannot be written.
bool writeBellSettings(const bells::BellSettings& settings, std::string& error);

// A value not understood is told to `warn`, naming the key, the value and
// the default used instead.
display::DisplayChoices readDisplaySettings(const std::function<void(const std::string&)>& warn = {});
bool writeDisplaySettings(const display::DisplaySettings& settings, std::string& error);

}  // namespace rt::win32
