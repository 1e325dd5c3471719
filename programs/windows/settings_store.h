// The settings on Windows: values of the registry key
// HKEY_CURRENT_USER\Software\shipclock, each as text in the same words as
// the settings file on Linux (settings/schema.h). The key is flat: every
// section's values sit side by side under their names.
#pragma once

#include "settings/store.h"

namespace programs::windows {

class Win32SettingsStore final : public settings::Store {
public:
    std::string place() const override;
    std::string keyName(const std::string& section, const std::string& name) const override;
    // A string as it is, a number in decimal.
    std::optional<std::string> value(const std::string& section, const std::string& name) const override;
    // None: one key holds every section's values.
    std::vector<std::string> names(const std::string& section) const override;
    // Policies write a switch as the number 1 or 0.
    std::string switchText(std::string text) const override;
    // Makes the key when needed.
    bool write(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values,
               std::string& error) override;
};

}  // namespace programs::windows
