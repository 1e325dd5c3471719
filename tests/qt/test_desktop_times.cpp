// The desktop's own times and the clock's idle time drawn from them: the
// rule (a little before the earliest, within bounds) and whether the
// desktop would have locked by now, at their edges; then each desktop's
// settings as the desktop itself keeps them: KDE's files in a folder of the
// test's own, GNOME's keys written by the real gsettings into a keyfile
// backend and followed as they change, the X server's times set by xset on
// a real Xvfb.
//
// GLib keeps its settings backend, its schemas and the user's folders for
// the life of a process, from their first use: each GNOME test sets them up
// first, as ctest runs every test in a process of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include "programs/linux/background/desktop_watch.h"
#include "programs/linux/desktop_settings.h"
#include "programs/linux/kde_config.h"
#include "support/wait.h"
#include "support/xsession.h"

using namespace programs::desktop;

namespace programs::desktop {

void PrintTo(const DesktopTimes& t, std::ostream* out)
{
    *out << "{lock " << (t.lockSeconds ? std::to_string(*t.lockSeconds) : "none") << ", blank "
         << (t.blankSeconds ? std::to_string(*t.blankSeconds) : "none") << ", \"" << t.desktop << "\"}";
}

}  // namespace programs::desktop

namespace {

// Sets environment variables (an empty value unsets one) for the test's
// length, and puts back what was there.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, QByteArray>> values)
    {
        for (const auto& [name, value] : values)
            set(name, value);
    }
    ~Environment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second.isNull() ? qunsetenv(it->first) : qputenv(it->first, it->second);
    }
    void set(const char* name, const QByteArray& value)
    {
        saved_.emplace_back(name, qgetenv(name));
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

struct Read {
    DesktopTimes times;
    std::vector<std::string> warnings;
};

Read readNow()
{
    Read r;
    r.times = readDesktopTimes([&r](const std::string& w) { r.warnings.push_back(w); });
    return r;
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(contents), contents.size());
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

}  // namespace

TEST(DesktopTimes, TheIdleTimeComesALittleBeforeTheDesktopsEarliestWithinBounds)
{
    const struct {
        std::optional<int> lock, blank;
        int idle;
    } cases[] = {
        {300, std::nullopt, 270},     // KDE and GNOME as they come
        {300, 120, 90},               // the earliest of the two
        {std::nullopt, 60, 30},       // xset s 60
        {60, 60, 30},
        {41, std::nullopt, 11},
        {40, std::nullopt, 10},       // never sooner than 10 s
        {15, 5, 10},
        {1, std::nullopt, 10},
        {630, std::nullopt, 600},
        {631, std::nullopt, 600},     // never later than the 10 minutes of old
        {86400, 7200, 600},
        {std::nullopt, std::nullopt, 600},  // a desktop with no times of its own
        {0, 0, 600},                  // 0 is no time
        {0, 100, 70},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idleSecondsBefore(DesktopTimes{c.lock, c.blank, "d", false}), c.idle)
            << "lock " << c.lock.value_or(-1) << " blank " << c.blank.value_or(-1);
}

TEST(DesktopTimes, WouldHaveLockedOnceItsLockTimeHasPassedOrAsTheUserChose)
{
    using settings::LockChoice;
    const DesktopTimes locks{300, 240, "KDE Plasma", true};
    const DesktopTimes lockOff{std::nullopt, 240, "GNOME", true};
    // A locker of its own may follow the blank: taken as locking then.
    const DesktopTimes blanksOnly{std::nullopt, 60, "the X server", false};
    const DesktopTimes nothing{std::nullopt, std::nullopt, "", false};
    const struct {
        const DesktopTimes& times;
        LockChoice choice;
        long long idle;
        bool locked;
    } cases[] = {
        {locks, LockChoice::Desktop, 299, false}, {locks, LockChoice::Desktop, 300, true},
        {locks, LockChoice::Desktop, 301, true},  {locks, LockChoice::Desktop, 0, false},
        {locks, LockChoice::Desktop, 86400LL * 400, true},
        {locks, LockChoice::Never, 100000, false}, {locks, LockChoice::Always, 0, true},
        {lockOff, LockChoice::Desktop, 100000, false}, {lockOff, LockChoice::Always, 1, true},
        {blanksOnly, LockChoice::Desktop, 59, false}, {blanksOnly, LockChoice::Desktop, 60, true},
        {blanksOnly, LockChoice::Never, 100000, false},
        {nothing, LockChoice::Desktop, 100000, false}, {nothing, LockChoice::Always, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wouldHaveLocked(c.times, c.choice, c.idle), c.locked)
            << c.times.desktop << " " << settings::lockText(c.choice) << " " << c.idle;
}

TEST(KdeConfig, ReadsGroupsNestedGroupsAndMarkedKeysAndCascades)
{
    KdeConfig config;
    config.read("[$Version]\nupdate_info=x\n\n[Daemon]\r\nTimeout = 7\r\nAutolock[$i]=false\nLockGrace=5\n"
                "Name[ru]=Ночь\nnot a line\n[AC][DimDisplay]\nidleTime=120000\n[AC][DPMSControl]\n"
                "# a comment\nidleTime=600\n[broken\nidleTime=1\n");
    EXPECT_EQ(config.value("Daemon", "Timeout"), "7");
    EXPECT_EQ(config.value("Daemon", "Autolock"), "false");
    EXPECT_FALSE(config.value("Daemon", "Name"));
    EXPECT_EQ(config.value("AC/DimDisplay", "idleTime"), "120000");
    // A broken header leaves its lines in the group before it.
    EXPECT_EQ(config.value("AC/DPMSControl", "idleTime"), "1");
    EXPECT_TRUE(config.hasGroup("AC/DPMSControl"));
    EXPECT_FALSE(config.hasGroup("Battery/DimDisplay"));
    config.read("[Daemon]\nTimeout=2\n");
    EXPECT_EQ(config.value("Daemon", "Timeout"), "2");
    EXPECT_EQ(config.value("Daemon", "LockGrace"), "5");

    EXPECT_EQ(kdeNumber(" 15 "), 15);
    EXPECT_EQ(kdeNumber("+3"), 3);
    EXPECT_EQ(kdeNumber("-3"), -3);
    for (const char* bad : {"", "5m", "1.5", "99999999999", "five", "+-3", "++3", "-+3", "--3"})
        EXPECT_FALSE(kdeNumber(bad)) << bad;
    EXPECT_EQ(kdeSwitch("TRUE"), true);
    EXPECT_EQ(kdeSwitch("off"), false);
    EXPECT_EQ(kdeSwitch("1"), true);
    EXPECT_EQ(kdeSwitch("0"), false);
    // Only letters have a case: these control characters are no digits.
    for (const char* bad : {"sometimes", "\x11", "\x10"})
        EXPECT_FALSE(kdeSwitch(bad)) << bad;
}

// KDE's files in the test's own folders: the user's over the system's, and
// KDE's defaults where a file or key is missing.
TEST(DesktopTimes, KdePlasmaFromItsLockerAndPowerManagersFiles)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("config"));
    const QString system = dir.filePath(QStringLiteral("xdg"));
    Environment env{{"XDG_CURRENT_DESKTOP", "KDE"},
                    {"XDG_CONFIG_HOME", user.toLocal8Bit()},
                    {"XDG_CONFIG_DIRS", system.toLocal8Bit()},
                    {"DISPLAY", {}},
                    {"WAYLAND_DISPLAY", {}}};
    const struct {
        const char* name;
        QByteArray locker, power, systemLocker;
        std::optional<int> lock, blank;
        std::vector<const char*> warned;
    } cases[] = {
        {"as it comes", {}, {}, {}, 300, 300, {}},
        {"locker at one minute", "[Daemon]\nTimeout=1\n", {}, {}, 60, 60, {}},
        {"no autolock", "[Daemon]\nAutolock=false\nTimeout=1\n", {}, {}, std::nullopt, std::nullopt, {}},
        {"timeout 0: never", "[Daemon]\nTimeout=0\n", {}, {}, std::nullopt, std::nullopt, {}},
        {"dims first", {}, "[AC][DimDisplay]\nidleTime=120000\n[AC][DPMSControl]\nidleTime=600\n", {}, 300, 120, {}},
        {"screens off first", {}, "[AC][DPMSControl]\nidleTime=90\n[Battery][DimDisplay]\nidleTime=10000\n", {},
         300, 90, {}},
        {"a dim action without its time", {}, "[AC][DimDisplay]\n", {}, 300, 300, {}},
        {"the system's file", {}, {}, "[Daemon]\nTimeout=2\n", 120, 120, {}},
        {"the user's over the system's", "[Daemon]\nTimeout=3\n", {}, "[Daemon]\nTimeout=2\nAutolock=false\n",
         std::nullopt, std::nullopt, {}},
        {"odd locker values keep KDE's defaults", "[Daemon]\nTimeout=soon\nAutolock=maybe\n", {}, {}, 300, 300,
         {"kscreenlockerrc [Daemon] Autolock=maybe", "kscreenlockerrc [Daemon] Timeout=soon"}},
        {"a negative timeout", "[Daemon]\nTimeout=-4\n", {}, {}, 300, 300, {"Timeout=-4"}},
        {"odd power times are left out", {},
         "[AC][DimDisplay]\nidleTime=0\n[AC][DPMSControl]\nidleTime=many\n", {}, 300, 300,
         {"[AC][DimDisplay] idleTime=0", "[AC][DPMSControl] idleTime=many"}},
        {"a power time of more than a day", {}, "[AC][DPMSControl]\nidleTime=86401\n", {}, 300, 300,
         {"idleTime=86401"}},
    };
    for (const auto& c : cases) {
        QDir(user).removeRecursively();
        QDir(system).removeRecursively();
        if (!c.locker.isNull())
            writeFile(user + QStringLiteral("/kscreenlockerrc"), c.locker);
        if (!c.power.isNull())
            writeFile(user + QStringLiteral("/powermanagementprofilesrc"), c.power);
        if (!c.systemLocker.isNull())
            writeFile(system + QStringLiteral("/kscreenlockerrc"), c.systemLocker);
        const Read r = readNow();
        EXPECT_EQ(r.times, (DesktopTimes{c.lock, c.blank, "KDE Plasma", true})) << c.name;
        ASSERT_EQ(r.warnings.size(), c.warned.size()) << c.name << "\n" << joined(r.warnings);
        for (size_t i = 0; i < c.warned.size(); ++i)
            EXPECT_NE(r.warnings[i].find(c.warned[i]), std::string::npos) << c.name << ": " << r.warnings[i];
    }

    // Another desktop's session leaves KDE's files alone.
    writeFile(user + QStringLiteral("/kscreenlockerrc"), "[Daemon]\nTimeout=1\n");
    env.set("XDG_CURRENT_DESKTOP", "XFCE");
    EXPECT_EQ(readNow().times, DesktopTimes{});
    EXPECT_EQ(idleSecondsBefore(readNow().times), 600);
}

// KDE's settings window writes a new file over the old one: the watch
// hears of it.
TEST(DesktopWatch, HearsOfKdesFilesWrittenAnew)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(user);
    Environment env{{"XDG_CURRENT_DESKTOP", "KDE"}, {"XDG_CONFIG_HOME", user.toLocal8Bit()}, {"DISPLAY", {}}};
    programs::background::DesktopWatch watch;
    int changes = 0;
    watch.onChanged = [&changes] { ++changes; };
    for (const QByteArray& text : {QByteArray("[Daemon]\nTimeout=2\n"), QByteArray("[Daemon]\nTimeout=3\n")}) {
        const int before = changes;
        QSaveFile f(user + QStringLiteral("/kscreenlockerrc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit());
        EXPECT_TRUE(testing_support::waitRunningEvents([&] { return changes > before; }, 10000)) << text.toStdString();
    }
    EXPECT_EQ(readNow().times.lockSeconds, 180);
}

namespace {

// gsettings, the desktop's own tool, writing into the keyfile backend of
// the test's folder.
void gsettingsSet(const QString& config, const char* schema, const char* key, const char* value)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gsettings"), {QStringLiteral("set"), QLatin1String(schema), QLatin1String(key),
                                          QLatin1String(value)});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

}  // namespace

// GNOME's keys as gsettings writes them, read through GSettings and
// followed through its notices of a change.
TEST(DesktopTimes, GnomeFromItsSessionAndScreenSaverKeys)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    Environment env{{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
                    {"XDG_CONFIG_HOME", config.toLocal8Bit()},
                    {"GSETTINGS_BACKEND", "keyfile"},
                    {"DISPLAY", {}},
                    {"WAYLAND_DISPLAY", {}}};
    Read r = readNow();
    EXPECT_EQ(r.times, (DesktopTimes{300, 300, "GNOME", true})) << "as GNOME comes";
    EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
    EXPECT_EQ(idleSecondsBefore(r.times), 270);

    programs::background::DesktopWatch watch;
    int changes = 0;
    watch.onChanged = [&changes] { ++changes; };
    const struct {
        const char* schema;
        const char* key;
        const char* value;
        std::optional<int> lock, blank;
    } steps[] = {
        {"org.gnome.desktop.session", "idle-delay", "120", 120, 120},
        {"org.gnome.desktop.screensaver", "lock-delay", "30", 150, 120},
        {"org.gnome.desktop.screensaver", "lock-enabled", "false", std::nullopt, 120},
        {"org.gnome.desktop.session", "idle-delay", "0", std::nullopt, std::nullopt},
        {"org.gnome.desktop.screensaver", "lock-enabled", "true", std::nullopt, std::nullopt},
        {"org.gnome.desktop.session", "idle-delay", "86400", 86430, 86400},
    };
    for (const auto& s : steps) {
        const int before = changes;
        gsettingsSet(config, s.schema, s.key, s.value);
        const DesktopTimes expected{s.lock, s.blank, "GNOME", true};
        EXPECT_TRUE(testing_support::waitRunningEvents([&] { return changes > before; }, 20000))
            << "no notice of " << s.key << " " << s.value;
        EXPECT_TRUE(testing_support::waitRunningEvents([&] { return (r = readNow()).times == expected; }, 20000))
            << s.key << " " << s.value << ": lock " << r.times.lockSeconds.value_or(-1) << " blank "
            << r.times.blankSeconds.value_or(-1);
        EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
    }
    // More than a day is no time GNOME offers: left out, with a warning.
    gsettingsSet(config, "org.gnome.desktop.session", "idle-delay", "86401");
    EXPECT_TRUE(testing_support::waitRunningEvents([&] { return !(r = readNow()).times.blankSeconds; }, 20000));
    EXPECT_EQ(r.times, (DesktopTimes{std::nullopt, std::nullopt, "GNOME", true}));
    ASSERT_EQ(r.warnings.size(), 1u) << joined(r.warnings);
    EXPECT_EQ(r.warnings[0], "org.gnome.desktop.session idle-delay is more than a day; left out of the desktop's times");
}

namespace {

void readWithASchemaNotInstalled()
{
    QTemporaryDir dir;
    const QString schemas = dir.filePath(QStringLiteral("schemas"));
    writeFile(schemas + QStringLiteral("/session.gschema.xml"),
              "<schemalist><schema id=\"org.gnome.desktop.session\" path=\"/org/gnome/desktop/session/\">"
              "<key name=\"idle-delay\" type=\"u\"><default>90</default></key></schema></schemalist>");
    QProcess compile;
    compile.setProcessChannelMode(QProcess::MergedChannels);
    compile.start(QStringLiteral("glib-compile-schemas"), {schemas});
    ASSERT_TRUE(compile.waitForFinished(20000));
    ASSERT_EQ(compile.exitCode(), 0) << compile.readAll().toStdString();
    Environment env{{"XDG_CURRENT_DESKTOP", "GNOME"},
                    {"GSETTINGS_SCHEMA_DIR", schemas.toLocal8Bit()},
                    {"XDG_DATA_DIRS", dir.filePath(QStringLiteral("none")).toLocal8Bit()},
                    {"XDG_DATA_HOME", dir.filePath(QStringLiteral("none")).toLocal8Bit()},
                    {"GSETTINGS_BACKEND", "memory"},
                    {"DISPLAY", {}},
                    {"WAYLAND_DISPLAY", {}}};
    const Read r = readNow();
    EXPECT_EQ(r.times, (DesktopTimes{90, 90, "GNOME", true}));
    EXPECT_EQ(r.warnings, std::vector<std::string>{"the GSettings schema org.gnome.desktop.screensaver is not "
                                                   "installed; left out of the desktop's times"});
}

}  // namespace

// Where GNOME's screen saver schema is not installed, GSettings would end
// the program on reading it: asked first, it is a warning, and the lock is
// taken as GNOME has it as it comes. GLib finds its schemas and its backend
// once a process, so this runs in a process of its own: after the test
// above in the same process, it would read that test's schemas.
TEST(DesktopTimes, GnomeWithASchemaNotInstalledWarnsAndGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            readWithASchemaNotInstalled();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "")
        << "the failures above are the child process's";
}

// The X server's own screen saver, set by xset on a real Xvfb. Xvfb has no
// DPMS (nor have Xephyr and Xorg's dummy driver): DPMS's part is the table.
TEST(DesktopTimes, TheXServersScreenSaverAndDpmsTimes)
{
    const struct {
        int saver;
        bool dpms;
        int standby, suspend, off;
        std::optional<int> blank;
    } table[] = {
        {60, true, 120, 180, 240, 60}, {0, true, 120, 180, 240, 120}, {0, true, 0, 0, 45, 45},
        {600, true, 0, 300, 0, 300},   {0, false, 120, 180, 240, std::nullopt}, {200, false, 10, 10, 10, 200},
        {0, true, 0, 0, 0, std::nullopt},
    };
    for (const auto& t : table)
        EXPECT_EQ(xServerBlankSeconds(t.saver, t.dpms, t.standby, t.suspend, t.off), t.blank)
            << t.saver << " " << t.dpms << " " << t.standby << " " << t.suspend << " " << t.off;

    testing_support::XSession x(640, 480, false);
    Environment env{{"XDG_CURRENT_DESKTOP", {}}, {"DISPLAY", x.display().toLocal8Bit()}, {"WAYLAND_DISPLAY", {}}};
    const auto xset = [&x](const QStringList& args) {
        const testing_support::CommandResult r = x.command(QStringLiteral("xset"), args);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    };
    // The server as it comes blanks after 10 minutes.
    EXPECT_EQ(readNow().times, (DesktopTimes{std::nullopt, 600, "the X server", false}));
    const struct {
        QStringList args;
        std::optional<int> blank;
    } steps[] = {
        {{QStringLiteral("s"), QStringLiteral("60")}, 60},
        {{QStringLiteral("s"), QStringLiteral("off")}, std::nullopt},
        {{QStringLiteral("s"), QStringLiteral("200")}, 200},
    };
    for (const auto& s : steps) {
        xset(s.args);
        const Read r = readNow();
        EXPECT_EQ(r.times, (DesktopTimes{std::nullopt, s.blank, s.blank ? "the X server" : "", false}))
            << s.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
    }
    EXPECT_EQ(idleSecondsBefore(readNow().times), 170);

    // KDE on X: the locker's time and the server's, the earliest blanking.
    QTemporaryDir dir;
    env.set("XDG_CURRENT_DESKTOP", "KDE");
    env.set("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    env.set("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("xdg")).toLocal8Bit());
    EXPECT_EQ(readNow().times, (DesktopTimes{300, 200, "KDE Plasma", true}));
    // A Wayland session's X server blanks nothing.
    env.set("WAYLAND_DISPLAY", "wayland-9");
    EXPECT_EQ(readNow().times, (DesktopTimes{300, 300, "KDE Plasma", true}));

    // An X server that cannot be reached: one warning, no times.
    env.set("XDG_CURRENT_DESKTOP", "");
    env.set("WAYLAND_DISPLAY", "");
    x.endServer();
    const Read r = readNow();
    EXPECT_EQ(r.times, DesktopTimes{});
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("cannot be reached"), std::string::npos) << r.warnings[0];
}
