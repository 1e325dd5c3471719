// What the command line asks for: the plain full-screen clock, the clock in
// a screen-saver host's window, the clock waiting in the background for the
// desktop to go idle, the settings dialog, or a word about the program; and
// the settings given there, which win over the file's. Its options and
// their help are those of the program itself beside one for each setting
// (settings/schema.h); the platform's parser only splits the arguments and
// lays out the help (options.h).
// It is read before anything needs a display, so that --help, --version
// and a mistyped option answer in any terminal.
#pragma once

#include <string>
#include <vector>

#include "runtime/host_request.h"
#include "settings/schema.h"

namespace programs::desktop {

struct CommandLine {
    enum class Action { Clock, Background, Settings, Help, Version };
    Action action = Action::Clock;
    rt::HostRequest host;
    settings::Choices settings;
    // The settings' options given, in the rows' order, each as one argument
    // as this parser reads it again ("--drift", "--watches=dog"): what a
    // program started from this one is given to behave alike.
    std::vector<std::string> settingsArguments;
};

// Reads the arguments (the program's name first). The host options keep
// the single-dash spellings that screen-saver hosts use (-root). False, with
// a one-line message naming the option, for an unknown option, a missing
// value or a bad one.
bool parseCommandLine(const std::vector<std::string>& arguments, CommandLine& request, std::string& error);

// The text --help prints. Needs the application object.
std::string commandLineHelp();

// "shipclock 1.1.0.14".
std::string versionText();

}  // namespace programs::desktop
