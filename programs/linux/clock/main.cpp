// The program's entry point picks the platform (Qt) and hands the form to
// the runtime, which owns the run from then on: one clock on every monitor.
// With --root or --window-id it runs as a module of a screen-saver host:
// the same clock, drawn into the host's window. This is the one file of the
// clock that picks the platform, once; the rest takes it as rt::Platform.
// The bells and the picture follow the user's settings file and, over it,
// the command line; the holiday caption adds the user's own dates. With
// --background it waits, showing nothing, for the desktop to go idle
// (programs/linux/background/background.h).
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "calendar/own_dates.h"
#include "programs/forms.h"
#include "programs/linux/background/background.h"
#include "programs/linux/clock/display_sound.h"
#include "programs/linux/clock/hand_back.h"
#include "programs/linux/clock/settings_dialog.h"
#include "programs/linux/command_line.h"
#include "programs/linux/desktop_settings.h"
#include "programs/linux/program_arguments.h"
#include "programs/linux/settings_store.h"
#include "programs/linux/termination.h"
#include "runtime/qt/platform.h"
#include "runtime/qt/program_file.h"
#include "shell/shell.h"

namespace {
void complain(const QString& text)
{
    std::fprintf(stderr, "shipclock: %s\n", qPrintable(text));
}

void say(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// The waiting program is a file of its own that loads nothing of Qt's
// windows: this process becomes it, keeping its process id and arguments.
// Returns only where it is missing, and then this program waits itself.
void handOverToTheBackgroundProgram(char** argv)
{
    const std::string program = rt::qt::executableFolder() + '/' + programs::background::kBackgroundProgram;
    if (::access(program.c_str(), X_OK) == 0)
        ::execv(program.c_str(), argv);
}

// The settings window, on the settings read from `path` (and the command
// line), kept there on OK.
[[noreturn]] void runSettingsDialog(rt::Platform& platform, const QString& path, const settings::Settings& settings)
{
    programs::clock::installSettingsTranslation();
    programs::desktop::QtSettingsStore file(path);
    programs::clock::SettingsDialog dialog({settings, file, platform.userFiles(),
                                            programs::firstBell(platform.programFolder()),
                                            [&platform](int volume) { return platform.makeSoundPlayer(volume); },
                                            calendar::kOwnDatesExample},
                                           nullptr, QString::fromStdString(platform.programFile()));
    dialog.show();
    platform.run();
}

void complainOf(const std::string& text)
{
    complain(QString::fromStdString(text));
}

// How long the desktop had been idle when the clock came on, as the waiting
// program that started it says; none when started otherwise.
long long idleSecondsAtStart()
{
    const char* given = std::getenv(programs::background::kIdleSecondsVariable);
    return given ? settings::parseIdleAfter(std::string(given) + 's').value_or(0) : 0;
}

rt::qt::DisplayChoice displayChoice(settings::DisplayPlatform platform)
{
    switch (platform) {
    case settings::DisplayPlatform::X11:
        return rt::qt::DisplayChoice::X11;
    case settings::DisplayPlatform::Wayland:
        return rt::qt::DisplayChoice::Wayland;
    case settings::DisplayPlatform::Automatic:
        break;
    }
    return rt::qt::DisplayChoice::Automatic;
}

// One clock on every monitor, or the clock in the host's window.
int runClock(rt::Platform& platform, const rt::HostRequest& request, const settings::Settings& settled)
{
    std::unique_ptr<rt::HostWindow> host;
    if (request.hosted()) {
        std::string error;
        host = platform.openHostWindow(request, error);
        if (!host) {
            complain(QString::fromStdString(error));
            return 1;
        }
    }

    // A host starts one copy per monitor; only one of them rings: the first
    // to start, or, once it has gone, the first to strike after it.
    const auto makePlayer = [&platform, volume = settled.bells.volume] { return platform.makeSoundPlayer(volume); };
    std::unique_ptr<rt::SoundPlayer> sound;
    if (host)
        sound = std::make_unique<programs::clock::DisplaySoundPlayer>(makePlayer);
    else
        sound = makePlayer();
    // A clock over the monitors stands in for the desktop's blank screen; a
    // host's window is the host's own business.
    std::unique_ptr<programs::clock::HandBack> handBack;
    std::function<void()> endShell;
    rt::Services services = platform.services(*sound);
    if (!host) {
        handBack = std::make_unique<programs::clock::HandBack>(programs::clock::HandBack::Input{
            settled.background, programs::desktop::readDesktopTimes(complainOf), idleSecondsAtStart(), complainOf,
            [&] {
                if (handBack->mayEnd())
                    endShell();
            }});
        services.mayEnd = [&handBack] { return handBack->mayEnd(); };
    }
    // A clock in a window of a whole monitor claims the display's sound once,
    // and keeps its claim for good.
    shell::Shell shell(platform.monitors(), host.get(), std::move(services),
                       programs::clockForms(settled, programs::ownDatesBook(platform.userFiles(), [](const std::string& line) {
                                                complain(QString::fromStdString(line));
                                            }),
                                            [] { programs::clock::takeDisplaySound(); }));
    endShell = [&shell] { shell.end(); };
    // Told to end, it locks first where it would on the user's return, and
    // ends whether or not the lock came.
    programs::desktop::endOnTermination([&] {
        if (handBack)
            handBack->mayEnd();
        shell.end();
    });
    // A start-up that ends the program has told the platform, and the loop
    // then ends it at once.
    if (shell.start() && handBack)
        handBack->start();
    platform.run();
}
}  // namespace

int main(int argc, char** argv)
{
    programs::desktop::catchTermination();
    using programs::desktop::CommandLine;
    CommandLine commandLine;
    if (std::string error; !programs::desktop::parseCommandLine(programs::desktop::programArguments(argc, argv), commandLine, error)) {
        complain(QString::fromStdString(error));
        return 2;
    }
    if (commandLine.action == CommandLine::Action::Version) {
        say(programs::desktop::versionText() + '\n');
        return 0;
    }
    if (commandLine.action == CommandLine::Action::Help) {
        const QCoreApplication core(argc, argv);  // the help names the program from it
        say(programs::desktop::commandLineHelp());
        return 0;
    }
    const rt::HostRequest& request = commandLine.host;
    if (commandLine.action == CommandLine::Action::Background) {
        handOverToTheBackgroundProgram(argv);
        const int status = programs::background::runBackground(argc, argv, commandLine);
        std::fflush(nullptr);
        std::_Exit(status);
    }
    // The settings window shows the waiting program's settings as well, and
    // the clock hands the session back to the desktop as they say.
    const QString settingsFile = programs::desktop::settingsFilePath();
    using settings::Part;
    const settings::Settings settled = settings::settle(
        programs::desktop::readSettingsFile(settingsFile, {Part::Bells, Part::Display, Part::Background}, complain),
        commandLine.settings);

    // The settings window is Qt's own, shown wherever Qt would show it.
    const rt::qt::DisplayChoice choice = commandLine.action == CommandLine::Action::Settings
                                             ? rt::qt::DisplayChoice::Automatic
                                             : displayChoice(settled.display.platform);
    std::string missing;
    const std::unique_ptr<rt::Platform> platform =
        rt::qt::QtPlatform::open(argc, argv, request.hosted(), choice, missing);
    if (!platform) {
        complain(QString::fromStdString(missing) + QLatin1Char('.'));
        return 2;
    }
    if (commandLine.action == CommandLine::Action::Settings)
        runSettingsDialog(*platform, settingsFile, settled);
    return runClock(*platform, request, settled);
}
