// The settings dialog ("/c") under Wine, driven from the keyboard as a user
// would: what it saves lands in the registry under HKCU\Software\shipclock;
// the full-screen clock keeps the quiet hours found there, with the noon
// bell falling inside them; and it tells of values there it cannot use.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

#include "bells/pulse_server.h"
#include "bells/wav.h"
#include "support/process_report.h"
#include "support/wine_registry.h"
#include "support/wine_session.h"

using namespace bells_test;
using testing_support::describe;
using testing_support::waitUntil;
using windows_test::WineSession;

namespace {

const QString& kKey = windows_test::kClockSettingsKey;
const QString kDialogTitle = QStringLiteral("Ship Clock Settings");

using windows_test::RegistryKeyRemoved;

QString registryValue(const QString& prefix, const QString& name)
{
    return windows_test::registryValue(prefix, kKey, name).value_or(QStringLiteral("<missing>"));
}

}  // namespace

TEST(WindowsSettings, TheDialogSavesWhatTheUserSets)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine(1024, 768);
    const RegistryKeyRemoved cleanup{wine.prefix()};
    cleanup.remove();

    QProcess& dialog = wine.runClock(QStringLiteral("en_US.UTF-8"), {QStringLiteral("/c")});
    const qulonglong id = wine.findWindow(kDialogTitle, 60000);
    ASSERT_NE(id, 0u) << describe(dialog);
    ASSERT_TRUE(wine.activate(id));
    // The bells' box has the focus; the quiet hours' box is the next stop,
    // then its two times (a tab into a text box selects what it holds).
    //
    // The keys go to the active window as a keyboard's would, not to the
    // dialog by its id: xdotool sends a key to a window it names through
    // the X server's keyboard only while that window has the focus, and
    // through the window otherwise. Enter closes the dialog between its
    // press and its release, so the release went to a window that was gone
    // and the server's Enter stayed down, repeating into whatever window
    // came next: the clock, which a key ends.
    const auto keys = [&](const QStringList& names) {
        for (const QString& k : names)
            ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), k}));
    };
    const auto type = [&](const QString& text) { ASSERT_TRUE(wine.xdotool({QStringLiteral("type"), text})); };
    keys({QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Tab")});
    type(QStringLiteral("11:00"));
    keys({QStringLiteral("Tab")});
    type(QStringLiteral("13:00"));
    // Past the volume, the bell button, the watches, the New Year's box and
    // the bells all day: the monitors' list (its last choice), the night's
    // brightness (its lowest) and the drift's box.
    keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
          QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("End"),
          QStringLiteral("Tab"), QStringLiteral("Home"), QStringLiteral("Tab"), QStringLiteral("space")});
    keys({QStringLiteral("Return")});
    ASSERT_TRUE(dialog.waitForFinished(30000)) << "the dialog stayed open: " << describe(dialog);
    EXPECT_EQ(dialog.exitCode(), 0);

    EXPECT_EQ(registryValue(wine.prefix(), QStringLiteral("Enabled")), QStringLiteral("true"));
    EXPECT_EQ(registryValue(wine.prefix(), QStringLiteral("QuietHours")), QStringLiteral("11:00-13:00"));
    EXPECT_EQ(registryValue(wine.prefix(), QStringLiteral("Volume")), QStringLiteral("100"));
    EXPECT_EQ(registryValue(wine.prefix(), QStringLiteral("Monitors")), QStringLiteral("primary-dark"));
    EXPECT_EQ(registryValue(wine.prefix(), QStringLiteral("NightBrightness")), QStringLiteral("10"));
    EXPECT_EQ(registryValue(wine.prefix(), QStringLiteral("Drift")), QStringLiteral("true"));

    // The clock started next in the same session runs on: no key is left
    // down.
    QProcess& clock = wine.runClock(QStringLiteral("en_US.UTF-8"), {QStringLiteral("/s")});
    ASSERT_NE(wine.findWindow(windows_test::kClockTitle, 60000), 0u) << describe(clock);
    EXPECT_FALSE(clock.waitForFinished(5000)) << "the clock ended: " << describe(clock);
}

// The watches and the New Year's bells chosen from the keyboard are saved;
// "Your dates…" makes the dates file with its commented example and opens
// it in an editor: Wine's prefix ties no program to .txt files, so this is
// Notepad, where the system has no editor of the user's for them.
TEST(WindowsSettings, TheWatchesTheNewYearAndYourDates)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine(1024, 768);
    const RegistryKeyRemoved cleanup{wine.prefix()};
    cleanup.remove();
    const windows_test::OwnDatesInThePrefix dates(wine.prefix());
    ASSERT_TRUE(dates.found()) << "no AppData folder in " << wine.prefix().toStdString();

    QProcess& dialog = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/c")});
    const qulonglong id = wine.findWindow(QStringLiteral("Настройки морских часов"), 60000);
    ASSERT_NE(id, 0u) << describe(dialog);
    ASSERT_TRUE(wine.activate(id));
    // The keys go to the active window, as in the test above.
    const auto keys = [&](const QStringList& names) {
        for (const QString& k : names)
            ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), k}));
    };
    // From the bells' box: the quiet hours' box (its times are off), the
    // volume and the bell button come first; then the watches, the New
    // Year's box, and past the bells all day, the monitors, the night's
    // brightness and the drift, "Your dates…".
    keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
          QStringLiteral("Down"), QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Tab"),
          QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
          QStringLiteral("space")});
    const qulonglong editor = wine.findWindow(QStringLiteral("dates\\.txt.*"), 60000);
    EXPECT_NE(editor, 0u) << "no editor opened the file; " << describe(dialog);
    QFile made(dates.path());
    ASSERT_TRUE(made.open(QIODevice::ReadOnly)) << dates.path().toStdString();
    EXPECT_TRUE(made.readAll().startsWith("# Your own dates")) << "not the example";

    ASSERT_TRUE(wine.activate(id));
    keys({QStringLiteral("Tab"), QStringLiteral("Return")});  // from "Your dates…" to OK
    ASSERT_TRUE(dialog.waitForFinished(30000)) << "the dialog stayed open: " << describe(dialog);
    EXPECT_EQ(registryValue(wine.prefix(), QStringLiteral("Watches")), QStringLiteral("dog"));
    EXPECT_EQ(registryValue(wine.prefix(), QStringLiteral("NewYear")), QStringLiteral("true"));
}

// Quiet hours set in the registry (as the dialog leaves them) around noon:
// the clock runs past the noon point without a sound, where the bells
// tests hear the same point struck without them.
TEST(WindowsSettings, TheClockKeepsTheQuietHoursOfTheRegistry)
{
    ASSERT_TRUE(windows_test::programBuilt());
    PulseServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    WineSession wine(1024, 768, server.address());
    const RegistryKeyRemoved cleanup{wine.prefix()};
    windows_test::setRegistryValue(wine.prefix(), kKey, QStringLiteral("QuietHours"), QStringLiteral("11:00-13:00"));
    ASSERT_EQ(registryValue(wine.prefix(), QStringLiteral("QuietHours")), QStringLiteral("11:00-13:00"));
    windows_test::endWineServer(wine.prefix());

    Recording rec;
    ASSERT_TRUE(rec.start(server));
    QProcess& clock = wine.runClock(QStringLiteral("en_US.UTF-8"), {}, QStringLiteral("2026-12-12 11:59:50"));
    ASSERT_NE(wine.findWindow(windows_test::kClockTitle, 60000), 0u) << describe(clock);
    // Without the quiet hours the bell comes within about ten seconds of
    // the window; this waits several times that.
    const bool rang =
        waitUntil([&] { return rms(loudestWindow(rec.samples(), kRecordRate / 20)) > 0.01; }, 40000, 200);
    EXPECT_FALSE(rang) << "a bell was struck in the quiet hours";
    EXPECT_EQ(clock.state(), QProcess::Running) << describe(clock);
}

// Values in the registry that are no setting: each is told in one line in
// the words the settings file's warnings use (the bells' as well as the
// picture's), and the clock comes up on the defaults, on the one monitor.
TEST(WindowsSettings, BadValuesInTheRegistryAreToldAndLeaveTheDefaults)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine(1024, 768);
    const RegistryKeyRemoved cleanup{wine.prefix()};
    const QString values[][2] = {{QStringLiteral("Volume"), QStringLiteral("loud")},
                                 {QStringLiteral("Watches"), QStringLiteral("royal")},
                                 {QStringLiteral("Monitors"), QStringLiteral("left")}};
    for (const auto& [name, value] : values)
        windows_test::setRegistryValue(wine.prefix(), kKey, name, value);
    windows_test::endWineServer(wine.prefix());

    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/s")});
    ASSERT_NE(wine.findWindow(windows_test::kClockTitle, 60000), 0u) << describe(clock);
    const QString place = QStringLiteral("shipclock: HKEY_CURRENT_USER\\Software\\shipclock: ");
    const QStringList expected = {place + QStringLiteral("Volume=loud is not a whole percentage from 0 to 100; using 100"),
                                  place + QStringLiteral("Watches=royal is not continuous or dog; using continuous"),
                                  place + QStringLiteral("Monitors=left is not all, primary or primary-dark; using all")};
    QString said;
    const bool told = waitUntil(
        [&] {
            clock.waitForReadyRead(100);
            said += QString::fromLocal8Bit(clock.readAllStandardError() + clock.readAllStandardOutput());
            return std::all_of(expected.begin(), expected.end(), [&](const QString& line) { return said.contains(line); });
        },
        30000, 200);
    EXPECT_TRUE(told) << "it said:\n" << said.toStdString();
    EXPECT_EQ(clock.state(), QProcess::Running) << describe(clock);
}
