/*
 * Turns the program's arguments into a CommandLine and writes the help and version texts. One
 * ordered table yields the option list, the program's own options mixed with those of the
 * settings, and both the parser and the help are given that list. parseCommandLine deals with the
 * parser's failures first, then has each setting given check and store its value, then reads the
 * host's options, and picks the action last. Each error message ends in the same hint.
 */
#include "programs/linux/command_line.h"

#include <optional>

#include "programs/linux/options.h"
#include "runtime/shown_text.h"

namespace programs::desktop {

namespace {

const std::string kRoot = "root";
const std::string kWindowId = "window-id";
const std::string kSettings = "settings";
const std::string kBackground = "background";
const std::string kHelp = "help";
const std::string kVersion = "version";
const char* const kWindowIdWants = "a window id, in hexadecimal with 0x or in decimal";

const char* const kDescription =
    "A full-screen nautical clock that strikes the ship's bells every half hour.\n"
    "Settings are read from $XDG_CONFIG_HOME/shipclock/shipclock.conf\n"
    "(~/.config/shipclock/shipclock.conf); the options below win over it.\n"
    "Your own dates, shown with the holidays, are read from\n"
    "$XDG_CONFIG_HOME/shipclock/dates.txt.";

// Where in the help the settings of a part come, among the program's own
// options.
enum class Entry { Root, WindowId, Bells, Display, Settings, Background, BackgroundSettings, Help, Version };
// The order of the help. An entry missing here would also be unknown to the parser, since
// options() serves both.
constexpr Entry kHelpOrder[] = {Entry::Root,     Entry::WindowId,   Entry::Bells,
                                Entry::Display,  Entry::Settings,   Entry::Background,
                                Entry::BackgroundSettings, Entry::Help, Entry::Version};

// A setting without a value name is a plain switch. Its null pointer becomes an empty string here,
// because a std::string cannot be made from null.
CommandLineOption optionOf(const settings::Option& option)
{
    return {{option.name}, option.help, option.valueName ? option.valueName : ""};
}

// Keeps the order of settings::keys() within the part; a key without an option name gets no place
// on the command line.
void addSettingsOf(std::vector<CommandLineOption>& options, settings::Part part)
{
    for (const settings::Key& key : settings::keys())
        if (key.part == part && key.option.name)
            options.push_back(optionOf(key.option));
}

void addEntry(std::vector<CommandLineOption>& options, Entry entry)
{
    switch (entry) {
    case Entry::Root:
        options.push_back({{kRoot}, "Draw into the screen saver's window (XSCREENSAVER_WINDOW), else the root window.", ""});
        break;
    case Entry::WindowId:
        options.push_back({{kWindowId}, "Draw into the window with this id.", "ID"});
        break;
    case Entry::Bells:
        addSettingsOf(options, settings::Part::Bells);
        break;
    case Entry::Display:
        addSettingsOf(options, settings::Part::Display);
        break;
    case Entry::Settings:
        options.push_back({{kSettings}, "Open the settings window.", ""});
        break;
    case Entry::Background:
        options.push_back({{kBackground},
                           "Wait in the background and show the clock whenever the desktop has been idle\n"
                           "for a while; one per session.",
                           ""});
        break;
    case Entry::BackgroundSettings:
        addSettingsOf(options, settings::Part::Background);
        break;
    case Entry::Help:
        options.push_back({{"h", kHelp}, "Show this help and exit.", ""});
        break;
    case Entry::Version:
        options.push_back({{kVersion}, "Show the version and exit.", ""});
        break;
    }
}

std::vector<CommandLineOption> options()
{
    std::vector<CommandLineOption> options;
    for (Entry entry : kHelpOrder)
        addEntry(options, entry);
    return options;
}

const char* const kHint = "; see shipclock --help";

// The parser's own sentence ends in a full stop, which would stand before
// the hint's semicolon.
std::string withoutFullStop(std::string text)
{
    // Takes off one full stop at most: "Bad value." becomes "Bad value", and the hint then follows
    // as "; see shipclock --help".
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// The argument as the user wrote it, for messages: "-root" stays "-root".
std::string spelling(const std::vector<std::string>& arguments, const std::string& name)
{
    for (const std::string& arg : arguments) {
        // Cuts off a value joined with '=', so "-watches=dog" gives "-watches"; without a '=' the
        // whole argument is kept.
        const std::string bare = arg.substr(0, arg.find('='));
        if (bare == "--" + name || bare == "-" + name)
            return bare;
    }
    // Not found in either spelling: the message falls back to the two-dash form.
    return "--" + name;
}

// A value-taking option at the very end has lost its value: what it needs.
std::optional<std::string> lostValue(const std::vector<std::string>& arguments)
{
    // With the program's name alone there is no option that could have lost its value.
    if (arguments.size() < 2)
        return std::nullopt;
    // The whole last argument must equal the option as spelled. A final "--window-id" matches and
    // gets "--window-id needs a window id, ...", but "--window-id=5" has its value and does not
    // match.
    const auto endsWith = [&](const std::string& name) { return arguments.back() == spelling(arguments, name); };
    if (endsWith(kWindowId))
        return spelling(arguments, kWindowId) + " needs " + kWindowIdWants;
    for (const settings::Key& key : settings::keys()) {
        const settings::Option& option = key.option;
        // Switches are passed over, as they have no value to lose.
        if (option.name && option.valueName && endsWith(option.name))
            return spelling(arguments, option.name) + " needs " + option.wants;
    }
    return std::nullopt;
}

}  // namespace

bool parseCommandLine(const std::vector<std::string>& arguments, CommandLine& request, std::string& error)
{
    const programs::desktop::ParsedCommandLine parsed = programs::desktop::parseCommandLineOptions(arguments, options());
    // Tested before the general error, so that the message names the option as the user typed it.
    if (parsed.unknownOption) {
        error = "unknown option " + rt::shownText(spelling(arguments, *parsed.unknownOption)) + kHint;
        return false;
    }
    if (parsed.error) {
        // A value lost at the end gets our own sentence, which says what the option wants; for
        // other errors the parser's sentence is used.
        error = lostValue(arguments).value_or(rt::shownText(withoutFullStop(*parsed.error))) + kHint;
        return false;
    }
    if (!parsed.positional.empty()) {
        error = "unexpected argument \"" + rt::shownText(parsed.positional.front()) + "\"" + kHint;
        return false;
    }

    for (const settings::Key& key : settings::keys()) {
        const settings::Option& option = key.option;
        if (!option.name || !parsed.isSet(option.name))
            continue;
        const std::string value = parsed.value(option.name);
        // take() both checks the value and stores it. Settings accepted before a bad one stay in
        // `request`, so a caller should use `request` only when the result is true.
        if (!option.take(value, request.settings)) {
            error = spelling(arguments, option.name) + " takes " + option.wants + ", not \"" + rt::shownText(value) + "\"" +
                    kHint;
            return false;
        }
        // Rebuilt in one form whatever the user typed: "-watches dog" becomes "--watches=dog", one
        // argument that cannot be split from its value.
        request.settingsArguments.push_back("--" + std::string(option.name) + (option.valueName ? "=" + value : ""));
    }

    request.host.root = parsed.isSet(kRoot);
    // Kept as text; whether it is a valid window id is not checked here.
    if (parsed.isSet(kWindowId))
        request.host.windowId = parsed.value(kWindowId);

    // Comes before the choice of action, so this clash is an error even when --help is given too.
    if (parsed.isSet(kBackground) && request.host.hosted()) {
        error = spelling(arguments, kBackground) + " shows the clock on its own and takes no host's window" + kHint;
        return false;
    }

    // The first match wins when several are given: "--background --help" shows the help. With none
    // of them the action keeps its default, Clock.
    if (parsed.isSet(kHelp))
        request.action = CommandLine::Action::Help;
    else if (parsed.isSet(kVersion))
        request.action = CommandLine::Action::Version;
    else if (parsed.isSet(kSettings))
        request.action = CommandLine::Action::Settings;
    else if (parsed.isSet(kBackground))
        request.action = CommandLine::Action::Background;
    return true;
}

std::string commandLineHelp()
{
    return programs::desktop::commandLineOptionsHelp(kDescription, options());
}

std::string versionText()
{
    // The compiler joins the two pieces, so SHIPCLOCK_VERSION must be defined as a quoted string.
    return "shipclock " SHIPCLOCK_VERSION;
}

}  // namespace programs::desktop
