// A place where the settings are kept between runs, as texts under a
// section and a name: the settings file on Linux, the registry on Windows.
// What the texts mean is the schema's (settings/schema.h); a store only
// keeps them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace settings {

class Store {
public:
    virtual ~Store() = default;

    // The store as a warning names it: the file's path, the registry key.
    virtual std::string place() const = 0;
    // A key as a warning names it, for example "[Bells] Volume".
    virtual std::string keyName(const std::string& section, const std::string& name) const = 0;
    // The text kept under the section and name; nullopt when there is none.
    virtual std::optional<std::string> value(const std::string& section, const std::string& name) const = 0;
    // Every name the section holds, known to the schema or not; a store
    // that cannot tell one section's from another's gives none.
    virtual std::vector<std::string> names(const std::string& section) const = 0;
    // A switch's text as the schema reads it, where the store has words of
    // its own for one.
    virtual std::string switchText(std::string text) const { return text; }
    // Keeps the texts in the section, leaving the rest of the store as it
    // is; an empty text takes its key out of the store (a setting left to
    // its default that is not one value, such as an idle time before the
    // desktop's). False, with what went wrong, when it could not.
    virtual bool write(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values,
                       std::string& error) = 0;
};

}  // namespace settings
