/*
 * Holds the program's connection to the Wayland compositor: binds the globals it can use, keeps a
 * list of outputs and runs the connection from Qt's event loop. connect() makes two round trips to
 * collect globals and descriptions; watch() must follow for later events to be served. Listener
 * callbacks reach the object through their data pointer, except an output's done, which goes
 * through theDisplay. A broken connection ends the process through gone().
 */
#include "runtime/qt/wayland_display.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "runtime/qt/app.h"
#include "runtime/qt/wayland_seat.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace rt::qt {

namespace {

// The versions the clock speaks: scale and done of wl_output (2), the
// buffer scale of wl_surface (3); xdg-output's logical size (2, its own
// done dropped at 3).
constexpr uint32_t kCompositorVersion = 4;
// Version 3 brings the release request that withdrawn() uses when it can.
constexpr uint32_t kOutputVersion = 3;
constexpr uint32_t kXdgOutputVersion = 3;
constexpr uint32_t kSeatVersion = 5;

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    static_cast<WaylandDisplay*>(data)->announced(registry, name, interface, version);
}

void onGlobalRemove(void* data, wl_registry*, uint32_t name)
{
    static_cast<WaylandDisplay*>(data)->withdrawn(name);
}

const wl_registry_listener kRegistry = {onGlobal, onGlobalRemove};

// A compositor may take a client that leaves pings unanswered for a hung one.
void onPing(void*, xdg_wm_base* base, uint32_t serial)
{
    xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener kWmBase = {onPing};

// wl_output's description, whole at each done.
struct OutputListener {
    static void geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                         const char*, int32_t transform)
    {
        auto* o = static_cast<WaylandOutput*>(data);
        o->position = QPoint(x, y);
        o->transform = transform;
    }
    static void mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
    {
        // An output may list other modes as well; only the one in use counts.
        if (flags & WL_OUTPUT_MODE_CURRENT)
            static_cast<WaylandOutput*>(data)->mode = QSize(width, height);
    }
    static void done(void* data, wl_output*);
    static void scale(void* data, wl_output*, int32_t factor)
    {
        // Kept at 1 or more because layout() divides by it.
        static_cast<WaylandOutput*>(data)->scale = std::max(1, factor);
    }
    // Sent from version 4 on, above the version bound here, but the listener table has a place for
    // them.
    static void name(void*, wl_output*, const char*) {}
    static void description(void*, wl_output*, const char*) {}
};

struct XdgOutputListener {
    static void position(void* data, zxdg_output_v1*, int32_t x, int32_t y)
    {
        auto* o = static_cast<WaylandOutput*>(data);
        o->logical.moveTo(x, y);
    }
    static void size(void* data, zxdg_output_v1*, int32_t width, int32_t height)
    {
        auto* o = static_cast<WaylandOutput*>(data);
        o->logical.setSize(QSize(width, height));
    }
    static void done(void*, zxdg_output_v1*) {}  // wl_output's done says it too
    static void name(void*, zxdg_output_v1*, const char*) {}
    static void description(void*, zxdg_output_v1*, const char*) {}
};

const zxdg_output_v1_listener kXdgOutput = {XdgOutputListener::position, XdgOutputListener::size,
                                            XdgOutputListener::done, XdgOutputListener::name,
                                            XdgOutputListener::description};

// The display told of, for the outputs' done.
WaylandDisplay* theDisplay = nullptr;

// The data pointer is the output, not the display, hence the detour through theDisplay. It is null
// once the display is being destroyed.
void OutputListener::done(void* data, wl_output*)
{
    if (theDisplay)
        theDisplay->outputDescribed(*static_cast<WaylandOutput*>(data));
}

const wl_output_listener kOutput = {OutputListener::geometry, OutputListener::mode, OutputListener::done,
                                    OutputListener::scale, OutputListener::name, OutputListener::description};

// The name for messages, following libwayland's own default when the variable is not set.
QString displayName()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? QStringLiteral("wayland-0") : name;
}

}  // namespace

// The logical rectangle from xdg-output wins once its size has come. Otherwise it is worked out
// from the mode: odd transforms are quarter turns, which swap the sides, so 3840 x 2160 turned at
// scale 2 becomes 1080 x 1920.
QRect WaylandOutput::layout() const
{
    if (!logical.isEmpty())
        return logical;
    const QSize turned = transform % 2 ? mode.transposed() : mode;
    return QRect(position, turned / scale);
}

// The first round trip brings the globals, which announced() binds as they come; the second brings
// the events those bindings cause. The checks on what was offered must therefore come after both.
// On failure error is filled and nullptr returned.
std::unique_ptr<WaylandDisplay> WaylandDisplay::connect(std::string& error)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        error = "cannot reach the Wayland display " + displayName().toStdString();
        return nullptr;
    }
    // Owned from here on, so each early return below also closes the connection.
    std::unique_ptr<WaylandDisplay> d(new WaylandDisplay(display));
    // The globals, then what the outputs and the seat say of themselves.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        error = "the Wayland display " + displayName().toStdString() + " went away while starting";
        return nullptr;
    }
    if (!d->compositor_ || !d->shm_) {
        error = "the Wayland display " + displayName().toStdString() + " offers no surfaces in shared memory";
        return nullptr;
    }
    // Either shell will do; only the lack of both is an error.
    if (!d->layerShell_ && !d->wmBase_) {
        error = "the Wayland display " + displayName().toStdString() +
                " offers neither a layer shell nor full-screen windows (xdg-shell), so the clock cannot cover "
                "its outputs";
        return nullptr;
    }
    return d;
}

WaylandDisplay::WaylandDisplay(wl_display* display) : display_(display)
{
    // Set before any event is dispatched, so that the first done of an output already finds it.
    theDisplay = this;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistry, this);
}

WaylandDisplay::~WaylandDisplay()
{
    // Everything of the connection goes with it; the compositor drops the
    // surfaces, their inhibitors and buffers.
    theDisplay = nullptr;
    // The notifier is also the context of the aboutToBlock connection, so dropping it ends both
    // callbacks before the display they use is closed.
    notifier_.reset();
    seat_.reset();
    wl_display_disconnect(display_);
}

// Called for each global at the start and for those that appear later, such as a monitor plugged
// in. Interfaces not listed here are passed over.
void WaylandDisplay::announced(wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    const auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    // Binding a higher version than the compositor announced is a protocol error, so the lower of
    // the two is taken.
    const auto bind = [&](const wl_interface& i, uint32_t wanted) {
        return wl_registry_bind(registry, name, &i, std::min(version, wanted));
    };
    if (is(wl_compositor_interface))
        compositor_ = static_cast<wl_compositor*>(bind(wl_compositor_interface, kCompositorVersion));
    else if (is(wl_shm_interface))
        shm_ = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
    else if (is(zwlr_layer_shell_v1_interface))
        layerShell_ = static_cast<zwlr_layer_shell_v1*>(bind(zwlr_layer_shell_v1_interface, 1));
    else if (is(xdg_wm_base_interface)) {
        wmBase_ = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(wmBase_, &kWmBase, nullptr);
    } else if (is(zwp_idle_inhibit_manager_v1_interface))
        inhibitManager_ = static_cast<zwp_idle_inhibit_manager_v1*>(bind(zwp_idle_inhibit_manager_v1_interface, 1));
    else if (is(wp_fractional_scale_manager_v1_interface))
        fractionalScale_ =
            static_cast<wp_fractional_scale_manager_v1*>(bind(wp_fractional_scale_manager_v1_interface, 1));
    else if (is(wp_viewporter_interface))
        viewporter_ = static_cast<wp_viewporter*>(bind(wp_viewporter_interface, 1));
    else if (is(zxdg_output_manager_v1_interface)) {
        outputManager_ = static_cast<zxdg_output_manager_v1*>(bind(zxdg_output_manager_v1_interface, kXdgOutputVersion));
        // Globals come in no fixed order: outputs announced before the manager are caught up here,
        // later ones in addOutput().
        for (const auto& output : outputs_)
            describeLogically(*output);
    } else if (is(wl_output_interface))
        addOutput(registry, name, version);
    else if (is(wl_seat_interface) && !seat_)
        seat_ = std::make_unique<WaylandSeat>(static_cast<wl_seat*>(bind(wl_seat_interface, kSeatVersion)));
}

void WaylandDisplay::addOutput(wl_registry* registry, uint32_t name, uint32_t version)
{
    if (version < 2)
        return;  // no done: never whole
    auto output = std::make_unique<WaylandOutput>();
    output->name = name;
    output->output =
        static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kOutputVersion)));
    // The listener keeps the output's address, which stays the same when outputs_ grows because
    // each output is allocated by itself.
    wl_output_add_listener(output->output, &kOutput, output.get());
    describeLogically(*output);
    outputs_.push_back(std::move(output));
}

// Does nothing without a manager or for an output that has its xdg-output already, so it can be
// called from both places whichever global comes first.
void WaylandDisplay::describeLogically(WaylandOutput& output)
{
    if (!outputManager_ || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(outputManager_, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutput, &output);
}

void WaylandDisplay::withdrawn(uint32_t name)
{
    // The name may belong to a global of another kind, in which case nothing is found.
    const auto it = std::find_if(outputs_.begin(), outputs_.end(), [name](const auto& o) { return o->name == name; });
    if (it == outputs_.end())
        return;
    // Read before the output is erased: one that was never fully described was never listed, so
    // its going is no change.
    const bool told = (*it)->done;
    if ((*it)->xdgOutput)
        zxdg_output_v1_destroy((*it)->xdgOutput);
    // The release request tells the compositor too, but exists only from version 3; below that
    // just the client's side is destroyed.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>((*it)->output)) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release((*it)->output);
    else
        wl_output_destroy((*it)->output);
    // Erased before the callback, so outputs() no longer lists it there. Pointers handed out for
    // this output are dead from here.
    outputs_.erase(it);
    if (told && outputsChanged_)
        outputsChanged_();
}

// Runs at every done, so a change of mode, scale or place is reported like a new output.
void WaylandDisplay::outputDescribed(WaylandOutput& output)
{
    output.done = true;
    if (outputsChanged_)
        outputsChanged_();
}

// Leaves out outputs still being described and those with an empty layout. The pointers hold until
// the output is withdrawn.
std::vector<const WaylandOutput*> WaylandDisplay::outputs() const
{
    std::vector<const WaylandOutput*> done;
    for (const auto& output : outputs_)
        if (output->done && !output->layout().isEmpty())
            done.push_back(output.get());
    return done;
}

// The handle is an output's address as a number. It is compared, never followed, so a stale one
// does no harm here.
const WaylandOutput* WaylandDisplay::output(uintptr_t handle) const
{
    for (const auto& output : outputs_)
        if (uintptr_t(output.get()) == handle)
            return output.get();
    return nullptr;
}

void WaylandDisplay::watch()
{
    // Needs the application object, whose event dispatcher is used below.
    notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { serve(); });
    // Events read while waiting for a reply, and requests not yet sent,
    // before the loop sleeps: no wake-up of its own for either.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, notifier_.get(),
                     [this] {
                         // This handles events already queued in memory, for which the socket
                         // would not become readable again.
                         if (wl_display_dispatch_pending(display_) < 0)
                             gone();
                         // Sent after dispatching, since the handlers may have made requests
                         // themselves, such as a pong.
                         flush();
                     });
}

void WaylandDisplay::serve()
{
    // Dispatching waits when there is nothing to read, so it is left to the notifier to say when.
    if (wl_display_dispatch(display_) < 0)
        gone();
}

void WaylandDisplay::flush()
{
    // A full socket (EAGAIN) is sent on before the loop next sleeps.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN)
        gone();
}

// False before a connection is made and after it is destroyed, as well as when the compositor has
// no idle-inhibit manager.
bool ownWindowsInhibitIdle()
{
    return theDisplay && theDisplay->inhibitManager();
}

void WaylandDisplay::gone()
{
    // libwayland reports EPROTO when the compositor rejected a request; other errors are taken as
    // a lost connection.
    const int protocolError = wl_display_get_error(display_);
    const QString what = protocolError == EPROTO ? QStringLiteral("refused the clock's window (a protocol error)")
                                                 : QStringLiteral("has gone");
    std::fprintf(stderr, "%s: the Wayland display %s %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(displayName()), qPrintable(what));
    // An error on a Wayland connection is final: libwayland fails the calls that follow, so there
    // is nothing to go back to.
    endProcess(1);
}

}  // namespace rt::qt
