// GLib's headers first: they name members `signals`, which Qt's headers
// make a keyword.
#include <gio/gio.h>

#include "programs/linux/desktop_settings.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "programs/linux/kde_config.h"
#include "runtime/shown_text.h"
#include "settings/background_settings.h"

namespace programs::desktop {

namespace {

using Warn = std::function<void(const std::string&)>;

// A desktop time of more than a day is not one anybody set.
constexpr int kLongestSeconds = settings::kMaxIdleSeconds;
// 1,048,576 bytes; a larger file is skipped with a warning instead of being read into memory.
constexpr qint64 kLargestFile = 1 << 20;

// KDE's screen locker as it comes.
constexpr bool kKdeAutolock = true;
constexpr int kKdeTimeoutMinutes = 5;

// Lowers `time` to `other` where that is sooner. Empty means no such time and never wins: empty
// with 300 gives 300, 300 with 600 stays 300, and 300 with an empty one stays 300.
void earliest(std::optional<int>& time, std::optional<int> other)
{
    if (other && (!time || *other < *time))
        time = other;
}

bool sessionNames(const char* desktop)
{
    // The variable is a list split at colons, and a whole entry must match, in upper or lower
    // case: "ubuntu:GNOME" names GNOME, while "GNOME-Classic" alone does not.
    const QStringList names = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return names.contains(QLatin1String(desktop), Qt::CaseInsensitive);
}

// ---- KDE Plasma ----

// The file as KDE cascades it: the system's first, the user's over them.
KdeConfig kdeFile(const char* name, const Warn& warn)
{
    KdeConfig config;
    QStringList paths = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, QLatin1String(name));
    // Qt lists the file of highest priority first, the user's own. Reversed, it is read last, so
    // its values go over the system's.
    std::reverse(paths.begin(), paths.end());
    for (const QString& path : paths) {
        QFile file(path);
        // A file that cannot be used costs only its own values; the others in the list are still
        // read.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
            warn(rt::shownText(QFile::encodeName(path).toStdString()) + ": cannot be read; left out of the desktop's times");
            continue;
        }
        config.read(file.readAll().toStdString());
    }
    return config;
}

// As KDE writes it: kscreenlockerrc [Daemon] Timeout=, with the value as
// the warning may show it.
std::string kdeKeyName(const char* file, const std::string& group, const char* key, const std::string& text)
{
    // The brackets are added here, so a nested group is passed as "AC][DimDisplay" to come out as
    // "[AC][DimDisplay]".
    return std::string(file) + " [" + group + "] " + key + "=" + rt::shownText(text);
}

// Starts from KDE's defaults and replaces them only with values that can be read, so with no file
// at all the result is 5 * 60 = 300 seconds. Empty means the desktop does not lock by itself.
std::optional<int> kdeLockSeconds(const Warn& warn)
{
    const KdeConfig locker = kdeFile("kscreenlockerrc", warn);
    bool autolock = kKdeAutolock;
    if (const auto text = locker.value("Daemon", "Autolock")) {
        if (const auto given = kdeSwitch(*text))
            autolock = *given;
        else
            warn(kdeKeyName("kscreenlockerrc", "Daemon", "Autolock", *text) +
                 " is not true or false; the desktop takes it as true");
    }
    int minutes = kKdeTimeoutMinutes;
    if (const auto text = locker.value("Daemon", "Timeout")) {
        const auto given = kdeNumber(*text);
        // Zero is let through, as it has a meaning of its own below. The upper limit is compared
        // in minutes, before the multiplication, so the seconds returned stay within
        // kLongestSeconds.
        if (given && *given >= 0 && *given <= kLongestSeconds / 60)
            minutes = *given;
        else
            warn(kdeKeyName("kscreenlockerrc", "Daemon", "Timeout", *text) +
                 " is not whole minutes from 0 to 1440; taken as the desktop's 5");
    }
    // Timeout 0: the locker never comes by itself.
    if (!autolock || minutes == 0)
        return std::nullopt;
    return minutes * 60;
}

// A power manager's time in the mains profile, where the action is on.
std::optional<int> kdePowerSeconds(const KdeConfig& power, const char* action, int perSecond, const Warn& warn)
{
    // KdeConfig is asked for the nested group [AC][DimDisplay] as "AC/DimDisplay".
    const std::string group = std::string("AC/") + action;
    // A missing group means the action is off, which is ordinary and earns no warning; nor does a
    // group without idleTime.
    if (!power.hasGroup(group))
        return std::nullopt;
    const auto text = power.value(group, "idleTime");
    if (!text)
        return std::nullopt;
    const auto given = kdeNumber(*text);
    // `perSecond` is how many of the file's units make a second: 1000 for milliseconds, 1 for
    // seconds. The value is divided rather than the limit multiplied, so a large number cannot
    // overflow.
    if (!given || *given <= 0 || *given / perSecond > kLongestSeconds) {
        warn(kdeKeyName("powermanagementprofilesrc", "AC][" + std::string(action), "idleTime", *text) +
             " is not a time of more than none and at most a day; left out of the desktop's times");
        return std::nullopt;
    }
    // 300000 milliseconds give 300. A time under a second, such as 500 milliseconds, divides to 0
    // and is raised to 1, so that it stays a real time.
    return std::max(1, *given / perSecond);
}

// The blank time is the earliest of dimming, screens off and lock: dimming at 120000 milliseconds,
// screens off at 600 seconds and a lock at 300 give a blank at 120 and a lock at 300.
DesktopTimes kdeTimes(const Warn& warn)
{
    DesktopTimes times;
    times.desktop = "KDE Plasma";
    times.lockSeconds = kdeLockSeconds(warn);
    const KdeConfig power = kdeFile("powermanagementprofilesrc", warn);
    earliest(times.blankSeconds, kdePowerSeconds(power, "DimDisplay", 1000, warn));
    earliest(times.blankSeconds, kdePowerSeconds(power, "DPMSControl", 1, warn));
    // The locker blanks the screens as it locks them.
    earliest(times.blankSeconds, times.lockSeconds);
    return times;
}

// ---- GNOME ----

struct GObjectFree {
    // GLib counts references; these deleters give back the one each pointer owns on every way out.
    // Schemas and variants are not GObjects, so each needs its own unref function.
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SchemaFree {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct VariantFree {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};

// One schema's keys, each read only where the installed schema has it with
// the type it is read as.
class GnomeSchema {
public:
    // When the schema cannot be used, settings_ stays empty and each later read gives nothing.
    // `id` and `warn` are not copied, so both must outlive this object.
    GnomeSchema(const char* id, const Warn& warn) : id_(id), warn_(warn)
    {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        // There is no default source where no schemas are installed. TRUE makes the lookup go on
        // into the parent sources, such as the system's behind the user's.
        if (source)
            schema_.reset(g_settings_schema_source_lookup(source, id, TRUE));
        if (!schema_) {
            warn(std::string("the GSettings schema ") + id + " is not installed; left out of the desktop's times");
            return;
        }
        // A schema without a path of its own is not GNOME's (GSettings would
        // end the program on opening it without one).
        if (!g_settings_schema_get_path(schema_.get())) {
            warn(std::string("the GSettings schema ") + id + " has no path; left out of the desktop's times");
            return;
        }
        // The nulls choose the default backend and the schema's own path, which was checked above.
        settings_.reset(g_settings_new_full(schema_.get(), nullptr, nullptr));
    }

    std::optional<unsigned> number(const char* key) const
    {
        const std::unique_ptr<GVariant, VariantFree> value = read(key, G_VARIANT_TYPE_UINT32);
        return value ? std::optional(unsigned(g_variant_get_uint32(value.get()))) : std::nullopt;
    }

    std::optional<bool> flag(const char* key) const
    {
        const std::unique_ptr<GVariant, VariantFree> value = read(key, G_VARIANT_TYPE_BOOLEAN);
        return value ? std::optional(bool(g_variant_get_boolean(value.get()))) : std::nullopt;
    }

    void odd(const char* key, const std::string& why) const
    {
        warn_(std::string(id_) + " " + key + " " + why + "; left out of the desktop's times");
    }

private:
    std::unique_ptr<GVariant, VariantFree> read(const char* key, const GVariantType* type) const
    {
        // The constructor has already warned, so the reads that follow stay silent.
        if (!settings_)
            return nullptr;
        // Must come before g_settings_get_value, which ends the program when asked for a key the
        // schema lacks.
        if (!g_settings_schema_has_key(schema_.get(), key)) {
            odd(key, "is not in the installed schema");
            return nullptr;
        }
        std::unique_ptr<GVariant, VariantFree> value(g_settings_get_value(settings_.get(), key));
        // The g_variant_get_ calls of number() and flag() are valid only on a value of exactly
        // their type.
        if (!value || !g_variant_is_of_type(value.get(), type)) {
            odd(key, "is not of the type GNOME gives it");
            return nullptr;
        }
        return value;
    }

    const char* id_;
    const Warn& warn_;
    std::unique_ptr<GSettingsSchema, SchemaFree> schema_;
    std::unique_ptr<GSettings, GObjectFree> settings_;
};

DesktopTimes gnomeTimes(const Warn& warn)
{
    DesktopTimes times;
    times.desktop = "GNOME";
    const GnomeSchema session("org.gnome.desktop.session", warn);
    std::optional<unsigned> idle = session.number("idle-delay");
    // Compared while still unsigned: a huge value turned into int first could come out negative
    // and pass.
    if (idle && *idle > unsigned(kLongestSeconds)) {
        session.odd("idle-delay", "is more than a day");
        // From here an overlong delay counts as no delay at all, so neither a blank nor a lock
        // time is reported.
        idle.reset();
    }
    // 0: GNOME never blanks, and so never locks, by itself.
    if (!idle || *idle == 0)
        return times;
    times.blankSeconds = int(*idle);
    const GnomeSchema saver("org.gnome.desktop.screensaver", warn);
    const std::optional<bool> lock = saver.flag("lock-enabled");
    std::optional<unsigned> delay = saver.number("lock-delay");
    // A delay that is dropped counts as 0 below, which puts the lock at the blank. With an idle
    // time of 300 and a delay of 30, the lock comes at 330.
    if (delay && *delay > unsigned(kLongestSeconds)) {
        saver.odd("lock-delay", "is more than a day");
        delay.reset();
    }
    // Where it cannot be told, the lock is taken as GNOME has it as it comes:
    // on, as the screens blank.
    if (lock.value_or(true))
        times.lockSeconds = int(*idle + delay.value_or(0));
    return times;
}

// ---- The X server ----

struct FreeReply {
    // xcb hands out its replies from malloc, so they go back through free and not delete.
    void operator()(void* reply) const { std::free(reply); }
};

DesktopTimes xServerTimes(const Warn& warn)
{
    DesktopTimes times;
    // In a Wayland session DISPLAY usually leads to Xwayland, whose screen saver does not govern
    // the real screens.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return times;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // A failed connection is still an object that has to be disconnected, hence the call before
    // returning.
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        warn("the X display " + qEnvironmentVariable("DISPLAY").toStdString() +
             " cannot be reached; its screen saver is left out of the desktop's times");
        return times;
    }
    // A failed request gives a null reply, which counts as a timeout of 0 below, so no time.
    const std::unique_ptr<xcb_get_screen_saver_reply_t, FreeReply> saver(
        xcb_get_screen_saver_reply(c, xcb_get_screen_saver(c), nullptr));
    bool dpmsOn = false;
    int dpmsTimes[3] = {};
    // This answer belongs to the connection and must not be freed. `present` is tested before any
    // DPMS request, since xcb closes the connection on a request for an extension the server
    // lacks.
    const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(c, &xcb_dpms_id);
    if (dpms && dpms->present) {
        const std::unique_ptr<xcb_dpms_info_reply_t, FreeReply> info(xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr));
        const std::unique_ptr<xcb_dpms_get_timeouts_reply_t, FreeReply> timeouts(
            xcb_dpms_get_timeouts_reply(c, xcb_dpms_get_timeouts(c), nullptr));
        // Both replies are needed; if either is missing, DPMS counts as off and its times are
        // ignored.
        if (info && timeouts) {
            dpmsOn = info->state != 0;
            dpmsTimes[0] = timeouts->standby_timeout;
            dpmsTimes[1] = timeouts->suspend_timeout;
            dpmsTimes[2] = timeouts->off_timeout;
        }
    }
    times.blankSeconds =
        xServerBlankSeconds(saver ? saver->timeout : 0, dpmsOn, dpmsTimes[0], dpmsTimes[1], dpmsTimes[2]);
    xcb_disconnect(c);
    // The name is set only along with a time, so a server that never blanks is not named as the
    // desktop.
    if (times.blankSeconds)
        times.desktop = "the X server";
    return times;
}

}  // namespace

// A saver timeout of 600 with DPMS on and times of 0, 0 and 300 gives 300; with DPMS off it gives
// 600. Empty when nothing is left to blank the screens.
std::optional<int> xServerBlankSeconds(int saverTimeout, bool dpmsOn, int standby, int suspend, int off)
{
    std::optional<int> blank;
    if (saverTimeout > 0)
        blank = saverTimeout;
    if (dpmsOn)
        for (const int t : {standby, suspend, off})
            if (t > 0)
                earliest(blank, t);
    return blank;
}

DesktopKind sessionDesktop()
{
    // KDE is asked first, so it wins in a session that names both.
    if (sessionNames("KDE"))
        return DesktopKind::Kde;
    if (sessionNames("GNOME"))
        return DesktopKind::Gnome;
    return DesktopKind::None;
}

DesktopTimes readDesktopTimes(const std::function<void(const std::string&)>& warn)
{
    DesktopTimes times;
    switch (sessionDesktop()) {
    case DesktopKind::Kde:
        times = kdeTimes(warn);
        break;
    case DesktopKind::Gnome:
        times = gnomeTimes(warn);
        break;
    case DesktopKind::None:
        break;
    }
    const DesktopTimes server = xServerTimes(warn);
    // Only the blank time can come from the server; the lock stays the desktop's. If KDE blanks at
    // 300 and the server at 120, the result is 120, still under the name "KDE Plasma".
    earliest(times.blankSeconds, server.blankSeconds);
    // The server lends its name only where no desktop gave one; with neither, the name stays
    // empty.
    if (times.desktop.empty())
        times.desktop = server.desktop;
    return times;
}

}  // namespace programs::desktop
