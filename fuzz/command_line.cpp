// The program's command line on Linux, read as the programs read it: the
// input is the arguments after the program's name, each ended by a NUL
// byte, decoded as the programs decode their argv
// (programs::desktop::programArguments) and then read
// (programs::desktop::parseCommandLine); the bytes as they are, which may
// not be UTF-8, are read too. Decoded, an argument is UTF-8, and one that
// was is unchanged. Refused, the command line says why in one line; taken,
// its settings are within their rows' ranges and usable, the arguments it
// hands a program started from it read again as the same settings, a
// host's window it names is one the host reads or refuses in one line, and
// the help or the version it asks for is what the program prints.
#include <QCoreApplication>

#include "fuzz/settings_checks.h"
#include "programs/linux/command_line.h"
#include "programs/linux/program_arguments.h"
#include "runtime/window_id.h"

namespace {

// --help names the program from the application object, which the program
// makes before it asks for the help.
void requireHelp()
{
    static int argc = 1;
    static char name[] = "shipclock";
    static char* argv[] = {name, nullptr};
    static const QCoreApplication* const core = new QCoreApplication(argc, argv);
    (void)core;
    const std::string help = programs::desktop::commandLineHelp();
    fuzz::require(help.rfind("Usage: shipclock [options]\n", 0) == 0, "the help starts with the usage line", help);
    fuzz::require(rt::isUtf8(help), "the help is UTF-8");
    for (const settings::Key& key : settings::keys())
        if (key.option.name)
            fuzz::require(help.find("--" + std::string(key.option.name)) != std::string::npos,
                          "the help names every setting's option", key.option.name);
    for (const char* own : {"--help", "--version", "--settings", "--background", "--window-id", "--root"})
        fuzz::require(help.find(own) != std::string::npos, "the help names the program's own options", own);
}

void requireTaken(const std::vector<std::string>& arguments)
{
    programs::desktop::CommandLine request;
    std::string error;
    if (!programs::desktop::parseCommandLine(arguments, request, error)) {
        fuzz::requireOneLine(error);
        return;
    }
    fuzz::require(error.empty(), "a command line taken has no error", error);
    const settings::Settings given = settings::settle({}, request.settings);
    fuzz::requireUsable(given);

    // What a program started from this one is given, it reads alike.
    std::vector<std::string> handed = {"shipclock"};
    handed.insert(handed.end(), request.settingsArguments.begin(), request.settingsArguments.end());
    programs::desktop::CommandLine again;
    fuzz::require(programs::desktop::parseCommandLine(handed, again, error), "the settings handed on are taken",
                  error);
    fuzz::require(settings::settle({}, again.settings) == given && again.settingsArguments == request.settingsArguments,
                  "the settings handed on read as the same");

    if (request.host.windowId)
        (void)rt::parseWindowId(*request.host.windowId);
    using Action = programs::desktop::CommandLine::Action;
    if (request.action == Action::Help)
        requireHelp();
    if (request.action == Action::Version) {
        const std::string version = programs::desktop::versionText();
        fuzz::require(version.rfind("shipclock ", 0) == 0 && rt::isOneLine(version),
                      "the version is the program's name and its number, on one line", version);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments = fuzz::splitAtNul(fuzz::text(data, size));
    arguments.insert(arguments.begin(), "shipclock");
    requireTaken(arguments);

    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::vector<std::string> decoded = programs::desktop::programArguments(int(arguments.size()), argv.data());
    fuzz::require(decoded.size() == arguments.size(), "every argument is decoded");
    bool same = true;
    for (size_t i = 0; i < decoded.size(); ++i) {
        fuzz::require(rt::isUtf8(decoded[i]), "a decoded argument is UTF-8", decoded[i]);
        if (rt::isUtf8(arguments[i]))
            fuzz::require(decoded[i] == arguments[i], "an argument in UTF-8 is decoded unchanged", arguments[i]);
        same = same && decoded[i] == arguments[i];
    }
    if (!same)
        requireTaken(decoded);
    return 0;
}
