// The settings' schema and the one rule every store is read by: the file's
// kind of store (sections, strangers told) and the registry's (one flat key,
// numbers for switches) take the same values and warn alike of bad ones;
// what is written reads back; the command line takes what the file takes;
// and the settings windows' model says the same as the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "programs/linux/command_line.h"
#include "settings/dialog_model.h"
#include "settings/stored_settings.h"

using namespace programs::desktop;

namespace {

// Texts in memory, kept by section and name as the settings file keeps
// them, or under the name alone as the registry does.
class MemoryStore final : public settings::Store {
public:
    // The flag picks which store is imitated and stays fixed for the object's life: true for the
    // registry's single level of names, false for the file's sections.
    explicit MemoryStore(bool flat) : flat_(flat) {}

    std::string place() const override { return flat_ ? "HKCU\\Software\\shipclock" : "/home/u/shipclock.conf"; }
    // This is the name a warning shows, "[Bells] Volume" for the file and "Volume" for the
    // registry. It differs from keyOf's "Bells/Volume", which serves the map alone.
    std::string keyName(const std::string& section, const std::string& name) const override
    {
        return flat_ ? name : "[" + section + "] " + name;
    }
    // A key that was never set gives nullopt, while one set to an empty text gives that empty
    // text. The reader treats the two differently: an empty Lock draws a warning.
    std::optional<std::string> value(const std::string& section, const std::string& name) const override
    {
        const auto found = texts_.find(keyOf(section, name));
        return found == texts_.end() ? std::nullopt : std::optional(found->second);
    }
    // Finds a section's names by prefix: for "Display", the key "Display/Monitor" gives "Monitor".
    // The flat store has no sections to search and returns an empty list, so no stranger can be
    // reported from it.
    std::vector<std::string> names(const std::string& section) const override
    {
        std::vector<std::string> found;
        if (!flat_)
            for (const auto& [key, text] : texts_)
                if (key.rfind(section + "/", 0) == 0)
                    found.push_back(key.substr(section.size() + 1));
        return found;
    }
    // The flat store turns "0" and "1" into the words a switch is read by and passes other texts
    // through, so "150" stays as it is. The file's "0" is also left alone, and is then refused as
    // a switch.
    std::string switchText(std::string text) const override
    {
        if (flat_ && (text == "0" || text == "1"))
            return text == "1" ? "true" : "false";
        return text;
    }
    // A refusal is decided before the map is touched, so a failed write leaves the earlier texts
    // whole. On success the error text is not changed.
    bool write(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values,
               std::string& error) override
    {
        if (refuse_) {
            error = "refused";
            return false;
        }
        // As the stores do: an empty text is a key not kept.
        for (const auto& [name, text] : values)
            if (text.empty())
                texts_.erase(keyOf(section, name));
            else
                texts_[keyOf(section, name)] = text;
        return true;
    }

    // Unlike write, this keeps an empty text as a present key and ignores refuse_, so a test can
    // plant values that write would not leave behind, such as an empty Lock.
    void set(const std::string& section, const std::string& name, const std::string& text)
    {
        texts_[keyOf(section, name)] = text;
    }
    size_t size() const { return texts_.size(); }
    // While true, write fails with the text "refused".
    bool refuse_ = false;

private:
    // The flat form drops the section, so two settings of the same name in different sections
    // would share one entry. The round-trip test's count of stored keys would then fall short.
    std::string keyOf(const std::string& section, const std::string& name) const
    {
        return flat_ ? name : section + "/" + name;
    }

    bool flat_;
    // Ordered by key, so names() returns a section's names sorted.
    std::map<std::string, std::string> texts_;
};

constexpr auto kAllParts = {settings::Part::Bells, settings::Part::Display, settings::Part::Background};

// Overwrites choices with what was read and returns the warnings in the order they were given, so
// one call yields both results of a read.
std::vector<std::string> readWarnings(const MemoryStore& store, settings::Choices& choices)
{
    std::vector<std::string> warnings;
    choices = settings::read(store, kAllParts, [&](const std::string& w) { warnings.push_back(w); });
    return warnings;
}

}  // namespace

// The same texts go into a store of each kind, and both must give the same warnings, apart from
// the key's name, and the same settled values. The good rows also show that case is ignored
// ("FALSE") and that blanks around a text are dropped (" swaylock -f ").
TEST(SettingsStores, TheFileAndTheRegistryTakeTheSameValuesAndWarnAlikeOfBadOnes)
{
    const struct {
        const char* section;
        const char* name;
        const char* text;
        const char* warning;  // after the store's place and key; empty for a good value
    } values[] = {
        {"Bells", "Enabled", "FALSE", ""},
        {"Bells", "QuietHours", "late", "=late is not HH:MM-HH:MM; using no quiet hours"},
        {"Bells", "Volume", "150", "=150 is not a whole percentage from 0 to 100; using 100"},
        {"Bells", "Watches", "dog", ""},
        {"Bells", "NewYear", "sometimes", "=sometimes is not true or false; using false"},
        {"Display", "Monitors", "primary-dark", ""},
        {"Display", "NightBrightness", "5", "=5 is not a whole percentage from 10 to 100; using 100"},
        {"Display", "Drift", "true", ""},
        {"ScreenSaver", "IdleMinutes", "90s",
         "=90s is not whole minutes from 1 to 1440; using a little before the desktop's own time"},
        {"Bells", "AllDay", "true", ""},
        {"ScreenSaver", "Lock", "ALWAYS", ""},
        {"ScreenSaver", "LockCommand", " swaylock -f ", ""},
        {"ScreenSaver", "ScreenOffMinutes", "0", ""},
    };
    for (const bool flat : {false, true}) {
        // A new store for each kind, so nothing from the file's pass is left for the registry's.
        MemoryStore store(flat);
        for (const auto& v : values)
            store.set(v.section, v.name, v.text);
        settings::Choices choices;
        const std::vector<std::string> warnings = readWarnings(store, choices);
        std::vector<std::string> expected;
        for (const auto& v : values)
            if (*v.warning)
                expected.push_back(store.place() + ": " + store.keyName(v.section, v.name) + v.warning);
        // The file's order: section by section.
        std::sort(expected.begin(), expected.end());
        // Both lists are sorted, so this compares which warnings came and how often, not the order
        // they came in.
        std::vector<std::string> sorted = warnings;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, expected) << (flat ? "registry" : "file");

        // Settling fills in a default wherever a text was refused, so the bad rows show up below
        // as defaults and the good rows as their own values.
        const settings::Settings settled = settings::settle(choices, {});
        EXPECT_FALSE(settled.bells.enabled);
        EXPECT_TRUE(settled.bells.quietHours.none());
        EXPECT_EQ(settled.bells.volume, settings::kDefaultVolume);
        EXPECT_EQ(settled.bells.watches, settings::Watches::Dog);
        EXPECT_FALSE(settled.bells.newYear);
        // The 100 is the default left in force after the refused NightBrightness of 5. The
        // platform is not given here and takes its default.
        EXPECT_EQ(settled.display, (settings::DisplaySettings{settings::Monitors::PrimaryDark, 100, true}));
        // The refused "90s" leaves no idle time, and the lock command has lost its outer blanks.
        // The last 0 is the time before the screen goes off, where 0 means never.
        EXPECT_EQ(settled.background,
                  (settings::BackgroundSettings{std::nullopt, true, settings::LockChoice::Always, "swaylock -f", 0}));
    }
}

// The hand-back's rows: each value the store takes, and what a bad one
// leaves in force.
TEST(SettingsStores, TheLockTheLockCommandAndTheTimeOnScreen)
{
    const settings::BackgroundSettings defaults;
    // The expected fields are, in order, the idle seconds, the bells all day, the lock, its
    // command and the seconds until the screen goes off. The store holds minutes and the settings
    // seconds: "1440" becomes 86400, and an IdleMinutes of "1" becomes 60.
    const struct {
        const char* name;
        const char* text;
        settings::BackgroundSettings expected;
        const char* warning;  // after the place and key; empty for a good value
    } values[] = {
        {"Lock", "desktop", defaults, ""},
        {"Lock", " Never ", {std::nullopt, false, settings::LockChoice::Never, "", 3600}, ""},
        {"Lock", "sometimes", defaults, "=sometimes is not desktop, always or never; using desktop"},
        {"Lock", "", defaults, "= is not desktop, always or never; using desktop"},
        {"LockCommand", "xsecurelock", {std::nullopt, false, settings::LockChoice::Desktop, "xsecurelock", 3600}, ""},
        {"LockCommand", "", defaults, ""},
        {"LockCommand", "swaylock\x07", defaults,
         "=swaylock\\x07 is not one line of text; using the desktop's own locker"},
        {"ScreenOffMinutes", "0", {std::nullopt, false, settings::LockChoice::Desktop, "", 0}, ""},
        {"ScreenOffMinutes", "1440", {std::nullopt, false, settings::LockChoice::Desktop, "", 86400}, ""},
        {"ScreenOffMinutes", "1441", defaults, "=1441 is not whole minutes from 0 (never) to 1440; using 60"},
        {"ScreenOffMinutes", "-1", defaults, "=-1 is not whole minutes from 0 (never) to 1440; using 60"},
        {"ScreenOffMinutes", "30s", defaults, "=30s is not whole minutes from 0 (never) to 1440; using 60"},
        {"IdleMinutes", "1", {60, false, settings::LockChoice::Desktop, "", 3600}, ""},
        {"IdleMinutes", "0", defaults,
         "=0 is not whole minutes from 1 to 1440; using a little before the desktop's own time"},
    };
    for (const auto& v : values) {
        // A store for each row, so that a row is judged by its one value alone. It is the file's
        // kind, which is why the expected warning carries "[ScreenSaver]".
        MemoryStore store(false);
        store.set("ScreenSaver", v.name, v.text);
        settings::Choices choices;
        const std::vector<std::string> warnings = readWarnings(store, choices);
        // The whole group is compared, so a row also fails if its value disturbs a neighbouring
        // setting.
        EXPECT_EQ(settings::settle(choices, {}).background, v.expected) << v.name << "=" << v.text;
        std::vector<std::string> expected;
        if (*v.warning)
            expected.push_back(store.place() + ": [ScreenSaver] " + v.name + v.warning);
        EXPECT_EQ(warnings, expected) << v.name << "=" << v.text;
    }
    // The rows above compare with the defaults whatever those are. These lines pin them to the
    // warnings' words: 3600 seconds is the 60 minutes of "using 60", and Desktop is the lock of
    // "using desktop".
    EXPECT_EQ(defaults.screenOffSeconds, 3600);
    EXPECT_EQ(defaults.lock, settings::LockChoice::Desktop);
    EXPECT_FALSE(defaults.idleSeconds);
}

// A registry value may hold line ends, and either store bytes that are not
// UTF-8: the warning shows them escaped, one line on any terminal.
TEST(SettingsStores, AWarningShowsABadValueInOneLine)
{
    const struct {
        const char* text;
        const char* warning;
    } values[] = {
        {"dog\r\nVolume=0", "Watches=dog\\r\\nVolume=0 is not continuous or dog; using continuous"},
        {"d\x84og\x1b[2J", "Watches=d\\x84og\\x1b[2J is not continuous or dog; using continuous"},
        {"dog\xe2\x80\xa8", "Watches=dog\\u2028 is not continuous or dog; using continuous"},
        {"собака", "Watches=собака is not continuous or dog; using continuous"},
    };
    for (const auto& v : values) {
        // The flat store is used, so the expected key is the bare "Watches" without a section.
        MemoryStore store(true);
        store.set("Bells", "Watches", v.text);
        settings::Choices choices;
        EXPECT_EQ(readWarnings(store, choices), std::vector<std::string>{store.place() + ": " + v.warning});
    }
}

TEST(SettingsStores, OnlyTheRegistryTakesNumbersForSwitchesAndOnlyTheFileKnowsStrangers)
{
    MemoryStore file(false), registry(true);
    // Both stores get the same three texts. "Monitor" is one letter short of the real key
    // "Monitors", the kind of slip the file's reader should point out.
    for (MemoryStore* store : {&file, &registry}) {
        store->set("Bells", "Enabled", "0");
        store->set("Display", "Drift", "1");
        store->set("Display", "Monitor", "primary");
    }
    settings::Choices fromFile, fromRegistry;
    EXPECT_EQ(readWarnings(file, fromFile),
              (std::vector<std::string>{
                  "/home/u/shipclock.conf: [Bells] Enabled=0 is not true or false; using true",
                  "/home/u/shipclock.conf: [Display] Drift=1 is not true or false; using false",
                  "/home/u/shipclock.conf: [Display] Monitor is not a setting of the display; ignored"}));
    // A refused text leaves its choice unset, even where the warning says "using true", because
    // the default comes in only when the choices are settled.
    EXPECT_FALSE(fromFile.bells.enabled || fromFile.display.drift);
    EXPECT_TRUE(readWarnings(registry, fromRegistry).empty());
    // Compared with false rather than tested for falsehood, since an unset choice would pass the
    // latter as well.
    EXPECT_EQ(fromRegistry.bells.enabled, false);
    EXPECT_EQ(fromRegistry.display.drift, true);
}

TEST(SettingsStores, WhatIsWrittenReadsBackPartByPart)
{
    settings::Settings chosen;
    // Quiet hours are minutes after midnight, so 23 * 60 + 15 is 23:15. The values differ from the
    // defaults, so that a key which was not written or not read back shows up as a difference.
    chosen.bells = {false, settings::QuietHours{23 * 60 + 15, 6 * 60 + 45}, 35, settings::Watches::Dog, true};
    chosen.display = {settings::Monitors::Primary, 40, true, settings::DisplayPlatform::Wayland};
    // These are seconds, but whole minutes of them (1500 is 25 minutes), because the store keeps
    // minutes and anything finer could not read back equal.
    chosen.background = {25 * 60, true, settings::LockChoice::Never, "swaylock -f", 30 * 60};
    for (const bool flat : {false, true}) {
        MemoryStore store(flat);
        std::string error;
        ASSERT_TRUE(settings::write(store, chosen, {settings::Part::Bells, settings::Part::Display}, error));
        settings::Choices back;
        // In the file's kind of store this also proves that each name written is one the reader
        // knows, or it would be reported as a stranger.
        EXPECT_TRUE(readWarnings(store, back).empty());
        const settings::Settings settled = settings::settle(back, {});
        EXPECT_EQ(settled.bells, chosen.bells);
        EXPECT_EQ(settled.display, chosen.display);
        // The waiting program's keys are not written unless asked for.
        EXPECT_EQ(settled.background, settings::BackgroundSettings{});
        // The second write adds to the first: the bells and the display must still read back
        // although this call names the background alone.
        ASSERT_TRUE(settings::write(store, chosen, {settings::Part::Background}, error));
        EXPECT_EQ(settings::settle(settings::read(store, kAllParts, {}), {}), chosen);
        // Each key has its own entry, which holds only if no chosen value is written as an empty
        // text and, in the flat store, no two keys share a name.
        EXPECT_EQ(store.size(), settings::keys().size());

        // An idle time set back to before the desktop's, and the desktop's
        // own locker, are taken out of the store, not written as defaults.
        settings::Settings unset = chosen;
        unset.background.idleSeconds.reset();
        unset.background.lockCommand.clear();
        ASSERT_TRUE(settings::write(store, unset, {settings::Part::Background}, error));
        EXPECT_EQ(settings::settle(settings::read(store, kAllParts, {}), {}), unset);
        // Looked up in the store directly, because a default written out would settle to the same
        // value as a missing key and pass the comparison above.
        EXPECT_FALSE(store.value("ScreenSaver", "IdleMinutes"));
        EXPECT_FALSE(store.value("ScreenSaver", "LockCommand"));

        // Done last in the pass, since this store takes no more writes; the next pass makes its
        // own. The store's error text must reach the caller unchanged.
        store.refuse_ = true;
        EXPECT_FALSE(settings::write(store, chosen, kAllParts, error));
        EXPECT_EQ(error, "refused");
    }
}

// Every value a key of a number or of words takes in the store, its option
// takes on the command line, to the same setting; and every option is in
// the help with its value's name.
TEST(SettingsSchema, TheCommandLineTakesWhatTheStoreTakes)
{
    const std::string help = commandLineHelp();
    // A text that suits one key is bad for others: "dog" is no percentage, and "0" is below the
    // least night brightness. So refusals are compared between the two readers as well as
    // acceptances.
    const char* const texts[] = {"0", "10", "55", "100", "150", "22:00-07:00", "7:30-8:00", "dog", "Continuous",
                                 "primary", "PRIMARY-DARK", "left", "1440", ""};
    for (const settings::Key& key : settings::keys()) {
        const settings::Option& option = key.option;
        ASSERT_NE(option.name, nullptr) << key.name;
        const std::string name = std::string("--") + option.name;
        const std::string shown = option.valueName ? name + " <" + option.valueName + ">" : name;
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
        if (!option.valueName || key.type == settings::Type::Minutes)
            continue;  // switches say one way only; minutes also take seconds there
        for (const char* text : texts) {
            // New choices and a new command line for each text, so an earlier accepted value
            // cannot hide a later one that was lost.
            settings::Choices stored;
            const bool storeTakes = key.take(text, stored);
            CommandLine line;
            std::string error;
            EXPECT_EQ(parseCommandLine({"shipclock", name, text}, line, error), storeTakes) << key.name << " " << text;
            // Checked after a refusal too: both sides must then still settle alike, so a bad text
            // may not leave a change on one side only.
            EXPECT_EQ(settings::settle(line.settings, {}), settings::settle(stored, {})) << key.name << " " << text;
        }
    }
}

TEST(SettingsDialogModel, EnablesByTheBellsQuietHoursAndTheBackgroundAndKeepsQuietHoursOnlyWhenKept)
{
    using settings::Control;
    settings::Settings s;
    s.bells.quietHours = {};
    settings::DialogModel model = settings::DialogModel::of(s, false);
    EXPECT_FALSE(model.quiet);
    // The suggestion of 22:00 to 07:00 lives in quietShown alone. chosen() passes it on only while
    // quiet is set, so opening the window does not switch quiet hours on.
    EXPECT_EQ(model.quietShown, (settings::QuietHours{22 * 60, 7 * 60}));  // a night's rest suggested
    EXPECT_EQ(model.chosen().bells.quietHours, settings::QuietHours{});

    // Quiet, Watches and NewYear need the bells, and the two quiet times need quiet as well.
    // IdleWhen, Lock and ScreenOffMinutes need the background, and IdleMinutes also needs a set
    // idle time. BellsAllDay needs both bells and background, so the third row lacks it.
    const struct {
        bool bells, quiet, background, idleSet;
        std::vector<Control> enabled;  // of those that can be disabled
    } cases[] = {
        {true, false, false, true, {Control::Quiet, Control::Watches, Control::NewYear}},
        {true, true, true, true,
         {Control::Quiet, Control::QuietFrom, Control::QuietTo, Control::Watches, Control::NewYear, Control::IdleWhen,
          Control::IdleMinutes, Control::BellsAllDay, Control::Lock, Control::ScreenOffMinutes}},
        {false, true, true, true, {Control::IdleWhen, Control::IdleMinutes, Control::Lock, Control::ScreenOffMinutes}},
        // Before the desktop: no minutes to set.
        {false, true, true, false, {Control::IdleWhen, Control::Lock, Control::ScreenOffMinutes}},
        {false, false, false, false, {}},
    };
    // A control left out of this list goes unchecked, even if a row above names it, because the
    // loop below walks this list and looks each entry up in the row.
    const Control switchable[] = {Control::Quiet,       Control::QuietFrom,   Control::QuietTo, Control::Watches,
                                  Control::NewYear,     Control::IdleWhen,    Control::IdleMinutes,
                                  Control::BellsAllDay, Control::Lock,        Control::ScreenOffMinutes};
    for (const auto& c : cases) {
        // One model serves all rows, so all four inputs are set again each time and none carries
        // over from the row before.
        model.settings.bells.enabled = c.bells;
        model.quiet = c.quiet;
        model.background = c.background;
        model.settings.background.idleSeconds = c.idleSet ? std::optional(600) : std::nullopt;
        for (Control control : switchable) {
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), control) != c.enabled.end();
            EXPECT_EQ(model.enabled(control), expected)
                << "bells " << c.bells << " quiet " << c.quiet << " background " << c.background << " idle set "
                << c.idleSet << " control " << int(control);
        }
        EXPECT_TRUE(model.enabled(Control::Volume) && model.enabled(Control::Monitors));
    }
    // The idle box suggests the old default where none is set, and shows a
    // set time in whole minutes.
    EXPECT_EQ(settings::DialogModel::of(s, true).idleMinutesShown, 10);
    // 90 seconds is a minute and a half: the box shows 1, but chosen() must still give 90.
    // Otherwise opening the window and accepting it untouched would shorten the time to 60.
    s.background.idleSeconds = 90;
    EXPECT_EQ(settings::DialogModel::of(s, true).idleMinutesShown, 1);
    EXPECT_EQ(settings::DialogModel::of(s, true).chosen().background.idleSeconds, 90);
    // The bells are still off from the last row above, so this also shows that the quiet hours are
    // kept while the bells are disabled.
    model.quiet = true;
    model.quietShown = {23 * 60, 5 * 60};
    EXPECT_EQ(model.chosen().bells.quietHours, model.quietShown);

    // The windows' limits are tied to the schema's, so that a slider or box cannot offer a value
    // the store would refuse. 24 * 60 is the 1440 minutes named in the warnings, and the low end
    // of 0 for the screen is its "never".
    EXPECT_EQ(settings::volumeSlider().low, settings::kMinVolume);
    EXPECT_EQ(settings::nightBrightnessSlider().low, settings::kMinNightBrightness);
    EXPECT_EQ(settings::idleMinutesRange().high, 24 * 60);
    EXPECT_EQ(settings::screenOffMinutesRange().low, 0);
    EXPECT_EQ(settings::lockShown().front(), settings::LockChoice::Desktop);
}
