/*
 * Turns the program's arguments into a CommandLine request or a one-sentence error, by way of
 * QCommandLineParser. The options for settings are not written out here: they come from the
 * settings::keys() table, whose rows give the name, the help, the wording for errors and the
 * function that takes the value. Parsing and the help text both build their parser with
 * describeOptions, so the help lists just what is accepted.
 */
#include "form/main_command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <string>

namespace {

const QString kRoot = QStringLiteral("root");
const QString kWindowId = QStringLiteral("window-id");
const QString kSettings = QStringLiteral("settings");
const QString kBackground = QStringLiteral("background");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
// Completes lostValue's message. The id itself is not checked in parseCommandLine, which passes
// its text on.
const char* const kWindowIdWants = "a window id, in hexadecimal with 0x or in decimal";

// Where in the help the settings of a part come, among the program's own
// options.
enum class Entry { Root, WindowId, Bells, Display, Settings, Background, BackgroundSettings, Help, Version };
// The help lists options in the order they are added. An Entry left out of this list is not merely
// missing from the help: its options are refused as unknown, so a new one needs a place here and a
// case in addEntry.
constexpr Entry kHelpOrder[] = {Entry::Root,     Entry::WindowId,   Entry::Bells,
                                Entry::Display,  Entry::Settings,   Entry::Background,
                                Entry::BackgroundSettings, Entry::Help, Entry::Version};

QString latin1(const char* text)
{
    // Each byte becomes one character, so the table's texts should stay in ASCII; UTF-8 beyond it
    // would come out garbled.
    return QString::fromLatin1(text);
}

QCommandLineOption optionOf(const settings::Option& option)
{
    // For QCommandLineParser the value name is what makes an option take a value; without one it
    // is a plain switch.
    if (option.valueName)
        return {latin1(option.name), latin1(option.help), latin1(option.valueName)};
    return {latin1(option.name), latin1(option.help)};
}

void addSettingsOf(QCommandLineParser& parser, settings::Part part)
{
    // A key with no option name is a setting the command line does not offer.
    for (const settings::Key& key : settings::keys())
        if (key.part == part && key.option.name)
            parser.addOption(optionOf(key.option));
}

void addEntry(QCommandLineParser& parser, Entry entry)
{
    switch (entry) {
    case Entry::Root:
        parser.addOption({kRoot, QStringLiteral("Draw into the screen saver's window (XSCREENSAVER_WINDOW), else the root window.")});
        break;
    case Entry::WindowId:
        parser.addOption({kWindowId, QStringLiteral("Draw into the window with this id."), QStringLiteral("ID")});
        break;
    case Entry::Bells:
        addSettingsOf(parser, settings::Part::Bells);
        break;
    case Entry::Display:
        addSettingsOf(parser, settings::Part::Display);
        break;
    case Entry::Settings:
        parser.addOption({kSettings, QStringLiteral("Open the settings window.")});
        break;
    case Entry::Background:
        parser.addOption({kBackground, QStringLiteral("Wait in the background and show the clock whenever the desktop has been idle\n"
                                                      "for a while; one per session.")});
        break;
    case Entry::BackgroundSettings:
        addSettingsOf(parser, settings::Part::Background);
        break;
    case Entry::Help:
        // Both names belong to one option, so isSet(kHelp) is true for -h as well.
        parser.addOption({{QStringLiteral("h"), kHelp}, QStringLiteral("Show this help and exit.")});
        break;
    case Entry::Version:
        parser.addOption({kVersion, QStringLiteral("Show the version and exit.")});
        break;
    }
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
    for (Entry entry : kHelpOrder)
        addEntry(parser, entry);
}

QString hint()
{
    return QStringLiteral("; see shipclock --help");
}

// The argument as the user wrote it, for messages: "-root" stays "-root".
QString spelling(const QStringList& arguments, const QString& name)
{
    for (const QString& arg : arguments) {
        // Cut at the equals sign, so that "-bell-volume=5" is found and reported as
        // "-bell-volume".
        const QString bare = arg.section(QLatin1Char('='), 0, 0);
        if (bare == QLatin1String("--") + name || bare == QLatin1String("-") + name)
            return bare;
    }
    return QLatin1String("--") + name;
}

// A value-taking option at the very end has lost its value: what it needs.
std::optional<QString> lostValue(const QStringList& arguments)
{
    // The first argument is the program's name, so with fewer than two no option can have lost its
    // value.
    if (arguments.size() < 2)
        return std::nullopt;
    // For "shipclock -window-id" the last argument equals the option's own spelling, so the
    // message begins "-window-id needs".
    const auto endsWith = [&](const QString& name) { return arguments.constLast() == spelling(arguments, name); };
    if (endsWith(kWindowId))
        return QStringLiteral("%1 needs %2").arg(spelling(arguments, kWindowId), latin1(kWindowIdWants));
    // Switches are passed over, as they have no value to lose.
    for (const settings::Key& key : settings::keys()) {
        const settings::Option& option = key.option;
        if (option.name && option.valueName && endsWith(latin1(option.name)))
            return QStringLiteral("%1 needs %2").arg(spelling(arguments, latin1(option.name)), latin1(option.wants));
    }
    return std::nullopt;
}

}  // namespace

// The error is set only when the result is false; the request may then be partly filled, as
// settings are stored one by one before the later checks.
bool parseCommandLine(const QStringList& arguments, CommandLine& request, QString& error)
{
    QCommandLineParser parser;
    describeOptions(parser);
    // parse only reports failure, where process would print the message and exit by itself.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            // The parser gives the name without its dashes and spelling puts back those the user
            // typed: "-foo" gives "unknown option -foo". Only the first unknown name is told.
            const QString name = parser.unknownOptionNames().constFirst();
            error = QStringLiteral("unknown option %1").arg(spelling(arguments, name)) + hint();
            return false;
        }
        // Other failures, such as a value given to a switch, keep Qt's own wording.
        error = lostValue(arguments).value_or(parser.errorText()) + hint();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()) + hint();
        return false;
    }

    // Goes by the table's order and not the arguments', so of two bad values the one whose key
    // comes first is reported.
    for (const settings::Key& key : settings::keys()) {
        const settings::Option& option = key.option;
        const QString name = latin1(option.name);
        // The null test must come first: a row without an option has no name to ask the parser
        // about.
        if (!option.name || !parser.isSet(name))
            continue;
        // When an option is repeated the last value counts: "--bell-volume 3 --bell-volume 7"
        // gives 7. A switch hands take an empty text.
        const QString value = option.valueName ? parser.value(name) : QString();
        if (!option.take(value.toStdString(), request.settings)) {
            error = QStringLiteral("%1 takes %2, not \"%3\"")
                        .arg(spelling(arguments, name), latin1(option.wants), value) +
                    hint();
            return false;
        }
    }

    request.host.root = parser.isSet(kRoot);
    if (parser.isSet(kWindowId))
        request.host.windowId = parser.value(kWindowId);

    // Asked only after root and windowId are filled in above, and before the action is chosen, so
    // the clash is refused even beside --help.
    if (parser.isSet(kBackground) && request.host.hosted()) {
        error = QStringLiteral("%1 shows the clock on its own and takes no host's window").arg(spelling(arguments, kBackground)) + hint();
        return false;
    }

    // The first match wins: help, version, settings, then background. With none of them the action
    // keeps the value it came with.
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
    QCommandLineParser parser;
    describeOptions(parser);
    // Needs no arguments, but Qt takes the program's name in the usage line from the application
    // object, which should exist by now.
    return parser.helpText();
}

QString versionText()
{
    // The macro must be a quoted string, since it is joined to the literal before it at compile
    // time.
    return QStringLiteral("shipclock " SHIPCLOCK_VERSION);
}
