// The setup program under Wine, as a user or an administrator runs it: a
// silent install makes the clock the user's screen saver, with its files,
// its Start-menu entries and its entry among the installed programs, and the
// installed clock covers the screen and strikes the bells from its own
// folder; the uninstaller leaves nothing of the clock and gives the user
// back the screen saver they had; installing again keeps the user's
// settings and mends a broken install; a running clock holds the setup back;
// the bells all day come on request and go with the uninstaller.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <optional>

#include "bells/pulse_server.h"
#include "bells/tone_files.h"
#include "bells/wav.h"
#include "support/param_name.h"
#include "support/process_report.h"
#include "support/wine_registry.h"
#include "support/wine_session.h"

using namespace bells_test;
using testing_support::describe;
using testing_support::waitUntil;
using windows_test::WineSession;

namespace {

const QString kDesktopKey = QStringLiteral("HKCU\\Control Panel\\Desktop");
const QString kUninstallKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\shipclock");
const QString kSettingsKey = QStringLiteral("HKCU\\Software\\shipclock");
const QString kRunKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kRunValue = QStringLiteral("shipclock");
// How Wine shows the command line of the bells all day.
const QString kRingerWords = QStringLiteral("shipclock.exe /bells");
const QString kSaver = QStringLiteral("SCRNSAVE.EXE");
const QString kSaverActive = QStringLiteral("ScreenSaveActive");
// Screen savers the user chose before the clock was installed, and after.
const QString kEarlierSaver = QStringLiteral("C:\\windows\\system32\\earlier.scr");
const QString kChosenSaver = QStringLiteral("C:\\windows\\system32\\chosen.scr");
const QString kSettingsTitle = QStringLiteral("Ship Clock Settings");
// The setup's window, and its questions, in Russian.
const QString kRussianSetupTitle = QStringLiteral("Установка Морские часы");
// The setup's exit code when the clock runs and it has changed nothing.
constexpr int kClockRunningExit = 3;
// The Start-menu entries in each language: the clock and its settings.
const QStringList kRussianEntries{QStringLiteral("Морские часы"), QStringLiteral("Настройки морских часов")};
const QStringList kEnglishEntries{QStringLiteral("Ship Clock"), QStringLiteral("Ship Clock settings")};

QProcessEnvironment localeVariables(const QString& locale)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    return env;
}

bool sameFile(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

// The user's own folders in the prefix, where the setup installs.
struct UserFolders {
    QString windowsInstall;  // %LOCALAPPDATA%\Programs\shipclock
    QString install;         // the same in the prefix's file system
    QString startMenu;       // the user's Start-menu programs

    QString windowsProgram() const { return windowsInstall + QStringLiteral("\\shipclock.scr"); }
    QString program() const { return install + QStringLiteral("/shipclock.scr"); }
    QString entry(const QString& name) const { return startMenu + QLatin1Char('/') + name + QStringLiteral(".lnk"); }

    static UserFolders of(const QString& prefix)
    {
        const QStringList windows = windows_test::runWineTool(prefix, QStringLiteral("wine"),
                                                              {QStringLiteral("cmd"), QStringLiteral("/c"),
                                                               QStringLiteral("echo"),
                                                               QStringLiteral("%LOCALAPPDATA%;%APPDATA%")})
                                        .out.trimmed()
                                        .split(QLatin1Char(';'));
        if (windows.size() != 2)
            return {};
        UserFolders f;
        f.windowsInstall = windows[0] + QStringLiteral("\\Programs\\shipclock");
        const QStringList inPrefix =
            windows_test::runWineTool(prefix, QStringLiteral("winepath"),
                                      {QStringLiteral("-u"), f.windowsInstall,
                                       windows[1] + QStringLiteral("\\Microsoft\\Windows\\Start Menu\\Programs")})
                .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (inPrefix.size() != 2)
            return {};
        f.install = inPrefix[0].trimmed();
        f.startMenu = inPrefix[1].trimmed();
        return f;
    }
};

// Every test starts from a prefix without the clock and leaves it so.
class WindowsSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windows_test::programBuilt(windows_test::kSetup));
        ASSERT_TRUE(windows_test::programBuilt());
        prefix_ = windows_test::winePrefix();
        windows_test::endWineServer(prefix_);
        folders_ = UserFolders::of(prefix_);
        ASSERT_FALSE(folders_.install.isEmpty()) << "the user's folders are not known";
        removeTheClock();
    }

    void TearDown() override
    {
        // A set-up that stopped before the prefix's folders were known has
        // nothing to remove; QDir("") is the working folder itself.
        if (folders_.install.isEmpty())
            return;
        windows_test::endWineServer(prefix_);
        removeTheClock();
        windows_test::endWineServer(prefix_);
    }

    void removeTheClock() const
    {
        windows_test::deleteRegistryKey(prefix_, kUninstallKey);
        windows_test::deleteRegistryKey(prefix_, kSettingsKey);
        windows_test::deleteRegistryValue(prefix_, kDesktopKey, kSaver);
        windows_test::deleteRegistryValue(prefix_, kDesktopKey, kSaverActive);
        windows_test::deleteRegistryValue(prefix_, kRunKey, kRunValue);
        QDir(folders_.install).removeRecursively();
        QDir(keptUninstaller()).removeRecursively();
        for (const QString& name : kRussianEntries + kEnglishEntries)
            QFile::remove(folders_.entry(name));
    }

    // The screen saver the user had before installing; nothing removes it.
    void chooseSaver(const std::optional<QString>& saver, const std::optional<QString>& active) const
    {
        ASSERT_TRUE(windows_test::putRegistryValue(prefix_, kDesktopKey, kSaver, saver));
        ASSERT_TRUE(windows_test::putRegistryValue(prefix_, kDesktopKey, kSaverActive, active));
    }

    std::optional<QString> desktopValue(const QString& name) const
    {
        return windows_test::registryValue(prefix_, kDesktopKey, name);
    }

    // The setup, silent, to its end; its exit code.
    int install(const QString& locale = QStringLiteral("ru_RU.UTF-8")) const
    {
        return windows_test::runWineTool(prefix_, QStringLiteral("wine"), {windows_test::kSetup, QStringLiteral("/S")},
                                         180000, localeVariables(locale))
            .exitCode;
    }

    // An uninstaller, silent, until all it started has ended too: it runs
    // on from a copy of itself, so that it can remove its own file.
    int uninstall(const QString& windowsUninstaller) const
    {
        const int code = windows_test::runWineTool(prefix_, QStringLiteral("wine"),
                                                   {windowsUninstaller, QStringLiteral("/S")}, 180000,
                                                   localeVariables(QStringLiteral("ru_RU.UTF-8")))
                             .exitCode;
        windows_test::waitForWineServer(prefix_, 180000);
        return code;
    }

    // The uninstaller the uninstall entry names, as Windows' list of
    // programs runs it.
    QString registeredUninstaller() const
    {
        QString command = windows_test::registryValue(prefix_, kUninstallKey, QStringLiteral("UninstallString"))
                              .value_or(QString());
        return command.remove(QLatin1Char('"'));
    }

    QString keptUninstaller() const { return prefix_ + QStringLiteral("/drive_c/kept uninstaller"); }

    QString prefix_;
    UserFolders folders_;
};

// The files the setup puts in place, each the build's own.
void expectInstalledFiles(const UserFolders& f)
{
    EXPECT_TRUE(sameFile(f.program(), windows_test::kProgram)) << f.program().toStdString();
    EXPECT_TRUE(sameFile(f.install + QStringLiteral("/shipclock.exe"), windows_test::kProgram));
    EXPECT_TRUE(QFile::exists(f.install + QStringLiteral("/uninstall.exe")));
    const QString builtSound = QFileInfo(windows_test::kProgram).absolutePath() + QStringLiteral("/sound");
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(sameFile(f.install + QStringLiteral("/sound/%1.wav").arg(n),
                             builtSound + QStringLiteral("/%1.wav").arg(n)))
            << "sound " << n;
}

}  // namespace

TEST_F(WindowsSetup, ASilentInstallMakesTheClockTheUsersScreenSaver)
{
    PulseServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    WineSession wine(1024, 768, server.address());
    ASSERT_NO_FATAL_FAILURE(chooseSaver(kEarlierSaver, QStringLiteral("0")));

    ASSERT_EQ(install(), 0);
    expectInstalledFiles(folders_);
    EXPECT_EQ(folders_.windowsInstall.section(QLatin1Char('\\'), -3),
              QStringLiteral("Local\\Programs\\shipclock"));
    EXPECT_EQ(desktopValue(kSaver), folders_.windowsProgram());
    EXPECT_EQ(desktopValue(kSaverActive), QStringLiteral("1"));
    for (const QString& name : kRussianEntries)
        EXPECT_TRUE(QFile::exists(folders_.entry(name))) << name.toStdString();

    const auto entry = windows_test::registryKey(prefix_, kUninstallKey);
    ASSERT_TRUE(entry) << "no uninstall entry";
    EXPECT_EQ(entry->value(QStringLiteral("DisplayName")), QStringLiteral("Морские часы"));
    EXPECT_EQ(entry->value(QStringLiteral("DisplayVersion")), QStringLiteral("1.1.0.14"));
    EXPECT_EQ(entry->value(QStringLiteral("Publisher")), QStringLiteral("shipclock developers"));
    EXPECT_EQ(entry->value(QStringLiteral("DisplayIcon")), folders_.windowsProgram() + QStringLiteral(",0"));
    EXPECT_EQ(entry->value(QStringLiteral("UninstallString")),
              QLatin1Char('"') + folders_.windowsInstall + QStringLiteral("\\uninstall.exe\""));
    // In kilobytes: the program and its sounds take a few megabytes.
    EXPECT_GT(entry->value(QStringLiteral("EstimatedSize")).toUInt(nullptr, 0), 1000u);

    // The installed clock, its sounds made tones that tell them apart.
    ASSERT_TRUE(writeToneFiles(folders_.install + QStringLiteral("/sound"), 1.5));
    windows_test::endWineServer(prefix_);
    Recording rec;
    ASSERT_TRUE(rec.start(server));
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/s")},
                                    QStringLiteral("2026-12-12 11:59:50"), folders_.program());
    const qulonglong window = wine.findWindow(windows_test::kClockTitle, 60000);
    ASSERT_NE(window, 0u) << describe(clock);
    EXPECT_EQ(wine.geometry(window), QRect(0, 0, 1024, 768));
    std::vector<double> heard;
    ASSERT_TRUE(waitUntil(
        [&] {
            heard = rec.samples();
            return rms(loudestWindow(heard, kRecordRate / 20)) > 0.05;
        },
        60000, 200))
        << "no bell from the installed clock: " << describe(clock);
    QThread::msleep(2000);
    EXPECT_EQ(fileHeard(rec.stop()), 9);
}

// Under English the setup speaks English: the entries it makes start the
// clock and its settings.
TEST_F(WindowsSetup, TheStartMenuEntriesStartTheClockAndItsSettings)
{
    WineSession wine(1024, 768);
    ASSERT_EQ(install(QStringLiteral("en_US.UTF-8")), 0);
    EXPECT_EQ(windows_test::registryValue(prefix_, kUninstallKey, QStringLiteral("DisplayName")),
              QStringLiteral("Ship Clock"));
    for (const QString& name : kRussianEntries)
        EXPECT_FALSE(QFile::exists(folders_.entry(name))) << name.toStdString();
    windows_test::endWineServer(prefix_);

    const QProcessEnvironment english = localeVariables(QStringLiteral("en_US.UTF-8"));
    QProcess& clock = wine.run(QStringLiteral("start"), {QStringLiteral("/unix"), folders_.entry(kEnglishEntries[0])}, english);
    const qulonglong window = wine.findWindow(windows_test::kClockTitle, 60000);
    ASSERT_NE(window, 0u) << describe(clock);
    EXPECT_EQ(wine.geometry(window), QRect(0, 0, 1024, 768));
    windows_test::endWineServer(prefix_);

    QProcess& settings =
        wine.run(QStringLiteral("start"), {QStringLiteral("/unix"), folders_.entry(kEnglishEntries[1])}, english);
    EXPECT_NE(wine.findWindow(kSettingsTitle, 60000), 0u) << describe(settings);
    EXPECT_EQ(wine.findWindow(windows_test::kClockTitle, 1000), 0u) << "the settings entry started the clock";
}

namespace {

struct UninstallCase {
    const char* name;
    // The user's screen saver before the install, and whether it was on;
    // nothing for a value that was not there.
    std::optional<QString> earlier;
    std::optional<QString> earlierActive;
    // A screen saver the user chose after the install, if any.
    std::optional<QString> chosen;
    std::optional<QString> expected;
    std::optional<QString> expectedActive;
};

void PrintTo(const UninstallCase& c, std::ostream* os) { *os << c.name; }

class WindowsUninstall : public WindowsSetup, public ::testing::WithParamInterface<UninstallCase> {};

}  // namespace

// The uninstaller leaves nothing of the clock, the user's settings
// included, and gives back the screen saver the user had, unless the user
// has chosen another since. A second run, from a copy kept elsewhere,
// finds nothing to do and is no error.
TEST_P(WindowsUninstall, LeavesNothingAndGivesTheScreenSaverBack)
{
    const UninstallCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(chooseSaver(c.earlier, c.earlierActive));
    ASSERT_EQ(install(), 0);
    ASSERT_TRUE(windows_test::setRegistryValue(prefix_, kSettingsKey, QStringLiteral("Volume"), QStringLiteral("40")));
    if (c.chosen) {
        ASSERT_TRUE(windows_test::setRegistryValue(prefix_, kDesktopKey, kSaver, *c.chosen));
    }
    ASSERT_TRUE(QDir().mkpath(keptUninstaller()));
    ASSERT_TRUE(QFile::copy(folders_.install + QStringLiteral("/uninstall.exe"),
                            keptUninstaller() + QStringLiteral("/uninstall.exe")));

    const QString uninstaller = registeredUninstaller();
    ASSERT_TRUE(uninstaller.endsWith(QStringLiteral("\\uninstall.exe"))) << uninstaller.toStdString();
    EXPECT_EQ(uninstall(uninstaller), 0);
    const auto expectNothingLeft = [&] {
        EXPECT_FALSE(QFileInfo::exists(folders_.install)) << "the install folder is left";
        for (const QString& name : kRussianEntries + kEnglishEntries)
            EXPECT_FALSE(QFile::exists(folders_.entry(name))) << name.toStdString();
        EXPECT_FALSE(windows_test::registryKey(prefix_, kUninstallKey)) << "the uninstall entry is left";
        EXPECT_FALSE(windows_test::registryKey(prefix_, kSettingsKey)) << "the settings are left";
        EXPECT_EQ(desktopValue(kSaver), c.expected);
        EXPECT_EQ(desktopValue(kSaverActive), c.expectedActive);
    };
    expectNothingLeft();

    EXPECT_EQ(uninstall(QStringLiteral("C:\\kept uninstaller\\uninstall.exe")), 0);
    expectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Savers, WindowsUninstall,
    ::testing::Values(UninstallCase{"TheEarlierOneComesBack", kEarlierSaver, QStringLiteral("0"), std::nullopt,
                                    kEarlierSaver, QStringLiteral("0")},
                      UninstallCase{"NoneBeforeNoneAfter", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                    std::nullopt},
                      UninstallCase{"OneChosenSinceStays", kEarlierSaver, QStringLiteral("0"), kChosenSaver,
                                    kChosenSaver, QStringLiteral("1")}),
    testing_support::ParamName());

// Installing again over an install the user has used and that has lost
// some of its parts: the parts come back, the user's settings stay, and the
// screen saver from before the first install is still the one the
// uninstaller gives back.
TEST_F(WindowsSetup, InstallingAgainKeepsTheSettingsAndMendsWhatIsMissing)
{
    ASSERT_NO_FATAL_FAILURE(chooseSaver(kEarlierSaver, QStringLiteral("0")));
    ASSERT_EQ(install(), 0);
    const QMap<QString, QString> settings{{QStringLiteral("Enabled"), QStringLiteral("false")},
                                          {QStringLiteral("QuietHours"), QStringLiteral("11:00-13:00")},
                                          {QStringLiteral("Volume"), QStringLiteral("40")}};
    for (auto it = settings.begin(); it != settings.end(); ++it)
        ASSERT_TRUE(windows_test::setRegistryValue(prefix_, kSettingsKey, it.key(), it.value()));
    ASSERT_TRUE(QFile::remove(folders_.install + QStringLiteral("/sound/5.wav")));
    ASSERT_TRUE(QFile::remove(folders_.install + QStringLiteral("/shipclock.exe")));
    ASSERT_TRUE(QFile::remove(folders_.entry(kRussianEntries[1])));
    windows_test::deleteRegistryValue(prefix_, kUninstallKey, QStringLiteral("DisplayName"));

    ASSERT_EQ(install(), 0);
    EXPECT_EQ(windows_test::registryKey(prefix_, kSettingsKey), settings);
    expectInstalledFiles(folders_);
    EXPECT_TRUE(QFile::exists(folders_.entry(kRussianEntries[1])));
    EXPECT_EQ(windows_test::registryValue(prefix_, kUninstallKey, QStringLiteral("DisplayName")),
              QStringLiteral("Морские часы"));
    EXPECT_EQ(desktopValue(kSaver), folders_.windowsProgram());

    EXPECT_EQ(uninstall(registeredUninstaller()), 0);
    EXPECT_EQ(desktopValue(kSaver), kEarlierSaver);
    EXPECT_EQ(desktopValue(kSaverActive), QStringLiteral("0"));
}

// A clock running from the install folder: a silent setup waits for it a
// while, then gives up without changing anything; one run by the user asks
// to close it; a clock closed while the setup waits lets it go on.
TEST_F(WindowsSetup, ARunningClockHoldsTheSetupBack)
{
    WineSession wine(1024, 768);
    ASSERT_EQ(install(), 0);
    // Marks that a setup that changed nothing leaves as they are.
    ASSERT_TRUE(QFile::remove(folders_.install + QStringLiteral("/sound/5.wav")));
    ASSERT_TRUE(windows_test::setRegistryValue(prefix_, kDesktopKey, kSaver, kChosenSaver));
    windows_test::endWineServer(prefix_);
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {QStringLiteral("/s")}, {}, folders_.program());
    const qulonglong window = wine.findWindow(windows_test::kClockTitle, 60000);
    ASSERT_NE(window, 0u) << describe(clock);

    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(install(), kClockRunningExit);
    EXPECT_GE(waited.elapsed(), 10000) << "the setup did not wait for the clock";
    EXPECT_FALSE(QFile::exists(folders_.install + QStringLiteral("/sound/5.wav")));
    EXPECT_EQ(desktopValue(kSaver), kChosenSaver);
    EXPECT_EQ(clock.state(), QProcess::Running) << describe(clock);

    // Not silent, in Russian, it asks the user to close the clock; told no,
    // it ends as the silent one does.
    QProcess& asking = wine.run(windows_test::kSetup, {}, localeVariables(QStringLiteral("ru_RU.UTF-8")));
    const qulonglong welcome = wine.findWindow(kRussianSetupTitle, 60000);
    ASSERT_NE(welcome, 0u) << describe(asking);
    ASSERT_TRUE(wine.activate(welcome));
    // "Next" to the choice of the bells all day, then "Install", each once
    // the page has changed.
    for (int page = 0; page < 2; ++page) {
        const QImage before = wine.screenshot();
        ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        ASSERT_TRUE(waitUntil([&] { return wine.screenshot() != before; }, 30000, 300)) << "page " << page;
    }
    const auto question = [&] {
        const QStringList ids = wine.command(QStringLiteral("xdotool"),
                                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), QLatin1Char('^') + kRussianSetupTitle + QLatin1Char('$')})
                                    .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& id : ids)
            if (id.trimmed().toULongLong() != welcome)
                return id.trimmed().toULongLong();
        return 0ull;
    };
    ASSERT_TRUE(waitUntil([&] { return question() != 0; }, 30000, 200)) << "no question: " << describe(asking);
    ASSERT_TRUE(wine.activate(question()));
    ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));  // "Cancel"
    ASSERT_TRUE(asking.waitForFinished(30000)) << describe(asking);
    EXPECT_EQ(asking.exitCode(), kClockRunningExit);
    EXPECT_FALSE(QFile::exists(folders_.install + QStringLiteral("/sound/5.wav")));
    EXPECT_EQ(clock.state(), QProcess::Running) << describe(clock);

    QProcess& setup = wine.run(windows_test::kSetup, {QStringLiteral("/S")}, localeVariables(QStringLiteral("ru_RU.UTF-8")));
    QThread::msleep(3000);
    ASSERT_TRUE(wine.activate(window));
    // Through the keyboard, so that the key's release is not lost with the
    // window it closes.
    ASSERT_TRUE(wine.xdotool({QStringLiteral("key"), QStringLiteral("a")}));
    ASSERT_TRUE(clock.waitForFinished(20000)) << describe(clock);
    ASSERT_TRUE(setup.waitForFinished(60000)) << describe(setup);
    EXPECT_EQ(setup.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(folders_.install + QStringLiteral("/sound/5.wav")));
    EXPECT_EQ(desktopValue(kSaver), folders_.windowsProgram());
}

// /ALLDAY with /S turns the bells all day on: the session's Run entry names
// the installed copy with /bells (replacing what an old install left), the
// setting is kept, and the ringer runs now. An install over it, without the
// option, ends the ringer to replace its file and starts it again. The
// uninstaller ends it and leaves no entry; without /ALLDAY, a new install
// has none. The setups run in the session, as a user's would: the ringer
// they start needs its desktop.
TEST_F(WindowsSetup, TheBellsAllDayComeWhenAskedForAndGoWithTheUninstaller)
{
    const auto ringers = [&] { return windows_test::wineProcesses(prefix_, kRingerWords).size(); };
    const auto runEntry = [&] { return windows_test::registryValue(prefix_, kRunKey, kRunValue); };
    WineSession wine(1024, 768);
    const auto installInTheSession = [&](const QStringList& options) {
        QProcess& setup = wine.run(windows_test::kSetup, QStringList{QStringLiteral("/S")} + options,
                                   localeVariables(QStringLiteral("ru_RU.UTF-8")));
        EXPECT_TRUE(setup.waitForFinished(180000)) << describe(setup);
        return setup.exitCode();
    };
    ASSERT_EQ(install(), 0);
    EXPECT_EQ(runEntry(), std::nullopt) << "the bells all day came unasked";
    EXPECT_EQ(ringers(), 0);

    ASSERT_TRUE(
        windows_test::setRegistryValue(prefix_, kRunKey, kRunValue, QStringLiteral("C:\\old\\shipclock.exe /bells")));
    windows_test::endWineServer(prefix_);
    ASSERT_EQ(installInTheSession({QStringLiteral("/ALLDAY")}), 0);
    const QString entry = QLatin1Char('"') + folders_.windowsInstall + QStringLiteral("\\shipclock.exe\" /bells");
    EXPECT_EQ(runEntry(), entry);
    EXPECT_EQ(windows_test::registryValue(prefix_, kSettingsKey, QStringLiteral("AllDay")), QStringLiteral("true"));
    // Up once its icon is, in Wine's own notification area.
    const auto ringerUp = [&] { return wine.findWindow(QStringLiteral("Wine System Tray"), 60000) != 0; };
    EXPECT_TRUE(ringerUp());
    EXPECT_EQ(ringers(), 1);

    ASSERT_EQ(installInTheSession({}), 0);
    EXPECT_EQ(runEntry(), entry);
    EXPECT_TRUE(ringerUp());
    EXPECT_TRUE(waitUntil([&] { return ringers() == 1; }, 30000, 200)) << ringers() << " ringers";

    EXPECT_EQ(uninstall(registeredUninstaller()), 0);
    EXPECT_EQ(ringers(), 0);
    EXPECT_EQ(runEntry(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(folders_.install)) << "the install folder is left";
}
