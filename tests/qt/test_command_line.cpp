// The command line: the host options as hosts spell them, the bells'
// options, and a clear one-line refusal of anything else.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>
#include <string>
#include <vector>

#include "programs/linux/command_line.h"

using namespace programs::desktop;

namespace {

using Arguments = std::vector<std::string>;

// The outcome of one call to the parser. When ok is false, error holds the whole message; the
// tests print error beside a failed ok, so that a refusal explains itself.
struct Parsed {
    bool ok = false;
    CommandLine line;
    std::string error;
};

// Names the failing row in the refusal table's messages. No space is put in while the text is
// still empty, so {"--root", "extra"} becomes "--root extra" without a leading blank.
std::string joined(const Arguments& args)
{
    std::string text;
    for (const std::string& arg : args)
        text += (text.empty() ? "" : " ") + arg;
    return text;
}

// Takes its arguments by value, because it changes the list before handing it on. Each call starts
// from a new Parsed, so nothing carries over from one command line to the next.
Parsed parse(Arguments args)
{
    // The parser gets a list shaped like argv, with the program's name first. Even parse({})
    // therefore passes one element, and a test's first option is never in the name's place.
    args.insert(args.begin(), "shipclock");
    Parsed p;
    p.ok = parseCommandLine(args, p.line, p.error);
    return p;
}

}  // namespace

TEST(CommandLine, HostOptionsKeepTheirSpellingsAndCombineWithTheBells)
{
    const Parsed none = parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.line.action, CommandLine::Action::Clock);
    EXPECT_FALSE(none.line.host.hosted());
    // With no option given, the bells' settings stay unset. That is different from a choice such
    // as -no-bells, which the next case expects to read back as false.
    EXPECT_FALSE(none.line.settings.bells.enabled || none.line.settings.bells.quietHours || none.line.settings.bells.volume);

    const Parsed xscreensaver = parse({"-root", "-bell-volume", "35", "-quiet-hours", "23:00-06:00", "-no-bells"});
    ASSERT_TRUE(xscreensaver.ok) << xscreensaver.error;
    EXPECT_TRUE(xscreensaver.line.host.root);
    EXPECT_EQ(xscreensaver.line.settings.bells.volume, 35);
    // The expected value comes from the settings' own parser, so this checks that the option's
    // text reaches it unchanged, not how the hours themselves are read.
    EXPECT_EQ(xscreensaver.line.settings.bells.quietHours, settings::QuietHours::parse("23:00-06:00"));
    EXPECT_EQ(xscreensaver.line.settings.bells.enabled, false);

    // The same options with two dashes and the value after an equals sign. The window id and
    // --root are both kept, whichever comes first.
    const Parsed window = parse({"--window-id=0x1200007", "--bell-volume=0", "--root"});
    ASSERT_TRUE(window.ok) << window.error;
    // The id stays the text that was typed, hexadecimal or decimal; it is not turned into a number
    // here.
    EXPECT_EQ(window.line.host.windowId, "0x1200007");
    EXPECT_TRUE(window.line.host.root);
    EXPECT_EQ(window.line.settings.bells.volume, 0);

    const Parsed spaced = parse({"-window-id", "4711", "--quiet-hours", "12:00-12:00"});
    ASSERT_TRUE(spaced.ok) << spaced.error;
    EXPECT_EQ(spaced.line.host.windowId, "4711");
    // A span that starts and ends at the same time equals a default QuietHours. It is still a
    // given value, unlike the unset one of the first case.
    EXPECT_EQ(spaced.line.settings.bells.quietHours, settings::QuietHours{});
    EXPECT_FALSE(spaced.line.settings.bells.watches || spaced.line.settings.bells.newYear);

    const Parsed watches = parse({"-root", "--watches", "Dog", "-new-year-bells"});
    ASSERT_TRUE(watches.ok) << watches.error;
    // The value was typed as "Dog" and still matches: choices are taken without regard to case, as
    // PRIMARY is for the monitors.
    EXPECT_EQ(watches.line.settings.bells.watches, settings::Watches::Dog);
    EXPECT_EQ(watches.line.settings.bells.newYear, true);
    EXPECT_EQ(parse({"--watches=continuous"}).line.settings.bells.watches, settings::Watches::Continuous);
    // A host that appends its own choice after the user's: the last one holds.
    EXPECT_EQ(parse({"--bell-volume", "10", "-bell-volume=20"}).line.settings.bells.volume, 20);
}

TEST(CommandLine, TakesThePicturesOptions)
{
    const Parsed none = parse({});
    EXPECT_FALSE(none.line.settings.display.monitors || none.line.settings.display.nightBrightness || none.line.settings.display.drift);

    const Parsed all = parse({"--monitors", "primary-dark", "--night-brightness=10", "--drift"});
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(all.line.settings.display.monitors, settings::Monitors::PrimaryDark);
    // 10 is the lowest night brightness accepted, and the 100 below is the highest; the refusal
    // table has 5 turned away.
    EXPECT_EQ(all.line.settings.display.nightBrightness, 10);
    EXPECT_EQ(all.line.settings.display.drift, true);

    const Parsed host = parse({"-root", "-monitors", "PRIMARY", "-night-brightness", "100"});
    ASSERT_TRUE(host.ok) << host.error;
    EXPECT_EQ(host.line.settings.display.monitors, settings::Monitors::Primary);
    EXPECT_EQ(host.line.settings.display.nightBrightness, 100);
}

TEST(CommandLine, HelpAndVersionWinOverTheRest)
{
    // Help comes after another option here, and version before one below, so neither depends on
    // its place in the line.
    for (const char* help : {"--help", "-h", "-help"}) {
        const Parsed p = parse({"--root", help});
        ASSERT_TRUE(p.ok) << help;
        EXPECT_EQ(p.line.action, CommandLine::Action::Help) << help;
    }
    const Parsed version = parse({"--version", "--no-bells"});
    ASSERT_TRUE(version.ok);
    EXPECT_EQ(version.line.action, CommandLine::Action::Version);
    // The text is compared whole, so a new version number has to be changed here as well.
    EXPECT_EQ(versionText(), "shipclock 1.1.0.14");
}

TEST(CommandLine, RefusesWhatItDoesNotKnowInOneLineNamingIt)
{
    // The wording tells two mistakes apart: "takes" for a value that does not fit, "needs" for a
    // value left out. The option is named with the dashes as typed, but without its value: -frob=3
    // is reported as -frob. A word after an option that wants a value is its value even with a
    // dash in front, so -5 is refused as a volume and not as an unknown option.
    const struct {
        Arguments args;
        const char* error;  // the whole message, hint included
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate; see shipclock --help"},
        {{"-root", "-frobnicate"}, "unknown option -frobnicate; see shipclock --help"},
        {{"-frob=3"}, "unknown option -frob; see shipclock --help"},
        {{"--no-bells=1"}, "Unexpected value after '--no-bells'; see shipclock --help"},
        {{"--bell-volume", "150"}, "--bell-volume takes a whole percentage from 0 to 100, not \"150\"; see shipclock --help"},
        {{"--bell-volume=loud"}, "--bell-volume takes a whole percentage from 0 to 100, not \"loud\"; see shipclock --help"},
        {{"-bell-volume", "-5"}, "-bell-volume takes a whole percentage from 0 to 100, not \"-5\"; see shipclock --help"},
        {{"--quiet-hours", "22-07"},
         "--quiet-hours takes quiet hours as HH:MM-HH:MM, for example 22:00-07:00, not \"22-07\"; see shipclock --help"},
        {{"--quiet-hours"},
         "--quiet-hours needs quiet hours as HH:MM-HH:MM, for example 22:00-07:00; see shipclock --help"},
        {{"--window-id"}, "--window-id needs a window id, in hexadecimal with 0x or in decimal; see shipclock --help"},
        {{"--root", "extra"}, "unexpected argument \"extra\"; see shipclock --help"},
        {{"--monitors", "left"}, "--monitors takes all, primary or primary-dark, not \"left\"; see shipclock --help"},
        {{"--monitors"}, "--monitors needs all, primary or primary-dark; see shipclock --help"},
        {{"--night-brightness", "5"},
         "--night-brightness takes a whole percentage from 10 to 100, not \"5\"; see shipclock --help"},
        {{"-night-brightness=dim"},
         "-night-brightness takes a whole percentage from 10 to 100, not \"dim\"; see shipclock --help"},
        {{"--watches", "royal"}, "--watches takes continuous or dog, not \"royal\"; see shipclock --help"},
        {{"--watches"}, "--watches needs continuous or dog; see shipclock --help"},
        // What the user typed is shown, its control characters escaped: the
        // message stays one line and moves no terminal's cursor.
        {{"--bogus\b"}, "unknown option --bogus\\x08; see shipclock --help"},
        {{"--root", "two\nlines"}, "unexpected argument \"two\\nlines\"; see shipclock --help"},
        {{"--bell-volume", "\x1b[2J"},
         "--bell-volume takes a whole percentage from 0 to 100, not \"\\x1b[2J\"; see shipclock --help"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.args);
        // An expectation rather than an assertion, so one wrong row does not hide the rows after
        // it.
        EXPECT_FALSE(p.ok) << joined(c.args);
        EXPECT_EQ(p.error, c.error) << joined(c.args);
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

// The screen-saver host's settings pane (its module description) offers
// the bells' settings; every choice it can make must be an option that the
// clock takes together with --root.
TEST(ScreenSaverSettingsPane, EveryChoiceIsAnOptionTheClockTakes)
{
    // The path is joined from string literals at compile time and points into the source tree, so
    // the test reads the file there and not an installed copy.
    QFile file(QStringLiteral(SHIPCLOCK_SOURCE_DIR "/packaging/shipclock.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList ids;
    std::vector<QString> choices;
    // atEnd() is also true once the reader meets malformed XML, so the loop ends early on a broken
    // file; hasError() below tells that from a proper end.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.hasAttribute(QStringLiteral("id")))
            ids << a.value(QStringLiteral("id")).toString();
        for (const char* name : {"arg-set", "arg-unset"})
            if (a.hasAttribute(QLatin1String(name)))
                choices.push_back(a.value(QLatin1String(name)).toString());
        // A number's arg is a template with % where the value goes. Its two bounds and its default
        // stand for the whole range: a template "-x %" with a low of 0 gives the choice "-x 0".
        if (xml.name() == QLatin1String("number"))
            for (const char* bound : {"low", "high", "default"})
                choices.push_back(a.value(QStringLiteral("arg")).toString().replace(
                    QLatin1Char('%'), a.value(QLatin1String(bound)).toString()));
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Without these checks on the ids and on the number of choices, a file whose elements were
    // renamed would leave the loop below with little or nothing to try, and the test would pass.
    EXPECT_TRUE(ids.contains(QStringLiteral("bells")) && ids.contains(QStringLiteral("volume")) &&
                ids.contains(QStringLiteral("quiet")))
        << ids.join(' ').toStdString();
    ASSERT_GE(choices.size(), 6u);
    for (const QString& choice : choices) {
        // Each choice is tried on its own after -root. Splitting at spaces makes an option and its
        // value two arguments, as a command line would have them.
        Arguments args{"-root"};
        for (const QString& word : choice.split(QLatin1Char(' ')))
            args.push_back(word.toStdString());
        const Parsed p = parse(args);
        EXPECT_TRUE(p.ok) << choice.toStdString() << ": " << p.error;
        EXPECT_TRUE(p.line.host.root);
    }
}
