// The program's entry point picks the platform (Qt) and hands the form to
// the runtime, which owns the run from then on: one clock on every monitor.
// With --root or --window-id it runs as a module of a screen-saver host:
// the same clock, drawn into the host's window. This is the one file of the
// clock that knows the platform. The bells and the picture follow the user's
// settings file and, over it, the command line; the holiday caption adds the
// user's own dates. With --background it waits, showing nothing, for the
// desktop to go idle (form/main_background.h).
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bells/bell_sounds.h"
#include "calendar/own_dates_book.h"
#include "form/dark_form.h"
#include "form/form1.h"
#include "form/main_background.h"
#include "form/main_command_line.h"
#include "runtime/qt/app.h"
#include "runtime/qt/display.h"
#include "runtime/qt/display_sound.h"
#include "runtime/qt/host_window.h"
#include "runtime/qt/monitors.h"
#include "runtime/qt/options.h"
#include "runtime/qt/platform.h"
#include "runtime/qt/services.h"
#include "runtime/qt/settings_store.h"
#include "runtime/qt/sound.h"
#include "runtime/qt/termination.h"
#include "runtime/user_files.h"
#include "settings_dialog/settings_dialog.h"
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
    const std::string program = rt::executableFolder() + '/' + kBackgroundProgram;
    if (::access(program.c_str(), X_OK) == 0)
        ::execv(program.c_str(), argv);
}

// The settings window, with the bell it strikes on request: the first bell
// of the watch, at the volume the slider shows.
int runSettingsDialog(const bells::BellSettings& settings, const display::DisplaySettings& displaySettings)
{
    installSettingsTranslation();
    const std::string bell = rt::executableFolder() + bells::BellFile(1);
    std::unique_ptr<rt::SoundPlayer> player;
    int playerVolume = -1;
    SettingsDialog dialog(rt::settingsFilePath(), settings, [&](int volume) {
        if (!player || volume != playerVolume) {
            player = rt::makeSystemSoundPlayer(volume);
            playerVolume = volume;
        }
        player->play(bell, bells::BellName(1));
    });
    dialog.setDisplaySettings(displaySettings);
    dialog.show();
    const int status = QApplication::exec();
    std::fflush(nullptr);
    std::_Exit(status);
}
}  // namespace

int main(int argc, char** argv)
{
    rt::catchTermination();
    CommandLine commandLine;
    if (std::string error; !parseCommandLine(rt::programArguments(argc, argv), commandLine, error)) {
        complain(QString::fromStdString(error));
        return 2;
    }
    if (commandLine.action == CommandLine::Action::Version) {
        say(versionText() + '\n');
        return 0;
    }
    if (commandLine.action == CommandLine::Action::Help) {
        const QCoreApplication core(argc, argv);  // the help names the program from it
        say(commandLineHelp());
        return 0;
    }
    const rt::HostRequest& request = commandLine.host;
    if (commandLine.action == CommandLine::Action::Background) {
        handOverToTheBackgroundProgram(argv);
        const int status = runBackground(argc, argv, commandLine);
        std::fflush(nullptr);
        std::_Exit(status);
    }
    const settings::Settings settled = settings::settle(
        rt::readSettingsFile(rt::settingsFilePath(), {settings::Part::Bells, settings::Part::Display}, complain),
        commandLine.settings);
    const bells::BellSettings& bellSettings = settled.bells;
    const display::DisplaySettings& displaySettings = settled.display;


    if (const auto missing = rt::chooseDisplay(request.hosted())) {
        complain(*missing + QLatin1Char('.'));
        return 2;
    }
    rt::preparePlatform();
    QApplication app(argc, argv);
    if (commandLine.action == CommandLine::Action::Settings)
        return runSettingsDialog(bellSettings, displaySettings);

    std::unique_ptr<rt::QtHostWindow> host;
    if (request.hosted()) {
        QString error;
        host = rt::QtHostWindow::open(request, error);
        if (!host) {
            complain(error);
            return 1;
        }
    }

    rt::QtPlatform platform;
    rt::QtClock clock;
    rt::QtLocale locale;
    // A host starts one copy per monitor; only one of them rings: the first
    // to start, or, once it has gone, the first to strike after it.
    const auto makePlayer = [volume = bellSettings.volume] { return rt::makeSystemSoundPlayer(volume); };
    std::unique_ptr<rt::SoundPlayer> sound;
    if (host)
        sound = std::make_unique<rt::DisplaySoundPlayer>(makePlayer);
    else
        sound = makePlayer();
    rt::Services services{platform, clock, locale, *sound, rt::primaryScreenInfo(), rt::executableFolder(),
                          [] { QCoreApplication::exit(0); }};
    const auto ownDates = std::make_shared<calendar::OwnDatesBook>([] {
        return calendar::ReadOwnDates(rt::ownDatesPath(), rt::readInPieces,
                                      [](const std::string& line) { complain(QString::fromStdString(line)); });
    });
    const auto makeForm = [&bellSettings, &displaySettings, &ownDates](rt::Services s) {
        auto form = std::make_unique<Form1>(std::move(s));
        form->Bells = bellSettings;
        form->Display = displaySettings;
        form->OwnDates = ownDates;
        return form;
    };
    const auto makeDark = [](rt::Services s) -> std::unique_ptr<rt::Form> { return std::make_unique<DarkForm>(std::move(s)); };
    rt::QtMonitors monitors;
    // A clock in a window of a whole monitor claims the display's sound once,
    // and keeps its claim for good.
    rt::Shell shell(monitors, host.get(), std::move(services),
                    {makeForm, makeDark, displaySettings.monitors, [] { rt::takeDisplaySound(); }});
    rt::endOnTermination([&shell] { shell.end(); });
    const int status = rt::runForms(app, [&shell] { return shell.start(); });
    // Nothing outlives the forms, so the process ends here rather than wait
    // for a stalled sound server to let go of the player's thread.
    std::fflush(nullptr);
    std::_Exit(status);
}
