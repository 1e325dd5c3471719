// The settings file: what it gives, what it refuses with a warning naming
// the file and the key, and that what the dialog writes reads back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "support/settings_parts.h"

using settings::BellChoices;
using settings::QuietHours;

namespace {

// The result of one reading: the values found, and the warnings in the order they were given.
struct Read {
    BellChoices choices;
    std::vector<std::string> warnings;
};

// Reads the bells' group and collects its warnings as plain strings, so that the tests can count
// and search them.
Read readFrom(const QString& path)
{
    Read r;
    r.choices = testing_support::readBellSettings(path, [&](const QString& w) { r.warnings.push_back(w.toStdString()); });
    return r;
}

// True only if the file opened and took every byte. The QFile closes on return, so the contents
// are on hand for the reading that follows. It makes no folders; the parent must exist.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An empty optional in `expected` means the key must come back as not given. The warned keys are
// in the order the warnings must arrive, since the two lists are compared by position.
struct FileCase {
    const char* name;
    QByteArray contents;
    BellChoices expected;
    std::vector<const char*> warnedKeys;  // each warning names the file and one of these
};

}  // namespace

TEST(SettingsFile, GivesGoodValuesAndWarnsOnceForEachBadOne)
{
    // Quiet hours are minutes from midnight, so 22:00-07:00 is 1320 to 420, with the end smaller
    // than the start when the night passes midnight.
    const QuietHours night{22 * 60, 7 * 60};
    const FileCase cases[] = {
        {"all good", "[Bells]\nEnabled=false\nQuietHours=22:00-07:00\nVolume=40\n", {false, night, 40, {}, {}}, {}},
        {"some given", "[Bells]\nVolume=0\n", {std::nullopt, std::nullopt, 0, {}, {}}, {}},
        {"no quiet hours", "[Bells]\nQuietHours=\n", {std::nullopt, QuietHours{}, std::nullopt, {}, {}}, {}},
        {"other groups only", "[Other]\nVolume=1000\n", {}, {}},
        {"empty", "", {}, {}},
        {"comments only", "; nothing yet\n# nor here\n\n[Bells]\n", {}, {}},
        {"out of range", "[Bells]\nEnabled=true\nVolume=150\n", {true, std::nullopt, std::nullopt, {}, {}}, {"Volume"}},
        {"bad of each kind", "[Bells]\nEnabled=maybe\nQuietHours=late\nVolume=-3\n", {}, {"Enabled", "QuietHours", "Volume"}},
        {"a list where one value belongs", "[Bells]\nQuietHours=22:00, 07:00\n", {}, {"QuietHours"}},
        {"a misspelt key", "[Bells]\nVolum=50\nEnabled=false\n", {false, std::nullopt, std::nullopt, {}, {}}, {"Volum"}},
        {"the watches and the New Year", "[Bells]\nWatches=Dog\nNewYear=TRUE\n",
         {std::nullopt, std::nullopt, std::nullopt, settings::Watches::Dog, true}, {}},
        {"bad watches and New Year", "[Bells]\nWatches=royal\nNewYear=sometimes\n", {}, {"Watches", "NewYear"}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const FileCase& c : cases) {
        // A file of its own for each case: QSettings keeps what it read of
        // a path until the file's time or size changes.
        const QString path = dir.filePath(QStringLiteral("shipclock-%1.conf").arg(++n));
        ASSERT_TRUE(write(path, c.contents));
        const Read r = readFrom(path);
        // These compare optionals, so absent and given stay distinct: a volume of 0 is a value,
        // and an empty QuietHours line gives QuietHours{} where a missing line gives nothing. A
        // bad value must come back as absent, not as a default.
        EXPECT_EQ(r.choices.enabled, c.expected.enabled) << c.name;
        EXPECT_EQ(r.choices.quietHours, c.expected.quietHours) << c.name;
        EXPECT_EQ(r.choices.volume, c.expected.volume) << c.name;
        EXPECT_EQ(r.choices.watches, c.expected.watches) << c.name;
        EXPECT_EQ(r.choices.newYear, c.expected.newYear) << c.name;
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(r.warnings.size(), c.warnedKeys.size()) << c.name;
        for (size_t i = 0; i < r.warnings.size(); ++i) {
            EXPECT_NE(r.warnings[i].find(path.toStdString()), std::string::npos) << r.warnings[i];
            EXPECT_NE(r.warnings[i].find(c.warnedKeys[i]), std::string::npos) << r.warnings[i];
        }
    }
}

TEST(SettingsFile, AMissingFileIsTheDefaultsAndAnUnreadableOneAWarning)
{
    QTemporaryDir dir;
    const Read missing = readFrom(dir.filePath(QStringLiteral("nothing.conf")));
    EXPECT_TRUE(missing.warnings.empty());
    // Asks whether each value was given, not what it is; even Enabled=false would count as given
    // here.
    EXPECT_FALSE(missing.choices.enabled || missing.choices.quietHours || missing.choices.volume);

    const QString folder = dir.filePath(QStringLiteral("folder.conf"));
    // A folder at the file's path exists but can't be read as a file, whatever rights the test
    // runs with, which taking away permissions wouldn't ensure.
    ASSERT_TRUE(QDir().mkpath(folder));
    const Read directory = readFrom(folder);
    ASSERT_EQ(directory.warnings.size(), 1u);
    EXPECT_NE(directory.warnings[0].find("folder.conf"), std::string::npos);

    const QString garbage = dir.filePath(QStringLiteral("garbage.conf"));
    QByteArray bytes;
    // The same bytes on every run. As 7919 is odd, each stretch of 256 holds every byte value
    // once, zero bytes and line ends included; the first two are 13 and 252.
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 7919 + 13) % 256));
    ASSERT_TRUE(write(garbage, bytes));
    const Read g = readFrom(garbage);
    EXPECT_FALSE(g.choices.enabled || g.choices.quietHours || g.choices.volume);
    // One warning for the file as a whole, not one for each line of rubbish.
    ASSERT_EQ(g.warnings.size(), 1u);
    EXPECT_NE(g.warnings[0].find("garbage.conf: is not a settings file"), std::string::npos) << g.warnings[0];
}

TEST(SettingsFile, WhatIsWrittenReadsBack)
{
    QTemporaryDir dir;
    // Neither folder in this path exists yet, so the writer has to create both.
    const QString path = dir.filePath(QStringLiteral("config/shipclock/shipclock.conf"));
    // The times carry odd minutes, 1395 and 405 from midnight, so a writer that dropped the
    // minutes would be caught.
    const settings::BellSettings settings{false, QuietHours{23 * 60 + 15, 6 * 60 + 45}, 35, settings::Watches::Dog, true};
    QString error;
    ASSERT_TRUE(testing_support::writeBellSettings(path, settings, error)) << error.toStdString();
    const Read r = readFrom(path);
    EXPECT_TRUE(r.warnings.empty());
    // Reading gives optionals and writing takes plain values; settle turns the first into the
    // second, so the two can be compared whole.
    EXPECT_EQ(settings::settle(r.choices, {}), settings);
}

TEST(SettingsFile, LivesUnderTheUsersConfigFolder)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere/config");
    // Only the path is worked out; no file is touched. EXPECT doesn't return on failure, so the
    // next line still runs and later tests in this process don't see the changed variable.
    EXPECT_EQ(programs::desktop::settingsFilePath(), QStringLiteral("/tmp/somewhere/config/shipclock/shipclock.conf"));
    qputenv("XDG_CONFIG_HOME", saved);
}

// The picture's group beside the bells': good values given, each bad one a
// warning naming the file and the key and the default used instead; and
// both groups written into one file read back, neither disturbing the other.
TEST(SettingsFile, TheDisplayGroupWarnsOfBadValuesAndReadsBackBesideTheBells)
{
    QTemporaryDir dir;
    // Unlike the bells' table, `warned` holds longer pieces of the text, so the rejected value,
    // the allowed ones and the default named are all checked.
    const struct {
        const char* name;
        QByteArray contents;
        settings::DisplayChoices expected;
        std::vector<const char*> warned;  // key and default, in each warning
    } cases[] = {
        {"all good", "[Display]\nMonitors=primary-dark\nNightBrightness=25\nDrift=true\n",
         {settings::Monitors::PrimaryDark, 25, true}, {}},
        {"bad of each kind", "[Display]\nMonitors=left\nNightBrightness=5\nDrift=sometimes\n", {},
         {"Monitors=left is not all, primary or primary-dark; using all",
          "NightBrightness=5 is not a whole percentage from 10 to 100; using 100",
          "Drift=sometimes is not true or false; using false"}},
        {"a misspelt key", "[Display]\nMonitor=primary\nDrift=TRUE\n", {std::nullopt, std::nullopt, true},
         {"Monitor is not a setting of the display"}},
        {"bells only", "[Bells]\nVolume=40\n", {}, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("display-%1.conf").arg(++n));
        ASSERT_TRUE(write(path, c.contents));
        std::vector<std::string> warnings;
        const settings::DisplayChoices got =
            testing_support::readDisplaySettings(path, [&](const QString& w) { warnings.push_back(w.toStdString()); });
        // A bad value is left unset here even though its warning names a default:
        // NightBrightness=5 warns of using 100, yet the field must come back empty.
        EXPECT_EQ(got.monitors, c.expected.monitors) << c.name;
        EXPECT_EQ(got.nightBrightness, c.expected.nightBrightness) << c.name;
        EXPECT_EQ(got.drift, c.expected.drift) << c.name;
        ASSERT_EQ(warnings.size(), c.warned.size()) << c.name;
        for (size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(path.toStdString() + ": [Display] "), std::string::npos) << warnings[i];
            EXPECT_NE(warnings[i].find(c.warned[i]), std::string::npos) << warnings[i];
        }
    }

    const QString path = dir.filePath(QStringLiteral("both/shipclock.conf"));
    // The last two members aren't listed and keep their defaults, so they too must come through
    // the file unchanged.
    const settings::BellSettings bellSettings{true, QuietHours{22 * 60, 7 * 60}, 60};
    const settings::DisplaySettings displaySettings{settings::Monitors::Primary, 35, true};
    QString error;
    ASSERT_TRUE(testing_support::writeBellSettings(path, bellSettings, error)) << error.toStdString();
    // Written second into the same file, so the bells read back below show whether this write kept
    // their group.
    ASSERT_TRUE(testing_support::writeDisplaySettings(path, displaySettings, error)) << error.toStdString();
    const Read bellsBack = readFrom(path);
    // The file now holds a [Display] group as well, and the bells' reader must pass over it
    // without a warning.
    EXPECT_TRUE(bellsBack.warnings.empty());
    EXPECT_EQ(settings::settle(bellsBack.choices, {}), bellSettings);
    // No warning is expected here, so the callback turns one into a failure at once instead of
    // collecting it.
    EXPECT_EQ(settings::settle(testing_support::readDisplaySettings(path, [](const QString& w) { ADD_FAILURE() << w.toStdString(); }), {}),
              displaySettings);
}
