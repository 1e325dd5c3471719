// KDE's configuration files as its own library writes them: groups in
// brackets, nested ones as [AC][DimDisplay], and key=value lines; a key may
// carry markers such as [$i] (kept by the administrator) or a language
// ([ru]). Read without KDE's library, which is built for another Qt: the
// program needs a few numbers from two files.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace programs::desktop {

class KdeConfig {
public:
    // Reads one file's text over what was read before, so that the system's
    // files read first are overridden by the user's, as KDE cascades them.
    // Lines it cannot read are passed over, as KDE passes them over.
    void read(std::string_view text);

    // The value under a group, nested groups joined by '/' ("AC/DimDisplay").
    std::optional<std::string> value(const std::string& group, const std::string& key) const;
    bool hasGroup(const std::string& group) const;

private:
    std::map<std::string, std::map<std::string, std::string>> groups_;
};

// KDE's number: optional sign and digits alone; nothing when it is none or
// does not fit an int.
std::optional<int> kdeNumber(std::string_view text);
// KDE's switch: true, on, yes or 1; false, off, no or 0; nothing otherwise.
std::optional<bool> kdeSwitch(std::string_view text);

}  // namespace programs::desktop
