// What the command line asks for: the plain full-screen clock, the clock in
// a screen-saver host's window, the clock waiting in the background for the
// desktop to go idle, the settings dialog, or a word about the program; and
// the bells', the picture's and the waiting's settings given there, which
// win over the file's.
// It is read before anything needs a display, so that --help, --version
// and a mistyped option answer in any terminal.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "settings/background_settings.h"
#include "settings/bell_settings.h"
#include "settings/display_settings.h"

namespace rt {

// The screen-saver host's window the command line names, if any. Without
// one the program is the plain full-screen clock.
struct HostRequest {
    bool root = false;                  // --root
    std::optional<QString> windowId;    // --window-id ID
    bool hosted() const { return root || windowId.has_value(); }
};

// A window id: hexadecimal with a leading 0x, or decimal. Nullopt when the
// text is neither, or is 0.
std::optional<uint32_t> parseWindowId(const QString& text);

struct CommandLine {
    enum class Action { Clock, Background, Settings, Help, Version };
    Action action = Action::Clock;
    HostRequest host;
    bells::BellChoices bells;
    display::DisplayChoices display;
    background::BackgroundChoices background;
};

// Reads the arguments (the program's name first). The host options keep
// the single-dash spellings that screen-saver hosts use (-root). False, with
// a one-line message naming the option, for an unknown option, a missing
// value or a bad one.
bool parseCommandLine(const QStringList& arguments, CommandLine& request, QString& error);

// The text --help prints. Needs the application object.
QString commandLineHelp();

// "shipclock 1.1.0.14".
QString versionText();

}  // namespace rt
