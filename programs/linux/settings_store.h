// The user's settings file, $XDG_CONFIG_HOME/shipclock/shipclock.conf: an
// INI file, one group for each section of the settings (settings/schema.h
// says which keys each holds and what they take). The clock only reads it;
// the settings dialog writes it.
#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

#include "settings/schema.h"
#include "settings/store.h"

class QSettings;

namespace programs::desktop {

// Where the file lives: under $XDG_CONFIG_HOME, else ~/.config.
QString settingsFilePath();

// The file as a store of the settings.
class QtSettingsStore final : public settings::Store {
public:
    // A file that is missing, cannot be read or is not of the INI kind
    // gives nothing; the last two are told through `warn`, once.
    QtSettingsStore(const QString& path, const std::function<void(const QString&)>& warn = {});
    ~QtSettingsStore() override;

    std::string place() const override;
    std::string keyName(const std::string& section, const std::string& name) const override;
    std::optional<std::string> value(const std::string& section, const std::string& name) const override;
    std::vector<std::string> names(const std::string& section) const override;
    bool write(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values,
               std::string& error) override;

private:
    QString path_;
    std::unique_ptr<QSettings> read_;  // nullptr when the file gives nothing
};

// The choices the file gives for the parts: a missing file gives none; a
// file that cannot be read, a bad value or a key the settings do not know
// is told through `warn`, one line each naming the file (and the key).
settings::Choices readSettingsFile(const QString& path, std::initializer_list<settings::Part> parts,
                                   const std::function<void(const QString&)>& warn);
// The same for the user's own file, at settingsFilePath().
settings::Choices readUserSettings(std::initializer_list<settings::Part> parts,
                                   const std::function<void(const std::string&)>& warn);

// Writes every key of the parts, making the folder when needed; the file's
// other keys stay as they are. False, with the reason in `error`, when the
// file could not be written.
bool writeSettingsFile(const QString& path, const settings::Settings& settings,
                       std::initializer_list<settings::Part> parts, QString& error);

}  // namespace programs::desktop
