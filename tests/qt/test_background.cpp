// The program that waits in the background, in its logic: the idle time
// the command line and the settings file give, the settings it hands on
// to the clock it shows, the choice of the idle source from what a session
// offers, and the bells it strikes all day.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "bells/all_day_ringer.h"
#include "programs/linux/background/clock_arguments.h"
#include "programs/linux/background/idle_source.h"
#include "programs/linux/command_line.h"
#include "support/settings_parts.h"

using namespace programs::background;
using namespace programs::desktop;

namespace {

// Puts a program name in front, since the parser is given the arguments with one, and hands back
// the message alone: an empty string means the line was accepted. `line` belongs to the caller,
// who looks at what was read into it.
std::string errorOf(std::vector<std::string> args, CommandLine& line)
{
    args.insert(args.begin(), "shipclock");
    std::string error;
    return parseCommandLine(args, line, error) ? std::string() : error;
}

}  // namespace

TEST(IdleAfter, MinutesOrSecondsUpToADayAndNothingElse)
{
    // The upper limit is the same day in both units: 1440 minutes are 86400 seconds and pass, 1441
    // minutes or 86401s do not. Spaces around the value are dropped, but "5 s", with one before
    // the unit, is refused. An empty `seconds` means the text must be refused.
    const struct {
        const char* value;
        std::optional<int> seconds;
    } cases[] = {
        {"10", 600},     {"1", 60},         {"1440", 86400}, {"90s", 90},     {"1s", 1},
        {"86400s", 86400}, {" 5 ", 300},    {"0", {}},       {"0s", {}},      {"-5", {}},
        {"1441", {}},    {"86401s", {}},    {"ten", {}},     {"5m", {}},      {"", {}},
        {"s", {}},       {"1.5", {}},       {"5 s", {}},     {"99999999", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::parseIdleAfter(c.value), c.seconds) << '"' << c.value << '"';
        // A fresh line for every row, so that no choice left from the row before can pass for this
        // one's.
        CommandLine line;
        const std::string error = errorOf({"--background", "--idle-after", c.value}, line);
        if (c.seconds) {
            EXPECT_TRUE(error.empty()) << error;
            EXPECT_EQ(line.action, CommandLine::Action::Background);
            EXPECT_EQ(line.settings.background.idleSeconds, c.seconds);
        } else {
            // The whole message is compared, with the refused value quoted back as it was typed;
            // for the empty value the quotes stand with nothing between them.
            EXPECT_EQ(error, std::string("--idle-after takes whole minutes, or whole seconds with an s (90s), more than "
                                         "none and at most a day, not \"") +
                                 c.value + "\"; see shipclock --help");
        }
    }
    CommandLine line;
    EXPECT_TRUE(errorOf({"--background", "--bells-all-day"}, line).empty());
    EXPECT_EQ(line.settings.background.bellsAllDay, true);
    // An option that is not given stays empty instead of taking a default here, which leaves room
    // for the settings file to supply it.
    EXPECT_FALSE(line.settings.background.idleSeconds);
    EXPECT_EQ(errorOf({"--background", "--root"}, line),
              "--background shows the clock on its own and takes no host's window; see shipclock --help");
}

// GCC 12 takes the empty optional text of a case table's `{}` for one left
// uninitialised (a known false report of its, with optional strings in
// aggregates); the table is as meant.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {
// `expected` holds choices, not settled settings: an empty field means the file gave nothing
// usable for it. `warnedKeys` lists the keys in the order the warnings come.
struct FileCase {
    const char* name;
    QByteArray contents;
    settings::BackgroundChoices expected;
    std::vector<const char*> warnedKeys;
};
}  // namespace

TEST(BackgroundSettingsFile, ReadsItsKeysWarnsOfBadOnesAndWritesThemBack)
{
    // IdleMinutes=25 is kept as 1500 seconds, and ScreenOffMinutes=0 as a given zero, which is not
    // the same as an empty choice. A bad value leaves its own field empty and brings one warning.
    // Volume is the bells' key and brings none here.
    static const std::vector<FileCase> cases = {
        {"all",
         "[Bells]\nAllDay=true\nVolume=40\n[ScreenSaver]\nIdleMinutes=25\nLock=Always\n"
         "LockCommand = swaylock -f -c '000000'\nScreenOffMinutes=0\n",
         {1500, true, settings::LockChoice::Always, "swaylock -f -c '000000'", 0},
         {}},
        {"none", "[Bells]\nVolume=40\n", {}, {}},
        {"bad of each kind",
         "[Bells]\nAllDay=always\n[ScreenSaver]\nIdleMinutes=0\nLock=sometimes\nScreenOffMinutes=1441\n",
         {},
         {"AllDay", "IdleMinutes", "Lock", "ScreenOffMinutes"}},
        {"seconds are for the command line", "[ScreenSaver]\nIdleMinutes=90s\n", {}, {"IdleMinutes"}},
        {"a misspelt key", "[ScreenSaver]\nIdleMinute=5\n", {}, {"IdleMinute"}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        // Every row gets a file of its own, shipclock-1.conf and onwards, so what one row wrote
        // cannot show up in the reading of another; the directory goes with its contents when
        // `dir` is destroyed.
        const QString path = dir.filePath(QStringLiteral("shipclock-%1.conf").arg(++n));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(c.contents) == c.contents.size());
        // QFile buffers what is written, so the file must be closed before it is read by its path;
        // otherwise the reader could find it empty.
        f.close();
        std::vector<std::string> warnings;
        const auto choices = testing_support::readBackgroundSettings(path, [&](const QString& w) { warnings.push_back(w.toStdString()); });
        EXPECT_EQ(choices.idleSeconds, c.expected.idleSeconds) << c.name;
        EXPECT_EQ(choices.bellsAllDay, c.expected.bellsAllDay) << c.name;
        EXPECT_EQ(choices.lock, c.expected.lock) << c.name;
        EXPECT_EQ(choices.lockCommand, c.expected.lockCommand) << c.name;
        EXPECT_EQ(choices.screenOffSeconds, c.expected.screenOffSeconds) << c.name;
        // This has to stop the test on a mismatch, because the loop below uses the index of one
        // list for the other.
        ASSERT_EQ(warnings.size(), c.warnedKeys.size()) << c.name;
        for (size_t i = 0; i < warnings.size(); ++i) {
            // Every warning must name both the file and the key, so that the user can find the
            // line that is meant.
            EXPECT_NE(warnings[i].find(path.toStdString()), std::string::npos) << warnings[i];
            EXPECT_NE(warnings[i].find(c.warnedKeys[i]), std::string::npos) << warnings[i];
        }
        // The bells' own reading takes AllDay as one of theirs.
        std::vector<std::string> bellWarnings;
        testing_support::readBellSettings(path, [&](const QString& w) { bellWarnings.push_back(w.toStdString()); });
        for (const std::string& w : bellWarnings)
            EXPECT_EQ(w.find("AllDay is not"), std::string::npos) << w;
    }

    // Nothing here makes the directory "written" beforehand, so the writes succeed only if the
    // directory is created along with the file.
    const QString path = dir.filePath(QStringLiteral("written/shipclock.conf"));
    QString error;
    ASSERT_TRUE(testing_support::writeBellSettings(path, settings::BellSettings{false, {}, 30}, error));
    // This second write goes to the file that already holds the bells' settings and must leave
    // them there, or the reading of the bells below would not settle on 30 per cent and switched
    // off.
    ASSERT_TRUE(testing_support::writeBackgroundSettings(path, settings::BackgroundSettings{7 * 60, true, settings::LockChoice::Never, "xsecurelock", 0}, error));
    std::vector<std::string> warnings;
    const auto warn = [&](const QString& w) { warnings.push_back(w.toStdString()); };
    // Settling with an empty command line gives what the file alone amounts to. The idle time is 7
    // * 60 seconds because the file's key counts whole minutes.
    EXPECT_EQ(settings::settle(testing_support::readBackgroundSettings(path, warn), {}), (settings::BackgroundSettings{7 * 60, true, settings::LockChoice::Never, "xsecurelock", 0}));
    EXPECT_EQ(settings::settle(testing_support::readBellSettings(path, warn), {}), (settings::BellSettings{false, {}, 30}));
    // Both readings reported to the same list, so neither may complain of the other's keys, nor of
    // a value that was just written.
    EXPECT_TRUE(warnings.empty());
}

namespace {

// For arguments that are meant to be good. A refusal is recorded as a failure but does not end the
// test; the caller still gets the line as far as it was filled.
CommandLine parsed(std::vector<std::string> args)
{
    CommandLine line;
    const std::string error = errorOf(std::move(args), line);
    EXPECT_TRUE(error.empty()) << error;
    return line;
}

}  // namespace

// Every row of the settings with an option, given to the waiting program
// with a value other than its default, reaches the clock it shows: the
// clock's own reading of its arguments settles on the same values.
TEST(ClockArguments, EverySettingGivenReachesTheClockShown)
{
    // The values differ from the defaults so that a setting lost on the way shows up as a default.
    // A new setting with an option needs such a value here too: the three checks below compare
    // whole groups and pass as soon as one field differs.
    settings::Settings odd;
    odd.bells = {false, settings::QuietHours{22 * 60, 7 * 60}, 40, settings::Watches::Dog, true};
    odd.display = {settings::Monitors::PrimaryDark, 40, true, settings::DisplayPlatform::X11};
    odd.background = {25 * 60, true, settings::LockChoice::Always, "swaylock -f", 30 * 60};
    ASSERT_NE(odd.bells, settings::BellSettings{});
    ASSERT_NE(odd.display, settings::DisplaySettings{});
    ASSERT_NE(odd.background, settings::BackgroundSettings{});

    std::vector<std::string> waiting{"--background"};
    std::vector<std::string> names;
    for (const settings::Key& key : settings::keys()) {
        // A row without an option name cannot be given on the command line, so it has nothing to
        // hand on.
        if (!key.option.name)
            continue;
        names.push_back(std::string("--") + key.option.name);
        // A switch says the other way than the default, as `odd` does.
        waiting.push_back(names.back());
        // A row without a value name is a switch and stands alone; the others are followed by
        // their value, written as text from `odd`.
        if (key.option.valueName)
            waiting.push_back(key.text(odd));
    }
    const CommandLine background = parsed(waiting);
    // Checked before the handing on, so that a failure further down points at clockArguments() and
    // not at the arguments built above.
    ASSERT_EQ(settings::settle({}, background.settings), odd);

    // With the bells all day the clock must be told --no-bells. `odd` has the bells off already,
    // so the count below also shows that the switch is not given a second time.
    const std::vector<std::string> args = clockArguments(background, true);
    const CommandLine clock = parsed(args);
    // --background must not be handed on, or the clock shown would itself start waiting.
    EXPECT_EQ(clock.action, CommandLine::Action::Clock);
    EXPECT_EQ(settings::settle({}, clock.settings), odd);
    for (const std::string& name : names)
        // --lock is not --lock-command.
        EXPECT_EQ(std::count_if(args.begin(), args.end(),
                                [&](const std::string& a) { return a == name || a.rfind(name + "=", 0) == 0; }),
                  1)
            << name;
}

// What is not given is left to the settings file, which the clock reads
// itself; with the bells all day the clock shown keeps silent.
TEST(ClockArguments, OnlyWhatWasGivenAndSilentBesideTheBellsAllDay)
{
    using Args = std::vector<std::string>;
    // The all-day choice is passed apart from the arguments because it may come from the file: in
    // the fourth row nothing on the command line speaks of it, and --no-bells is added all the
    // same. The lists are compared whole, so order counts too: --drift is given first in the
    // second row but comes third, after the watches and the brightness.
    const struct {
        const char* name;
        Args waiting;
        bool bellsAllDay;
        Args clock;
    } cases[] = {
        {"nothing given", {"--background"}, false, {}},
        {"the rows' order, a value after its option or an =",
         {"--background", "--drift", "--idle-after", "90s", "--watches=dog", "-night-brightness", "30"},
         false,
         {"--watches=dog", "--night-brightness=30", "--drift", "--idle-after=90s"}},
        {"the last of an option given twice", {"--background", "--bell-volume", "10", "--bell-volume", "20"}, false,
         {"--bell-volume=20"}},
        {"the bells all day from the file", {"--background", "--monitors", "primary"}, true,
         {"--monitors=primary", "--no-bells"}},
        {"the bells all day, and off as well", {"--background", "--bells-all-day", "--no-bells"}, true,
         {"--no-bells", "--bells-all-day"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clockArguments(parsed(c.waiting), c.bellsAllDay), c.clock) << c.name;
}

TEST(IdleSource, TheMostSpecificOneTheSessionOffers)
{
    using K = programs::background::IdleSourceKind;
    // A session counts here as both announced and reached, and an X session always brings its idle
    // time; the rows vary only which kinds of session and which services there are.
    const auto offers = [](bool wayland, bool ext, bool kde, bool mutter, bool x) {
        programs::background::IdleOffers o;
        o.waylandSession = o.waylandReached = wayland;
        o.extIdleNotifier = ext;
        o.kdeIdle = kde;
        o.mutter = mutter;
        o.xSession = o.xReached = o.xIdleTime = x;
        return o;
    };
    // On Wayland ext_idle_notifier_v1 goes before KDE's own protocol, and without either Mutter is
    // asked. X's idle time is taken only outside Wayland: in the fourth row X is there and offers
    // it, yet the answer is none, as Xwayland sees only the input that goes to X windows. On X
    // itself Mutter still goes first.
    const struct {
        const char* session;
        programs::background::IdleOffers offers;
        K chosen;
    } cases[] = {
        {"KDE Plasma on Wayland", offers(true, true, true, false, true), K::ExtIdleNotifier},
        {"sway 1.7", offers(true, false, true, false, true), K::KdeIdle},
        {"GNOME on Wayland", offers(true, false, false, true, true), K::Mutter},
        {"a Wayland compositor with neither, Xwayland beside it", offers(true, false, false, false, true), K::None},
        {"GNOME on X", offers(false, false, false, true, true), K::Mutter},
        {"any other X desktop", offers(false, false, false, false, true), K::XIdleTime},
        {"nothing at all", offers(false, false, false, false, false), K::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programs::background::chooseIdleSource(c.offers), c.chosen) << c.session;

    programs::background::IdleOffers none;
    EXPECT_EQ(programs::background::missingIdleSource(none), "no desktop session: neither WAYLAND_DISPLAY nor DISPLAY is set");
    // The same offers, now with a Wayland session that was reached: the reason must change from a
    // missing session to the protocols its compositor lacks.
    none.waylandSession = none.waylandReached = true;
    EXPECT_NE(programs::background::missingIdleSource(none).find("neither ext_idle_notifier_v1 nor org_kde_kwin_idle"), std::string::npos);
}

namespace {

// Takes the place of a real player: nothing sounds, and the paths are kept in the order they were
// struck.
class Recorder final : public rt::SoundPlayer {
public:
    std::vector<std::string> played;  // a sound played twice in a row is here twice

protected:
    void start(const std::string& path, const std::string&, int times) override
    {
        // One entry for each repetition, so a single call with `times` at two leaves the same
        // trace as two calls with one.
        played.insert(played.end(), size_t(times), path);
    }
};

// The milliseconds are added to the finished time, so the tests can name moments just before or
// after a point.
rt::DateTime at(int h, int m, int s, int ms = 0)
{
    return rt::DateTime(rt::Date(2026, 12, 12), rt::Time(h, m, s)).addMSecs(ms);
}

}  // namespace

// Woken when it asks, the ringer strikes each point once, sleeping about
// half an hour between points; its wake-ups may come a little late.
TEST(AllDayRinger, WakesTwiceAPointAndStrikesItOnce)
{
    // Each point has two wake-ups, one aimed kWakeAimMs into the second before it and one as far
    // into its own second. The last line fixes the aim at 50 ms: 500 to midnight and 50 beyond
    // make 550. At 12:00:00.060 the noon wake-up is past, so the next is 12:29:59.050, 1798990 ms
    // away; at 12:29:59.100 it is 12:30:00.050, 950 ms away.
    EXPECT_EQ(bells::AllDayRinger::untilNextWake(at(12, 0, 0, 0)), bells::kWakeAimMs);
    EXPECT_EQ(bells::AllDayRinger::untilNextWake(at(12, 0, 0, 60)), 30 * 60 * 1000 - 1000 + bells::kWakeAimMs - 60);
    EXPECT_EQ(bells::AllDayRinger::untilNextWake(at(12, 29, 59, 100)), 30 * 60 * 1000 + bells::kWakeAimMs - 1799100);
    EXPECT_EQ(bells::AllDayRinger::untilNextWake(at(23, 59, 59, 500)), 550);

    const struct {
        const char* name;
        // Added to every sleep. With 700 the wake-up comes 750 ms into its second, still within
        // the second of the point.
        int lateMs;  // how late each wake-up comes
        settings::BellSettings settings;
        std::vector<std::string> struck;
    } cases[] = {
        {"on time", 0, {}, {"/app/sound/9.wav", "/app/sound/1.wav", "/app/sound/2.wav"}},
        {"late by most of a second", 700, {}, {"/app/sound/9.wav", "/app/sound/1.wav", "/app/sound/2.wav"}},
        {"quiet after noon", 0, {true, settings::QuietHours{12 * 60 + 15, 13 * 60}, 100}, {"/app/sound/9.wav", "/app/sound/2.wav"}},
        {"switched off", 0, {false, {}, 100}, {}},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        bells::AllDayRinger ringer(recorder, c.settings, "/app");
        rt::DateTime now = at(11, 50, 0);
        int64_t sleep = bells::AllDayRinger::untilNextWake(now);
        int wakes = 0;
        while (now < at(13, 10, 0)) {
            // The next sleep is reckoned from the late time itself, so the delays do not add up
            // from one wake-up to the next.
            now = now.addMSecs(sleep + c.lateMs);
            sleep = ringer.tick(now);
            ++wakes;
        }
        EXPECT_EQ(recorder.played, c.struck) << c.name;
        // Two wake-ups each for 12:00, 12:30 and 13:00 make six; the seventh, just before 13:30,
        // is the first past 13:10 and ends the loop.
        EXPECT_LE(wakes, 7) << c.name;
    }
}

// The ringer strikes by the user's watch system and, if asked, sixteen bells
// at the New Year, as the clock's own bells do.
TEST(AllDayRinger, KeepsTheWatchSystemAndTheNewYear)
{
    settings::BellSettings settings;
    settings.watches = settings::Watches::Dog;
    settings.newYear = true;
    Recorder recorder;
    bells::AllDayRinger ringer(recorder, settings, "/app");
    // The two wake-ups the ringer would have asked for around a point, without walking through the
    // hours or days between.
    const auto wakeAround = [&](const rt::DateTime& point) {
        ringer.tick(point.addMSecs(-1000 + bells::kWakeAimMs));
        ringer.tick(point.addMSecs(bells::kWakeAimMs));
    };
    wakeAround(rt::DateTime(rt::Date(2026, 12, 12), rt::Time(18, 30, 0)));
    wakeAround(rt::DateTime(rt::Date(2027, 1, 1), rt::Time(0, 0, 0)));
    wakeAround(rt::DateTime(rt::Date(2027, 1, 2), rt::Time(0, 0, 0)));
    // 18:30 gives one bell by the dog watches, where continuous watches would give five. The New
    // Year's sixteen are the eight-bell sound twice, and the midnight after it has eight again,
    // which makes three entries of 8.wav in all.
    EXPECT_EQ(recorder.played, (std::vector<std::string>{"/app/sound/1.wav", "/app/sound/8.wav", "/app/sound/8.wav",
                                                          "/app/sound/8.wav"}));
}
