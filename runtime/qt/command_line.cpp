/*
 * Turns the program's arguments into a CommandLine in stages: Qt's parser splits them by one
 * option table, each setting's value goes through the parse function of its own module, and the
 * host and the action are settled last. The same table feeds the help text, so parsing and help
 * cannot drift apart. Reading stops at the first fault, with a message that ends in a pointer to
 * --help; fields filled before it keep their new values. A setting that was not given leaves its
 * field alone, so the caller's defaults stand.
 */
#include "runtime/qt/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace rt {

namespace {

const QString kRoot = QStringLiteral("root");
const QString kWindowId = QStringLiteral("window-id");
const QString kNoBells = QStringLiteral("no-bells");
const QString kQuietHours = QStringLiteral("quiet-hours");
const QString kBellVolume = QStringLiteral("bell-volume");
const QString kMonitors = QStringLiteral("monitors");
const QString kNightBrightness = QStringLiteral("night-brightness");
const QString kDrift = QStringLiteral("drift");
const QString kWatches = QStringLiteral("watches");
const QString kNewYearBells = QStringLiteral("new-year-bells");
const QString kSettings = QStringLiteral("settings");
const QString kBackground = QStringLiteral("background");
const QString kIdleAfter = QStringLiteral("idle-after");
const QString kBellsAllDay = QStringLiteral("bells-all-day");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// What a value-taking option says when its value is missing or bad.
struct ValueOption {
    const QString& name;
    const char* wants;
};
// A value-taking option added to describeOptions needs a row here too. Without one, a missing
// value is reported in Qt's own words and a refused one as just "a value".
const ValueOption kValueOptions[] = {
    {kWindowId, "a window id, in hexadecimal with 0x or in decimal"},
    {kQuietHours, "quiet hours as HH:MM-HH:MM, for example 22:00-07:00"},
    {kBellVolume, "a whole percentage from 0 to 100"},
    {kMonitors, display::kMonitorsWords},
    {kNightBrightness, "a whole percentage from 10 to 100"},
    {kWatches, bells::kWatchesChoices},
    {kIdleAfter, "whole minutes, or whole seconds with an s (90s), more than none and at most a day"},
};

const char* wantsOf(const QString& name)
{
    for (const ValueOption& option : kValueOptions)
        if (option.name == name)
            return option.wants;
    return "a value";
}

void describeOptions(QCommandLineParser& parser)
{
    // Screen-saver hosts pass -root; every option may be spelt with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "A full-screen nautical clock that strikes the ship's bells every half hour.\n"
        "Settings are read from $XDG_CONFIG_HOME/shipclock/shipclock.conf\n"
        "(~/.config/shipclock/shipclock.conf); the options below win over it.\n"
        "Your own dates, shown with the holidays, are read from\n"
        "$XDG_CONFIG_HOME/shipclock/dates.txt."));
    // An entry with a third string takes a value, and that string names it in the help; an entry
    // without one is a plain flag. The names carry no dashes, and isSet and value look options up
    // by these same names.
    parser.addOptions({
        {kRoot, QStringLiteral("Draw into the screen saver's window (XSCREENSAVER_WINDOW), else the root window.")},
        {kWindowId, QStringLiteral("Draw into the window with this id."), QStringLiteral("ID")},
        {kNoBells, QStringLiteral("Strike no bells.")},
        {kQuietHours, QStringLiteral("Strike no bells from the first time to the second; they may cross midnight."),
         QStringLiteral("HH:MM-HH:MM")},
        {kBellVolume, QStringLiteral("The bells' volume, 0 to 100 percent of the sound server's full volume."),
         QStringLiteral("PERCENT")},
        {kWatches,
         QStringLiteral("How the watches are counted: continuous (one to eight bells in every watch) or dog "
                        "(the last dog watch strikes one to three bells from 18:30 to 19:30)."),
         QStringLiteral("continuous|dog")},
        {kNewYearBells, QStringLiteral("Strike sixteen bells at midnight of the New Year: eight twice.")},
        {kMonitors, QStringLiteral("Which monitors show the clock: all; primary (the others keep the desktop); "
                                   "primary-dark (the others are covered in black). Not in a host's window."),
         QStringLiteral("WHICH")},
        {kNightBrightness, QStringLiteral("The whole picture's brightness during the bells' quiet hours, "
                                          "10 to 100 percent (100: not dimmed)."),
         QStringLiteral("PERCENT")},
        {kDrift, QStringLiteral("Move the clock a few pixels every few minutes, round a loop an hour long, "
                                "against burn-in.")},
        {kSettings, QStringLiteral("Open the settings window.")},
        {kBackground, QStringLiteral("Wait in the background and show the clock whenever the desktop has been idle\n"
                                     "for a while; one per session.")},
        {kIdleAfter, QStringLiteral("With --background: the idleness before the clock comes on, in minutes, or in\n"
                                    "seconds with an s (90s). The settings file's default is 10 minutes."),
         QStringLiteral("N|Ns")},
        {kBellsAllDay, QStringLiteral("With --background: strike the bells all day, whether the clock shows or not.")},
        {{QStringLiteral("h"), kHelp}, QStringLiteral("Show this help and exit.")},
        {kVersion, QStringLiteral("Show the version and exit.")},
    });
}

QString hint()
{
    return QStringLiteral("; see shipclock --help");
}

// The argument as the user wrote it, for messages: "-root" stays "-root".
QString spelling(const QStringList& arguments, const QString& name)
{
    for (const QString& arg : arguments) {
        // Cuts off a value joined with an equals sign, so "--bell-volume=loud" compares, and is
        // reported, as "--bell-volume".
        const QString bare = arg.section(QLatin1Char('='), 0, 0);
        if (bare == QLatin1String("--") + name || bare == QLatin1String("-") + name)
            return bare;
    }
    // Reached when the option is not among the arguments, as happens while parseCommandLine tries
    // each row of kValueOptions.
    return QLatin1String("--") + name;
}

}  // namespace

bool parseCommandLine(const QStringList& arguments, CommandLine& request, QString& error)
{
    QCommandLineParser parser;
    describeOptions(parser);
    // parse, unlike process, neither prints nor exits on a fault, so the message can go back to
    // the caller.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().constFirst();
            error = QStringLiteral("unknown option %1").arg(spelling(arguments, name)) + hint();
            return false;
        }
        // A value-taking option at the very end has lost its value.
        for (const ValueOption& option : kValueOptions) {
            const QString written = spelling(arguments, option.name);
            // The size check keeps the program's own name, the sole argument of a bare call, from
            // being taken for an option. For "shipclock -watches" the last argument equals the
            // spelling found, and the message begins "-watches needs".
            if (arguments.size() > 1 && arguments.constLast() == written) {
                error = QStringLiteral("%1 needs %2").arg(written, QString::fromLatin1(option.wants)) + hint();
                return false;
            }
        }
        // What is left is worded by Qt, for instance a value joined to a flag, as in "--drift=1".
        error = parser.errorText() + hint();
        return false;
    }
    // In "--drift 5" the flag takes no value, so the 5 ends up here as a stray argument and is
    // refused.
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()) + hint();
        return false;
    }

    // Returns false so that a caller can report and leave in one statement. The three texts are
    // filled in by a single arg call, so a "%1" typed by the user is shown as typed and not
    // replaced in turn.
    const auto bad = [&](const QString& name) {
        error = QStringLiteral("%1 takes %2, not \"%3\"")
                    .arg(spelling(arguments, name), QString::fromLatin1(wantsOf(name)), parser.value(name)) +
                hint();
        return false;
    };
    // The value options below follow one pattern: skip when not given, parse, then store or leave
    // through bad. When an option is repeated, value returns the last one given.
    if (parser.isSet(kQuietHours)) {
        const auto hours = bells::QuietHours::parse(parser.value(kQuietHours).toStdString());
        if (!hours)
            return bad(kQuietHours);
        request.bells.quietHours = *hours;
    }
    if (parser.isSet(kBellVolume)) {
        const auto volume = bells::parseVolume(parser.value(kBellVolume).toStdString());
        if (!volume)
            return bad(kBellVolume);
        request.bells.volume = *volume;
    }
    if (parser.isSet(kWatches)) {
        const auto watches = bells::parseWatches(parser.value(kWatches).toStdString());
        if (!watches)
            return bad(kWatches);
        request.bells.watches = *watches;
    }
    // Flags like this one push a setting one way. Their absence writes nothing, so it does not
    // mean the opposite.
    if (parser.isSet(kNoBells))
        request.bells.enabled = false;
    if (parser.isSet(kNewYearBells))
        request.bells.newYear = true;
    if (parser.isSet(kMonitors)) {
        const auto monitors = display::parseMonitors(parser.value(kMonitors).toStdString());
        if (!monitors)
            return bad(kMonitors);
        request.display.monitors = *monitors;
    }
    if (parser.isSet(kNightBrightness)) {
        const auto percent = display::parseNightBrightness(parser.value(kNightBrightness).toStdString());
        if (!percent)
            return bad(kNightBrightness);
        request.display.nightBrightness = *percent;
    }
    if (parser.isSet(kDrift))
        request.display.drift = true;
    if (parser.isSet(kIdleAfter)) {
        const auto seconds = background::parseIdleAfter(parser.value(kIdleAfter).toStdString());
        if (!seconds)
            return bad(kIdleAfter);
        request.background.idleSeconds = *seconds;
    }
    if (parser.isSet(kBellsAllDay))
        request.background.bellsAllDay = true;

    // Unlike the flags above, root is written either way. The window id is kept as text here;
    // turning it into a number is parseWindowId's work.
    request.host.root = parser.isSet(kRoot);
    if (parser.isSet(kWindowId))
        request.host.windowId = parser.value(kWindowId);

    // Has to come after the host fields are filled, since hosted() reads them. It also comes
    // before the action is chosen, so --background with --root is refused even beside --help.
    if (parser.isSet(kBackground) && request.host.hosted()) {
        error = QStringLiteral("%1 shows the clock on its own and takes no host's window").arg(spelling(arguments, kBackground)) + hint();
        return false;
    }

    // The order decides when several are given: "--settings --version" shows the version. With
    // none of them the action stays as the caller passed it, Clock in a fresh CommandLine. A bad
    // value has already returned by now, so it wins over --help.
    if (parser.isSet(kHelp))
        request.action = CommandLine::Action::Help;
    else if (parser.isSet(kVersion))
        request.action = CommandLine::Action::Version;
    else if (parser.isSet(kSettings))
        request.action = CommandLine::Action::Settings;
    else if (parser.isSet(kBackground))
        request.action = CommandLine::Action::Background;
    return true;
}

QString commandLineHelp()
{
    // This parser is never given any arguments; the option table alone is enough for the help
    // text.
    QCommandLineParser parser;
    describeOptions(parser);
    return parser.helpText();
}

QString versionText()
{
    // The two literals are joined at compile time, so SHIPCLOCK_VERSION must be defined as a
    // quoted string.
    return QStringLiteral("shipclock " SHIPCLOCK_VERSION);
}

// ---- Window ids ----

std::optional<uint32_t> parseWindowId(const QString& text)
{
    // Spaces around the id are allowed. After that "0x1A" is read in base 16 as 26 and "26" in
    // base 10. The decimal branch wants a digit first, which turns away a sign such as "+26", and
    // its explicit base keeps "010" at ten. Empty text enters neither branch and leaves ok false.
    const QString t = text.trimmed();
    bool ok = false;
    qulonglong value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toULongLong(&ok, 16);
    else if (!t.isEmpty() && t.at(0).isDigit())
        value = t.toULongLong(&ok, 10);
    // The number is read into 64 bits so that one too large for an id is seen here and not cut
    // short by the cast: 0xFFFFFFFF passes, 0x100000000 does not.
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

}  // namespace rt
