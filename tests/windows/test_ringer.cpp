// The bells all day on Windows under Wine ("shipclock.exe /bells", the
// ringer): the settings dialog's box turns them on (the session's Run entry
// and the ringer now) and off (both gone); the ringer strikes a half-hour
// point once with no screen saver, and once with the screen saver showing,
// which keeps silent beside it; a second ringer ends at once; its icon is
// in Wine's notification area, and its menu switches the bells off and
// quits.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>

#include "bells/pulse_server.h"
#include "bells/tone_files.h"
#include "bells/wav.h"
#include "support/process_report.h"
#include "support/wine_registry.h"
#include "support/wine_session.h"

using namespace bells_test;
using testing_support::describe;
using testing_support::waitUntil;
using windows_test::WineSession;

namespace {

constexpr double kToneSeconds = 1.5;
const QString kRunKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kRunValue = QStringLiteral("shipclock");
// How Wine shows a ringer's command line, whoever started it.
const QString kRingerWords = QStringLiteral("shipclock.exe /bells");

// The program as the setup installs it, the screen saver and its copy that
// the session starts, with tones for bells, in a folder named as a user
// might name it.
struct Installed {
    QString folder;
    QString saver;   // shipclock.scr
    QString ringer;  // shipclock.exe

    static Installed in(const QString& folder)
    {
        Installed i{folder, folder + QStringLiteral("/shipclock.scr"), folder + QStringLiteral("/shipclock.exe")};
        if (!QDir().mkpath(folder + QStringLiteral("/sound")) || !QFile::copy(windows_test::kProgram, i.saver) ||
            !QFile::copy(windows_test::kProgram, i.ringer) ||
            !writeToneFiles(folder + QStringLiteral("/sound"), kToneSeconds))
            return {};
        return i;
    }

    // The ringer's path as Windows names it: Wine's drive Z: is the host's root.
    QString windowsRinger() const
    {
        return QStringLiteral("Z:") + QString(ringer).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
};

QProcessEnvironment russian()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    return env;
}

// A ringer is up once its icon is: Wine's notification area shows then.
bool ringerUp(WineSession& wine)
{
    return wine.findWindow(QStringLiteral("Wine System Tray"), 60000) != 0;
}

bool ringerCountIs(const QString& prefix, int count, int timeoutMs = 30000)
{
    return waitUntil([&] { return windows_test::wineProcesses(prefix, kRingerWords).size() == count; }, timeoutMs,
                     200);
}

// The prefix is every Wine test's: what a test leaves of the bells all day
// goes with it.
struct AllDayRemoved {
    QString prefix;
    void remove() const
    {
        windows_test::deleteRegistryValue(prefix, kRunKey, kRunValue);
        windows_test::deleteRegistryKey(prefix, windows_test::kClockSettingsKey);
        windows_test::endWineServer(prefix);
    }
    ~AllDayRemoved() { remove(); }
};

}  // namespace

// From the bells' box, past the quiet hours' box (its times are off), the
// volume, the bell button, the watches and the New Year's box, the bells
// all day: checked and OK, the session starts the ringer from its Run entry
// (a bad one an old install left is replaced), and it runs now; unchecked,
// both go.
TEST(WindowsRinger, TheDialogsBoxStartsItAndEndsIt)
{
    ASSERT_TRUE(windows_test::programBuilt());
    QTemporaryDir dir;
    const Installed installed = Installed::in(dir.filePath(QStringLiteral("Ship Clock")));
    ASSERT_FALSE(installed.folder.isEmpty());
    WineSession wine(1024, 768);
    const AllDayRemoved cleanup{wine.prefix()};
    cleanup.remove();
    ASSERT_TRUE(windows_test::setRegistryValue(wine.prefix(), kRunKey, kRunValue,
                                               QStringLiteral("C:\\old\\shipclock.exe /bells /more")));
    windows_test::endWineServer(wine.prefix());

    // Switches the box over, and OK.
    const auto switchAllDay = [&] {
        QProcess& dialog = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/c")}, {}, installed.saver);
        const qulonglong id = wine.findWindow(QStringLiteral("Настройки морских часов"), 60000);
        ASSERT_NE(id, 0u) << describe(dialog);
        ASSERT_TRUE(wine.activate(id));
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), QStringLiteral("space")}));
        ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        ASSERT_TRUE(dialog.waitForFinished(30000)) << "the dialog stayed open: " << describe(dialog);
        EXPECT_EQ(dialog.exitCode(), 0);
    };

    switchAllDay();
    EXPECT_TRUE(ringerCountIs(wine.prefix(), 1)) << "no ringer runs";
    EXPECT_EQ(windows_test::registryValue(wine.prefix(), kRunKey, kRunValue),
              QLatin1Char('"') + installed.windowsRinger() + QStringLiteral("\" /bells"));
    EXPECT_EQ(windows_test::registryValue(wine.prefix(), windows_test::kClockSettingsKey, QStringLiteral("AllDay")),
              QStringLiteral("true"));

    switchAllDay();
    EXPECT_TRUE(ringerCountIs(wine.prefix(), 0)) << "the ringer runs on";
    EXPECT_EQ(windows_test::registryValue(wine.prefix(), kRunKey, kRunValue), std::nullopt);
    EXPECT_EQ(windows_test::registryValue(wine.prefix(), windows_test::kClockSettingsKey, QStringLiteral("AllDay")),
              QStringLiteral("false"));
}

// A second ringer in the session says nothing and ends at once; the first
// runs on.
TEST(WindowsRinger, ASecondOneEndsAtOnce)
{
    ASSERT_TRUE(windows_test::programBuilt());
    QTemporaryDir dir;
    const Installed installed = Installed::in(dir.filePath(QStringLiteral("Ship Clock")));
    ASSERT_FALSE(installed.folder.isEmpty());
    WineSession wine(1024, 768);
    QProcess& first = wine.run(installed.ringer, {QStringLiteral("/bells")}, russian());
    ASSERT_TRUE(ringerUp(wine)) << describe(first);

    QProcess& second = wine.run(installed.ringer, {QStringLiteral("/bells")}, russian());
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second ringer runs on: " << describe(second);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(second.readAll()).trimmed().toStdString(), "");
    EXPECT_EQ(first.state(), QProcess::Running) << describe(first);
    EXPECT_EQ(windows_test::wineProcesses(wine.prefix(), kRingerWords).size(), 1);
}

// The ringer's icon sits in Wine's own notification area (a window of its
// own where the desktop has none); its menu, in Russian, switches the
// bells off with its first entry, "Бить склянки", saved in the registry,
// and ends the ringer with its last, "Выход".
TEST(WindowsRinger, ItsIconsMenuSwitchesTheBellsAndQuits)
{
    ASSERT_TRUE(windows_test::programBuilt());
    QTemporaryDir dir;
    const Installed installed = Installed::in(dir.filePath(QStringLiteral("Ship Clock")));
    ASSERT_FALSE(installed.folder.isEmpty());
    WineSession wine(1024, 768);
    const AllDayRemoved cleanup{wine.prefix()};
    cleanup.remove();
    QProcess& ringer = wine.run(installed.ringer, {QStringLiteral("/bells")}, russian());
    const qulonglong tray = wine.findWindow(QStringLiteral("Wine System Tray"), 60000);
    ASSERT_NE(tray, 0u) << "no icon in the notification area: " << describe(ringer);

    // The icon is the tray's first, at its top left; its menu opens at the
    // pointer, a window of the ringer's own.
    const auto menuWindow = [&] {
        const QStringList ids = wine.command(QStringLiteral("xdotool"),
                                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--classname"), QStringLiteral("^shipclock\\.exe$")})
                                    .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return ids.isEmpty() ? 0ull : ids.last().trimmed().toULongLong();
    };
    // Opens the menu and clicks the entry `fromTop` (or, negative, from
    // the bottom) pixels down.
    const auto choose = [&](int fromTop) {
        qulonglong menu = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                wine.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(tray),
                              QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("click"),
                              QStringLiteral("3")});
                return waitUntil([&] { return (menu = menuWindow()) != 0; }, 3000, 200);
            },
            30000, 500))
            << "no menu at the icon: " << describe(ringer);
        const QRect at = wine.geometry(menu);
        ASSERT_GT(at.height(), 40) << "not the menu";
        const int y = fromTop >= 0 ? fromTop : at.height() + fromTop;
        ASSERT_TRUE(wine.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(menu),
                                  QStringLiteral("30"), QString::number(y), QStringLiteral("click"),
                                  QStringLiteral("1")}));
        ASSERT_TRUE(waitUntil([&] { return menuWindow() == 0; }, 10000, 200)) << "the menu stayed";
    };

    ASSERT_NO_FATAL_FAILURE(choose(10));
    EXPECT_TRUE(waitUntil(
        [&] {
            return windows_test::registryValue(wine.prefix(), windows_test::kClockSettingsKey,
                                               QStringLiteral("Enabled")) == QStringLiteral("false");
        },
        30000, 500))
        << "the bells were not switched off";
    EXPECT_EQ(ringer.state(), QProcess::Running) << describe(ringer);

    ASSERT_NO_FATAL_FAILURE(choose(-10));
    EXPECT_TRUE(ringer.waitForFinished(30000)) << "Quit left the ringer running: " << describe(ringer);
    EXPECT_EQ(ringer.exitCode(), 0);
}

// With no sound server and no sound folder beside it, the ringer lets the
// half hour go by and runs on.
TEST(WindowsRinger, RunsOnWithoutSoundOrSoundFiles)
{
    ASSERT_TRUE(windows_test::programBuilt());
    QTemporaryDir dir;
    const Installed installed = Installed::in(dir.filePath(QStringLiteral("Ship Clock")));
    ASSERT_FALSE(installed.folder.isEmpty());
    ASSERT_TRUE(QDir(installed.folder + QStringLiteral("/sound")).removeRecursively());
    WineSession wine(1024, 768);
    QProcess& ringer =
        wine.runAt(QStringLiteral("2026-12-12 14:29:50"), installed.ringer, {QStringLiteral("/bells")}, russian());
    ASSERT_TRUE(ringerUp(wine)) << describe(ringer);
    // Past the half hour on the ringer's clock, started ten seconds before it.
    EXPECT_FALSE(ringer.waitForFinished(20000)) << "the ringer ended: " << describe(ringer);
}

namespace {

// A copy of the program with tones for bells in a folder with a space and
// Cyrillic letters, a sound server listened to.
struct RingerWithTones {
    Listening listening;
    QTemporaryDir dir;
    Installed installed;

    QString start()
    {
        if (QString error = listening.start(); !error.isEmpty())
            return error;
        installed = Installed::in(dir.filePath(QStringLiteral("Судовые часы")));
        return installed.folder.isEmpty() ? QStringLiteral("cannot install the program with tones beside it")
                                          : QString();
    }
};

// A moment as libfaketime takes it, and back.
const QString kMomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
QString momentText(const QDateTime& t) { return t.toString(kMomentFormat); }
QDateTime momentOf(const QString& text) { return QDateTime::fromString(text, kMomentFormat); }

}  // namespace

// With no screen saver on screen, the ringer strikes the half hour's bell
// from beside it, once, and runs on.
TEST(WindowsRingerBells, StrikesThePointOnceWithNoScreenSaver)
{
    ASSERT_TRUE(windows_test::programBuilt());
    RingerWithTones tones;
    ASSERT_EQ(tones.start(), QString());
    WineSession wine(1024, 768, tones.listening.server.address());
    QProcess& ringer = wine.runAt(QStringLiteral("2026-12-12 14:29:45"), tones.installed.ringer,
                                  {QStringLiteral("/bells")}, russian());
    ASSERT_TRUE(waitUntil([&] { return rms(loudestWindow(tones.listening.rec.samples(), kRecordRate / 20)) > 0.05; },
                          60000, 200))
        << "no bell at 14:30: " << describe(ringer);
    const std::vector<double> heard = recordFor(tones.listening.rec, int(kToneSeconds * 1000) + 4000);
    EXPECT_TRUE(tonesInARow(heard, 5, 1, kToneSeconds, 500)) << "14:30 strikes five bells, once";
    EXPECT_EQ(ringer.state(), QProcess::Running) << describe(ringer);
    EXPECT_EQ(wine.findWindow(windows_test::kClockTitle, 1000), 0u) << "a clock showed";
}

// The ringer waits in the session and the screen saver comes on before the
// half hour, its clock a few seconds behind the ringer's: had it struck as
// well, a second tone would follow the first. One tone is heard.
TEST(WindowsRingerBells, OneToneWhileTheScreenSaverShows)
{
    ASSERT_TRUE(windows_test::programBuilt());
    RingerWithTones tones;
    ASSERT_EQ(tones.start(), QString());
    WineSession wine(1024, 768, tones.listening.server.address());
    const QDateTime start = momentOf(QStringLiteral("2026-12-12 14:29:20"));
    QElapsedTimer since;
    since.start();
    QProcess& ringer = wine.runAt(momentText(start), tones.installed.ringer, {QStringLiteral("/bells")}, russian());
    ASSERT_TRUE(ringerUp(wine)) << describe(ringer);

    constexpr int kSaverBehindSeconds = 3;
    const QDateTime saverStart = start.addMSecs(since.elapsed()).addSecs(-kSaverBehindSeconds);
    QProcess& saver = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/s")}, momentText(saverStart),
                                    tones.installed.saver);
    ASSERT_NE(wine.findWindow(windows_test::kClockTitle, 60000), 0u) << describe(saver);
    ASSERT_LT(start.addMSecs(since.elapsed()).time(), QTime(14, 29, 58)) << "too slow: the half hour went by";

    ASSERT_TRUE(waitUntil([&] { return rms(loudestWindow(tones.listening.rec.samples(), kRecordRate / 20)) > 0.05; },
                          60000, 200))
        << "no bell at 14:30: " << describe(ringer) << describe(saver);
    const std::vector<double> heard =
        recordFor(tones.listening.rec, int(kToneSeconds * 1000) + (kSaverBehindSeconds + 4) * 1000);
    EXPECT_TRUE(tonesInARow(heard, 5, 1, kToneSeconds, 500)) << "not one tone";
    EXPECT_EQ(ringer.state(), QProcess::Running) << describe(ringer);
    EXPECT_EQ(saver.state(), QProcess::Running) << describe(saver);
}

// Quiet hours saved in the settings dialog while the ringer runs, the bells
// all day kept on: the ringer reads them at once, and the half hour inside
// them passes without a sound, where the test above hears it struck.
TEST(WindowsRingerBells, KeepsTheQuietHoursSavedWhileItRuns)
{
    ASSERT_TRUE(windows_test::programBuilt());
    RingerWithTones tones;
    ASSERT_EQ(tones.start(), QString());
    WineSession wine(1024, 768, tones.listening.server.address());
    const AllDayRemoved cleanup{wine.prefix()};
    cleanup.remove();
    const QDateTime start = momentOf(QStringLiteral("2026-12-12 14:29:10"));
    QElapsedTimer since;
    since.start();
    QProcess& ringer = wine.runAt(momentText(start), tones.installed.ringer, {QStringLiteral("/bells")}, russian());
    ASSERT_TRUE(ringerUp(wine)) << describe(ringer);

    QProcess& dialog = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/c")}, {}, tones.installed.saver);
    const qulonglong id = wine.findWindow(QStringLiteral("Настройки морских часов"), 60000);
    ASSERT_NE(id, 0u) << describe(dialog);
    ASSERT_TRUE(wine.activate(id));
    // The quiet hours' box and its two times; past the volume, the bell
    // button, the watches and the New Year's box, the bells all day; OK.
    const auto key = [&](const QString& name) { return wine.xdotool({QStringLiteral("key"), name}); };
    const auto type = [&](const QString& text) { return wine.xdotool({QStringLiteral("type"), text}); };
    ASSERT_TRUE(key(QStringLiteral("Tab")) && key(QStringLiteral("space")) && key(QStringLiteral("Tab")));
    ASSERT_TRUE(type(QStringLiteral("14:00")) && key(QStringLiteral("Tab")) && type(QStringLiteral("15:00")));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(key(QStringLiteral("Tab")));
    ASSERT_TRUE(key(QStringLiteral("space")) && key(QStringLiteral("Return")));
    ASSERT_TRUE(dialog.waitForFinished(30000)) << "the dialog stayed open: " << describe(dialog);
    ASSERT_EQ(windows_test::registryValue(wine.prefix(), windows_test::kClockSettingsKey, QStringLiteral("QuietHours")),
              QStringLiteral("14:00-15:00"));
    ASSERT_LT(start.addMSecs(since.elapsed()).time(), QTime(14, 29, 58)) << "too slow: the half hour went by";

    // Until ten seconds past the ringer's half hour.
    const int untilAfter = int(start.msecsTo(QDateTime(start.date(), QTime(14, 30, 10))) - since.elapsed());
    const bool rang = waitUntil(
        [&] { return rms(loudestWindow(tones.listening.rec.samples(), kRecordRate / 20)) > 0.05; }, untilAfter, 200);
    EXPECT_FALSE(rang) << "a bell was struck in the quiet hours saved while the ringer ran";
    EXPECT_EQ(ringer.state(), QProcess::Running) << describe(ringer);
    EXPECT_EQ(windows_test::wineProcesses(wine.prefix(), kRingerWords).size(), 1);
}
