// The Windows program under Wine strikes its bells through a real
// PulseAudio server: kept in a folder whose path has a space and Cyrillic
// letters, with a sound folder of distinct tones beside it, and its clock
// set by libfaketime a few seconds before a half-hour point, the sink's
// monitor hears that point's file, once.
#include <gtest/gtest.h>

#include "bells/pulse_server.h"
#include "bells/tone_files.h"
#include "bells/wav.h"
#include "support/param_name.h"
#include "support/wine_registry.h"
#include "support/wine_session.h"

using namespace bells_test;
using testing_support::waitUntil;
using windows_test::WineSession;

namespace {

constexpr double kToneSeconds = 1.5;

// A copy of the program with a sound folder of tones beside it; its folder
// is named as a Russian user might name it.
QString installWithTones(const QString& parent)
{
    const QString folder = parent + QStringLiteral("/Судовые часы");
    if (!QDir().mkpath(folder + QStringLiteral("/sound")))
        return {};
    const QString program = folder + QStringLiteral("/shipclock.scr");
    if (!QFile::copy(windows_test::kProgram, program))
        return {};
    if (!writeToneFiles(folder + QStringLiteral("/sound"), kToneSeconds))
        return {};
    return program;
}

// A sound server listened to, and a copy of the program with tones beside it.
struct TonesBesideTheProgram {
    Listening listening;
    QTemporaryDir dir;
    QString program;

    // Empty, or what could not be set up.
    QString start()
    {
        if (QString error = listening.start(); !error.isEmpty())
            return error;
        program = installWithTones(dir.path());
        return program.isEmpty() ? QStringLiteral("cannot install the program with tones beside it") : QString();
    }
};

// Waits for a tone to reach the sink; what was heard by then.
bool waitForTone(Recording& rec, int timeoutMs, std::vector<double>& heard)
{
    return waitUntil(
        [&] {
            heard = rec.samples();
            return rms(loudestWindow(heard, kRecordRate / 20)) > 0.05;
        },
        timeoutMs, 200);
}


struct PointCase {
    const char* name;
    const char* moment;  // a few seconds before the point
    int file;
    // Under en_US the program's folder has letters outside the ANSI code
    // page, which the narrow calls of Windows cannot name.
    const char* locale;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class WindowsBells : public ::testing::TestWithParam<PointCase> {};

}  // namespace

TEST_P(WindowsBells, ThePointsFileFromBesideTheProgram)
{
    ASSERT_TRUE(windows_test::programBuilt());
    TonesBesideTheProgram tones;
    ASSERT_EQ(tones.start(), QString());
    Recording& rec = tones.listening.rec;
    WineSession wine(1024, 768, tones.listening.server.address());
    QProcess& clock =
        wine.runClock(QString::fromLatin1(GetParam().locale), {}, QString::fromLatin1(GetParam().moment), tones.program);

    std::vector<double> heard;
    ASSERT_TRUE(waitForTone(rec, 60000, heard)) << "no sound reached the sink; program output: " << testing_support::describe(clock);
    // Let the tone play out, and a few seconds more: the point strikes once.
    QThread::msleep(4000);
    heard = rec.stop();
    EXPECT_EQ(fileHeard(heard), GetParam().file);
    size_t loudWindows = 0;
    for (size_t from = 0; from + kRecordRate / 20 <= heard.size(); from += kRecordRate / 20)
        loudWindows += rms(heard, from, from + kRecordRate / 20) > 0.05;
    EXPECT_LE(loudWindows, kToneSeconds * 20 + 4) << "more than one tone's worth of sound";
    EXPECT_EQ(clock.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Points, WindowsBells,
                         ::testing::Values(PointCase{"NoonAmerican", "2026-12-12 11:59:50", 9, "en_US.UTF-8"},
                                           PointCase{"HalfPastTwoRussian", "2026-12-12 14:29:50", 5, "ru_RU.UTF-8"}),
                         testing_support::ParamName());

// The watch system and the New Year's bells, set in the registry as the
// settings dialog leaves them: at 18:30 the last dog watch's first bell,
// file 1, where the continuous count strikes five; at the New Year's
// midnight the eight bells twice, the second after the first file's length.
namespace {

struct RegistryCase {
    const char* name;
    const char* value;  // of the clock's key
    const char* text;
    const char* moment;
    int file;
    int times;
};

void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.name; }

class WindowsBellsOfTheWatch : public ::testing::TestWithParam<RegistryCase> {};

}  // namespace

TEST_P(WindowsBellsOfTheWatch, ThePointsFileAsOftenAsItIsStruck)
{
    const RegistryCase& c = GetParam();
    ASSERT_TRUE(windows_test::programBuilt());
    Listening listening;
    ASSERT_EQ(listening.start(), QString());
    QTemporaryDir dir;
    const QString program = installWithTones(dir.path());
    ASSERT_FALSE(program.isEmpty());
    WineSession wine(1024, 768, listening.server.address());
    const windows_test::RegistryKeyRemoved cleanup{wine.prefix()};
    windows_test::setRegistryValue(wine.prefix(), windows_test::kClockSettingsKey, QString::fromLatin1(c.value),
                                   QString::fromLatin1(c.text));
    windows_test::endWineServer(wine.prefix());
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {}, QString::fromLatin1(c.moment), program);
    const bool rang = waitUntil(
        [&] { return rms(loudestWindow(listening.rec.samples(), kRecordRate / 20)) > 0.05; }, 60000, 200);
    ASSERT_TRUE(rang) << "no sound reached the sink; program output: " << testing_support::describe(clock);
    const std::vector<double> heard = recordFor(listening.rec, int(c.times * kToneSeconds * 1000) + 4000);
    // The second starts by a timer after the first file's length, not when
    // the player says it has ended: a little more room than on Linux.
    EXPECT_TRUE(tonesInARow(heard, c.file, c.times, kToneSeconds, 500));
    EXPECT_EQ(clock.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Registry, WindowsBellsOfTheWatch,
                         ::testing::Values(RegistryCase{"DogHalfPastSix", "Watches", "dog", "2026-12-12 18:29:50", 1, 1},
                                           RegistryCase{"NewYear", "NewYear", "true", "2026-12-31 23:59:50", 8, 2}),
                         testing_support::ParamName());

// "Strike a bell" in the settings dialog plays the first bell's file from
// beside the program.
TEST(WindowsBellsFromTheSettingsDialog, StrikeABellPlaysTheFirstBellsFile)
{
    ASSERT_TRUE(windows_test::programBuilt());
    TonesBesideTheProgram tones;
    ASSERT_EQ(tones.start(), QString());
    Recording& rec = tones.listening.rec;
    WineSession wine(1024, 768, tones.listening.server.address());
    const windows_test::RegistryKeyRemoved cleanup{wine.prefix()};
    cleanup.remove();

    QProcess& dialog = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/c")}, {}, tones.program);
    const qulonglong id = wine.findWindow(QStringLiteral("Настройки морских часов"), 60000);
    ASSERT_NE(id, 0u) << testing_support::describe(dialog);
    ASSERT_TRUE(wine.activate(id));
    // From the bells' box past the quiet hours' box and the volume to the
    // bell button (the quiet hours' times are off).
    for (const char* key : {"Tab", "Tab", "Tab", "space"})
        ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), QString::fromLatin1(key)}));

    std::vector<double> heard;
    ASSERT_TRUE(waitForTone(rec, 30000, heard)) << "no sound reached the sink; " << testing_support::describe(dialog);
    QThread::msleep(3000);
    heard = rec.stop();
    EXPECT_EQ(fileHeard(heard), 1);
    ASSERT_TRUE(wine.activate(id));
    ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(dialog.waitForFinished(30000)) << "the dialog stayed open: " << testing_support::describe(dialog);
}
