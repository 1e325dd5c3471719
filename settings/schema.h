// Every setting the user may give, one row each: where a store keeps it
// (its section and name), what kind of value it is and its range, how its
// text is read and written, what a bad value leaves in force, and the
// command-line option that gives it, with its help. The settings file, the
// registry, the command line with its --help and both settings windows are
// made from these rows; the defaults are the settings types' own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/background_settings.h"
#include "settings/bell_settings.h"
#include "settings/display_settings.h"

namespace settings {

// What the settings are about; a program reads the parts it uses.
enum class Part { Bells, Display, Background };

// Values given in one place (the store or the command line); what is not
// given is left to the next.
struct Choices {
    settings::BellChoices bells;
    settings::DisplayChoices display;
    settings::BackgroundChoices background;
};

struct Settings {
    settings::BellSettings bells;
    settings::DisplaySettings display;
    settings::BackgroundSettings background;

    bool operator==(const Settings&) const = default;
};

// The defaults, overridden by the store, overridden by the command line.
Settings settle(const Choices& stored, const Choices& commandLine);

enum class Type { Switch, Percent, QuietHours, Words, Minutes, Text };

// How the command line gives a setting.
struct Option {
    const char* name = nullptr;       // without its dashes
    const char* valueName = nullptr;  // nullptr: a switch, which takes no value
    const char* help = nullptr;
    const char* wants = nullptr;      // what a good value is, as a refusal says
    // Takes the value (empty for a switch) into the choices; false when it
    // is not a good one.
    bool (*take)(std::string_view value, Choices& choices) = nullptr;
};

struct Key {
    Part part;
    const char* section;
    const char* name;
    Type type;
    int low = 0;  // the range of a number
    int high = 0;
    const char* wants = nullptr;  // what a good value is, as a warning says
    // Takes a stored text into the choices; false when it is not a good one.
    bool (*take)(std::string_view text, Choices& choices) = nullptr;
    // The value as a store keeps it.
    std::string (*text)(const Settings& settings) = nullptr;
    // What a bad value leaves in force, where that is not the default's text.
    const char* fallback = nullptr;
    Option option;
};

// Every key, the bells' first, then the picture's, then the waiting program's.
std::span<const Key> keys();

// The key of this section and name, or nullptr.
const Key* findKey(std::string_view section, std::string_view name);

// What a section's settings are about, as a warning of a stranger in it
// says ("the bells").
const char* sectionSubject(std::string_view section);

}  // namespace settings
