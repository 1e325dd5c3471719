// GLib's headers first: they name members `signals`, which Qt's headers
// make a keyword.
#include <gio/gio.h>

#include "programs/linux/background/desktop_watch.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTimer>

#include <vector>

#include "programs/linux/desktop_settings.h"

namespace programs::background {

namespace {

constexpr int kXServerLookMs = 60 * 1000;
constexpr const char* kKdeFiles[] = {"kscreenlockerrc", "powermanagementprofilesrc"};
constexpr const char* kGnomeSchemas[] = {"org.gnome.desktop.session", "org.gnome.desktop.screensaver"};

// False as well while no event dispatcher exists, as before the application object is made.
// inherits() also accepts classes derived from GLib's dispatcher.
bool runsGlibMainLoop()
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

}  // namespace

// The schemas' settings objects, each kept with its notice of a change.
struct DesktopWatch::Gnome {
    std::vector<std::pair<GSettings*, gulong>> watched;

    // Each handler holds a bare pointer to the DesktopWatch. It is disconnected before the unref,
    // since the settings object would live on if anything else held a reference.
    ~Gnome()
    {
        for (const auto& [settings, handler] : watched) {
            g_signal_handler_disconnect(settings, handler);
            g_object_unref(settings);
        }
    }

    // Static, as GLib calls it as a plain C function; `self` is the pointer given to
    // g_signal_connect. The key is ignored: the receiver reads the settings again.
    static void changed(GSettings*, gchar*, gpointer self)
    {
        auto* watch = static_cast<DesktopWatch*>(self);
        if (watch->onChanged)
            watch->onChanged();
    }
};

DesktopWatch::DesktopWatch()
{
    // An empty variable counts as unset. With both DISPLAY and WAYLAND_DISPLAY set, as where an X
    // server runs within a Wayland session, no timer is made.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        xServer_ = new QTimer(this);
        connect(xServer_, &QTimer::timeout, this, [this] {
            if (onChanged)
                onChanged();
        });
        xServer_->start(kXServerLookMs);
    }
    switch (programs::desktop::sessionDesktop()) {
    case programs::desktop::DesktopKind::Kde: {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        files_ = new QFileSystemWatcher(this);
        files_->addPath(folder);
        // A write in place leaves the folder's entries as they were, so the files are watched too.
        // A missing file cannot be watched; its making shows as a change of the folder.
        for (const char* name : kKdeFiles)
            if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(name))))
                files_->addPath(QDir(folder).filePath(QLatin1String(name)));
        // One save may call this more than once, so the receiver must bear repeats; the waiting
        // program does nothing when the idle time comes out the same.
        const auto changed = [this] {
            if (onChanged)
                onChanged();
        };
        connect(files_, &QFileSystemWatcher::directoryChanged, this, changed);
        connect(files_, &QFileSystemWatcher::fileChanged, this, changed);
        break;
    }
    case programs::desktop::DesktopKind::Gnome: {
        // gnome_ stays null here; the X server's timer, if made above, still runs.
        if (!runsGlibMainLoop())
            break;
        gnome_ = std::make_unique<Gnome>();
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        for (const char* id : kGnomeSchemas) {
            // Looked up first because GLib ends the whole program when settings are made for a
            // schema that is not installed. A schema without a fixed path is passed over for the
            // same reason.
            GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
            if (!schema || !g_settings_schema_get_path(schema)) {
                if (schema)
                    g_settings_schema_unref(schema);
                continue;
            }
            GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
            const gulong handler = g_signal_connect(settings, "changed", G_CALLBACK(&Gnome::changed), this);
            // GSettings tells of changes only to keys read since.
            for (const char* key : {"idle-delay", "lock-enabled", "lock-delay"})
                if (g_settings_schema_has_key(schema, key))
                    g_variant_unref(g_settings_get_value(settings, key));
            // The settings object keeps its own reference to the schema; the lookup's is given
            // back here.
            g_settings_schema_unref(schema);
            gnome_->watched.emplace_back(settings, handler);
        }
        break;
    }
    case programs::desktop::DesktopKind::None:
        break;
    }
}

// Defined here, where Gnome is a complete type, as unique_ptr needs to delete it. The timer and
// file watcher go as children of this object.
DesktopWatch::~DesktopWatch() = default;

}  // namespace programs::background
