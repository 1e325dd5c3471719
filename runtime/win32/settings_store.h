// The bells' settings on Windows: values of the registry key
// HKEY_CURRENT_USER\Software\shipclock, each as text in the same words as
// the settings file on Linux ("Enabled" true or false, "QuietHours"
// HH:MM-HH:MM, "Volume" 0 to 100, "Watches" continuous or dog, "NewYear"
// true or false). A value missing or not understood leaves that setting at
// its default.
#pragma once

#include <string>

#include "settings/bell_settings.h"

namespace rt::win32 {

bells::BellChoices readBellSettings();
// False, with what went wrong, when the key cannot be written.
bool writeBellSettings(const bells::BellSettings& settings, std::string& error);

}  // namespace rt::win32
