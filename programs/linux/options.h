// A program's command-line options and what reading the arguments gives,
// in standard C++: the program says which options it has and what they
// mean (command_line.h); Qt's parser splits the arguments and lays out the
// help (options.cpp). Windows' screen saver has a command line of its own
// (programs/windows/saver_command_line.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace programs::desktop {

struct CommandLineOption {
    std::vector<std::string> names;  // without their dashes; one letter for a short name
    std::string help;
    std::string valueName;  // empty: a switch, which takes no value
};

struct ParsedCommandLine {
    // Every name of each option given, with its last value ("" for a switch).
    std::map<std::string, std::string> given;
    std::vector<std::string> positional;
    // When the arguments could not be read: the first unknown option's name
    // (without its dashes), else the parser's own words for what is wrong.
    std::optional<std::string> unknownOption;
    std::optional<std::string> error;

    bool ok() const { return !unknownOption && !error; }
    bool isSet(const std::string& name) const { return given.count(name) != 0; }
    std::string value(const std::string& name) const
    {
        const auto found = given.find(name);
        return found == given.end() ? std::string() : found->second;
    }
};

// Reads the arguments (the program's name first) against the options. A word
// after a single dash is a long option, as screen-saver hosts write them
// (-root), and a value may follow its option or an "=".
ParsedCommandLine parseCommandLineOptions(const std::vector<std::string>& arguments,
                                          const std::vector<CommandLineOption>& options);

// The usage line naming the program, the description and the options laid
// out in columns. Needs the application object, which names the program.
std::string commandLineOptionsHelp(const std::string& description, const std::vector<CommandLineOption>& options);

}  // namespace programs::desktop
