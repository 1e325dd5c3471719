// The program's entry point picks the platform (Qt) and hands the form to
// the runtime, which owns the run from then on: one clock on every monitor.
// With --root or --window-id it runs as a module of a screen-saver host:
// the same clock, drawn into the host's window. This is the one file of the
// clock that knows the platform. The bells and the picture follow the user's
// settings file and, over it, the command line; the holiday caption adds the
// user's own dates. With --background it waits, showing nothing, for the
// desktop to go idle (programs/linux/background/background.h).
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "calendar/own_dates.h"
#include "programs/forms.h"
#include "programs/linux/background/background.h"
#include "programs/linux/clock/display_sound.h"
#include "programs/linux/clock/settings_dialog.h"
#include "programs/linux/command_line.h"
#include "programs/linux/program_arguments.h"
#include "programs/linux/settings_store.h"
#include "programs/linux/termination.h"
#include "runtime/qt/app.h"
#include "runtime/qt/display.h"
#include "runtime/qt/host_window.h"
#include "runtime/qt/monitors.h"
#include "runtime/qt/platform.h"
#include "runtime/qt/services.h"
#include "runtime/qt/sound.h"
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
int runSettingsDialog(const QString& path, const settings::Settings& settings)
{
    programs::clock::installSettingsTranslation();
    programs::desktop::QtSettingsStore file(path);
    programs::clock::SettingsDialog dialog(
        {settings, file, programs::firstBell(rt::qt::executableFolder()), calendar::kOwnDatesExample});
    dialog.show();
    const int status = QApplication::exec();
    std::fflush(nullptr);
    std::_Exit(status);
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
    // The settings window shows the waiting program's settings as well.
    const QString settingsFile = programs::desktop::settingsFilePath();
    using settings::Part;
    const settings::Settings settled = settings::settle(
        commandLine.action == CommandLine::Action::Settings
            ? programs::desktop::readSettingsFile(settingsFile, {Part::Bells, Part::Display, Part::Background}, complain)
            : programs::desktop::readSettingsFile(settingsFile, {Part::Bells, Part::Display}, complain),
        commandLine.settings);
    const settings::BellSettings& bellSettings = settled.bells;

    if (const auto missing = rt::qt::chooseDisplay(request.hosted())) {
        complain(*missing + QLatin1Char('.'));
        return 2;
    }
    rt::qt::preparePlatform();
    QApplication app(argc, argv);
    if (commandLine.action == CommandLine::Action::Settings)
        return runSettingsDialog(settingsFile, settled);

    std::unique_ptr<rt::qt::QtHostWindow> host;
    if (request.hosted()) {
        QString error;
        host = rt::qt::QtHostWindow::open(request, error);
        if (!host) {
            complain(error);
            return 1;
        }
    }

    rt::qt::QtPlatform platform;
    rt::qt::QtClock clock;
    rt::qt::QtLocale locale;
    // A host starts one copy per monitor; only one of them rings: the first
    // to start, or, once it has gone, the first to strike after it.
    const auto makePlayer = [volume = bellSettings.volume] { return rt::qt::makeSystemSoundPlayer(volume); };
    std::unique_ptr<rt::SoundPlayer> sound;
    if (host)
        sound = std::make_unique<programs::clock::DisplaySoundPlayer>(makePlayer);
    else
        sound = makePlayer();
    rt::Services services{platform, clock, locale, *sound, rt::qt::primaryScreenInfo(), rt::qt::executableFolder(),
                          [] { QCoreApplication::exit(0); }};
    rt::qt::QtMonitors monitors;
    // A clock in a window of a whole monitor claims the display's sound once,
    // and keeps its claim for good.
    shell::Shell shell(monitors, host.get(), std::move(services),
                       programs::clockForms(settled, programs::ownDatesBook([](const std::string& line) {
                                                complain(QString::fromStdString(line));
                                            }),
                                            [] { programs::clock::takeDisplaySound(); }));
    programs::desktop::endOnTermination([&shell] { shell.end(); });
    const int status = rt::qt::runForms(app, [&shell] { return shell.start(); });
    // Nothing outlives the forms, so the process ends here rather than wait
    // for a stalled sound server to let go of the player's thread.
    std::fflush(nullptr);
    std::_Exit(status);
}
