// The user's say over the bells: quiet hours, the values as written in the
// file or on the command line, which source wins, and the bell timer
// obeying the result.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "settings/bell_settings.h"
#include "support/form_fixture.h"

using settings::BellChoices;
using settings::BellSettings;
using settings::QuietHours;

namespace {

// Seconds since midnight, the measure in which the quiet hours and the bell points are asked
// about: at(7, 0) is 25200.
constexpr int at(int hours, int minutes, int seconds = 0) { return hours * 3600 + minutes * 60 + seconds; }

// `hours` is the text as a user would write it, so each row tests the reading of it together with
// the answer for `second`.
struct QuietCase {
    const char* hours;
    int second;
    bool quiet;
};

}  // namespace

TEST(QuietHours, SilenceTheirStartAndStrikeTheirEnd)
{
    // The start belongs to the quiet hours and the end does not. When the start is later than the
    // end they run over midnight: 22:00-07:00 is quiet from second 79200 to the end of the day and
    // from 0 up to, but not at, 25200. So 6:30 is silent and 7:00 is struck.
    const QuietCase cases[] = {
        // Within one day.
        {"13:00-15:00", at(12, 30), false},
        {"13:00-15:00", at(13, 0), true},   // the start is silent
        {"13:00-15:00", at(14, 30), true},
        {"13:00-15:00", at(15, 0), false},  // the end is struck
        // Across midnight.
        {"22:00-07:00", at(21, 30), false},
        {"22:00-07:00", at(22, 0), true},
        {"22:00-07:00", at(23, 30), true},
        {"22:00-07:00", at(0, 0), true},
        {"22:00-07:00", at(6, 30), true},
        {"22:00-07:00", at(7, 0), false},
        {"22:00-07:00", at(12, 0), false},
        // Ending at midnight, starting at midnight.
        {"20:00-00:00", at(23, 30), true},
        {"20:00-00:00", at(0, 0), false},
        {"00:00-06:00", at(0, 0), true},
        {"00:00-06:00", at(6, 0), false},
        // The noon bell is a point like any other.
        {"11:00-13:00", at(12, 0), true},
        {"12:00-12:30", at(12, 0), true},
        {"11:30-12:00", at(12, 0), false},
        // Minutes off the half hour.
        {"22:15-06:45", at(22, 0), false},
        {"22:15-06:45", at(22, 30), true},
        {"22:15-06:45", at(6, 30), true},
        {"22:15-06:45", at(7, 0), false},
        // Equal times are no quiet hours, whatever the time.
        {"12:00-12:00", at(12, 0), false},
        {"00:00-00:00", at(0, 0), false},
        {"", at(3, 0), false},
    };
    for (const QuietCase& c : cases) {
        const auto hours = QuietHours::parse(c.hours);
        // The hours are dereferenced below, so a text that cannot be read must end the test here.
        ASSERT_TRUE(hours) << c.hours;
        EXPECT_EQ(hours->contains(c.second), c.quiet) << c.hours << " at second " << c.second;
        // With the bells switched on, striking is exactly the opposite of being within the quiet
        // hours.
        EXPECT_EQ((BellSettings{true, *hours, 100}.strikes(c.second)), !c.quiet) << c.hours;
    }
}

TEST(QuietHours, ReadOnlyHoursAndMinutesOfTheDay)
{
    // An hour may have one digit or two, minutes must have two, and spaces around either time are
    // dropped. An empty text is a valid way to say no quiet hours and gives QuietHours{};
    // std::nullopt is kept for texts that cannot be read.
    const struct {
        const char* text;
        std::optional<QuietHours> hours;
    } cases[] = {
        {"22:00-07:00", QuietHours{22 * 60, 7 * 60}},
        {"7:05-9:30", QuietHours{7 * 60 + 5, 9 * 60 + 30}},
        {" 23:59 - 00:00 ", QuietHours{23 * 60 + 59, 0}},
        {"", QuietHours{}},
        {"24:00-07:00", std::nullopt},
        {"22:60-07:00", std::nullopt},
        {"22:00", std::nullopt},
        {"22:00-", std::nullopt},
        {"22-07", std::nullopt},
        {"22:0-07:00", std::nullopt},
        {"022:00-07:00", std::nullopt},
        {"-1:00-07:00", std::nullopt},
        {"22:00-07:00-08:00", std::nullopt},
        {"22.00-07.00", std::nullopt},
        {"aa:bb-cc:dd", std::nullopt},
        {"22:00–07:00", std::nullopt},  // an en dash
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuietHours::parse(c.text), c.hours) << '"' << c.text << '"';
    // Written out, hours always get their leading zero, so the text need not match what was read.
    // No quiet hours come out as two equal times, which count as none when read again.
    EXPECT_EQ(QuietHours::parse("7:05-9:30")->text(), "07:05-09:30");
    EXPECT_EQ(QuietHours{}.text(), "00:00-00:00");
}

TEST(BellValues, VolumeIsAWholePercentage)
{
    // Leading zeros and outer spaces do no harm, but a sign is refused even where the number would
    // fit, as in "+5".
    const struct {
        const char* text;
        std::optional<int> volume;
    } cases[] = {
        {"0", 0}, {"50", 50}, {"100", 100}, {" 7 ", 7}, {"007", 7},
        {"101", std::nullopt}, {"-1", std::nullopt}, {"1000", std::nullopt}, {"50%", std::nullopt},
        {"12.5", std::nullopt}, {"", std::nullopt}, {"loud", std::nullopt}, {"+5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::parseVolume(c.text), c.volume) << '"' << c.text << '"';
}

TEST(BellValues, EnabledIsTrueOrFalse)
{
    // Only the two words count, in capitals or not; "truely" shows that a right beginning is not
    // enough.
    const struct {
        const char* text;
        std::optional<bool> enabled;
    } cases[] = {
        {"true", true}, {"false", false}, {"True", true}, {"FALSE", false},
        {"yes", std::nullopt}, {"1", std::nullopt}, {"", std::nullopt}, {"truely", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::parseEnabled(c.text), c.enabled) << '"' << c.text << '"';
}

TEST(BellValues, WatchesAreContinuousOrDog)
{
    const struct {
        const char* text;
        std::optional<settings::Watches> watches;
    } cases[] = {
        {"continuous", settings::Watches::Continuous}, {" Dog ", settings::Watches::Dog}, {"DOG", settings::Watches::Dog},
        {"dogs", std::nullopt}, {"royal", std::nullopt}, {"", std::nullopt}, {"1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::parseWatches(c.text), c.watches) << '"' << c.text << '"';
    // What is written for a watch system must be read back as the same one. A new system has to be
    // added to this list to be checked.
    for (settings::Watches w : {settings::Watches::Continuous, settings::Watches::Dog})
        EXPECT_EQ(settings::parseWatches(settings::watchesText(w)), w);
}

TEST(BellValues, TheCommandLineWinsOverTheFileWhichWinsOverTheDefaults)
{
    const QuietHours night{22 * 60, 7 * 60};
    const QuietHours lunch{13 * 60, 14 * 60};
    // An empty choice means "not given" and lets the next source speak, while a given one wins
    // even if it looks like nothing: volume 0 on the command line stays 0 and does not fall back
    // to 100, and a given QuietHours{} does away with the file's night. Each field is settled by
    // itself, so in the last row the dog watches come from the file and the New Year from the
    // command line.
    const struct {
        const char* name;
        BellChoices file;
        BellChoices commandLine;
        BellSettings expected;
    } cases[] = {
        {"nothing given", {}, {}, BellSettings{true, QuietHours{}, 100}},
        {"the file alone", {false, night, 40, {}, {}}, {}, BellSettings{false, night, 40}},
        {"the command line alone", {}, {false, lunch, 10, {}, {}}, BellSettings{false, lunch, 10}},
        {"both, the command line wins", {true, night, 40, {}, {}}, {false, lunch, 10, {}, {}}, BellSettings{false, lunch, 10}},
        {"each fills what the other leaves", {std::nullopt, night, std::nullopt, {}, {}}, {std::nullopt, std::nullopt, 0, {}, {}},
         BellSettings{true, night, 0}},
        {"no quiet hours on the command line undo the file's", {std::nullopt, night, std::nullopt, {}, {}},
         {std::nullopt, QuietHours{}, std::nullopt, {}, {}}, BellSettings{true, QuietHours{}, 100}},
        {"the watches and the New Year from the file, the New Year from the command line",
         {std::nullopt, std::nullopt, std::nullopt, settings::Watches::Dog, false},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
         BellSettings{true, QuietHours{}, 100, settings::Watches::Dog, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::settle(c.file, c.commandLine), c.expected) << c.name;
}

namespace {

// Which points of the day the bell timer strikes under the settings.
std::vector<int> struckPoints(const BellSettings& settings)
{
    // A new form and player for each call, so nothing struck under other settings is counted.
    testing_support::FormHarness h;
    h.form->Bells = settings;
    std::vector<int> struck;
    // Every half hour from 0:00 to 23:30, 48 points in all.
    for (int point = 0; point < 24 * 3600; point += 1800) {
        // Comparing the count before and after the timer's call tells whether this point was
        // struck, and lists it once however many sounds it took.
        const size_t before = h.player.played.size();
        h.clock.set(rt::DateTime(rt::Date(2026, 12, 12), rt::Time::fromMsecsSinceStartOfDay(point * 1000)));
        // The handler is called directly with the clock set to the point, so a whole day passes
        // without waiting for a real timer.
        h.form->Timer1_Timer();
        if (h.player.played.size() > before)
            struck.push_back(point);
    }
    return struck;
}

}  // namespace

TEST(BellTimer, ObeysTheSettings)
{
    EXPECT_EQ(struckPoints(BellSettings{}).size(), 48u);
    EXPECT_TRUE(struckPoints(BellSettings{false, QuietHours{}, 100}).empty());

    // Quiet are four points from 22:00 to 23:30 and fourteen from 0:00 to 6:30, eighteen together,
    // which leaves 30. The first struck is the end of the quiet hours, the last the half hour
    // before their start.
    const std::vector<int> night = struckPoints(BellSettings{true, *QuietHours::parse("22:00-07:00"), 100});
    EXPECT_EQ(night.size(), 48u - 18u);
    EXPECT_EQ(night.front(), at(7, 0));
    EXPECT_EQ(night.back(), at(21, 30));

    // Only noon lies within these hours, since 12:30 is their end and is struck; hence one point
    // fewer than the full day.
    const std::vector<int> noon = struckPoints(BellSettings{true, *QuietHours::parse("12:00-12:30"), 100});
    EXPECT_EQ(noon.size(), 47u);
    EXPECT_EQ(std::count(noon.begin(), noon.end(), at(12, 0)), 0);
}

TEST(BellTimer, NamesTheBellForTheMixer)
{
    testing_support::FormHarness h;
    // Noon has a name of its own, whereas 16:00, also the end of a watch, is plain eight bells.
    // 19:30 is seven bells because the default watches are continuous; by the dog watches it would
    // be three.
    for (rt::Time t : {rt::Time(12, 0), rt::Time(0, 30), rt::Time(16, 0), rt::Time(19, 30)}) {
        h.clock.set(rt::DateTime(rt::Date(2026, 12, 12), t));
        h.form->Timer1_Timer();
    }
    EXPECT_EQ(h.player.names, (std::vector<std::string>{"Ship's bells: noon", "Ship's bells: one bell",
                                                "Ship's bells: eight bells", "Ship's bells: seven bells"}));
}
