// A small Wayland client that holds an idle inhibitor, as a video player in
// full screen does: a window of one colour, shown, and the inhibitor on its
// surface, until the client is ended. It prints "inhibiting" once the
// compositor has the window on screen.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Startup runs in a fixed order: connect, collect the compositor's globals in a Client, give the
// surface its window role, wait for the first configure, then attach pixels and ask for the
// inhibitor. The listener callbacks run only inside the roundtrip and dispatch calls of main, on
// its one thread, and share state through the Client passed as their data pointer. After that main
// just dispatches events until the connection fails.
constexpr int kSize = 64;

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    zwp_idle_inhibit_manager_v1* inhibitors = nullptr;
    bool configured = false;
};

// Called once for each global the compositor announces. Interfaces it does not know are passed
// over, so a pointer still null after the first roundtrip means that global was not offered.
void global(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t)
{
    auto* c = static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        c->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, id, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, id, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        c->shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, id, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        c->inhibitors = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, id, &zwp_idle_inhibit_manager_v1_interface, 1));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

// The pong returns the ping's own serial; a compositor may treat a client that does not answer as
// hung.
void ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }

void surfaceConfigure(void* data, xdg_surface* surface, uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<Client*>(data)->configured = true;
}

void toplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void toplevelClose(void*, xdg_toplevel*) {}
// Slots for events newer than version 1 of xdg_wm_base, the version bound here, so they are filled
// but not called.
void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

wl_buffer* buffer(wl_shm* shm)
{
    // Four bytes a pixel: 64 * 4 = 256 bytes a row, and 256 * 64 = 16384 in all.
    const int stride = kSize * 4, bytes = stride * kSize;
    const int fd = memfd_create("idle-inhibitor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, bytes) != 0)
        return nullptr;
    auto* pixels = static_cast<uint32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    for (int i = 0; i < kSize * kSize; ++i)
        pixels[i] = 0xFF336699;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, bytes);
    wl_buffer* b = wl_shm_pool_create_buffer(pool, 0, kSize, kSize, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when it
    // queued the request, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return b;
}

}  // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "idle_inhibitor: no Wayland display\n");
        return 1;
    }
    Client c;
    // libwayland keeps the pointer to a listener, not a copy, so each one is static.
    static const wl_registry_listener registryListener = {global, globalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &c);
    wl_display_roundtrip(display);
    if (!c.compositor || !c.shm || !c.shell || !c.inhibitors) {
        std::fprintf(stderr, "idle_inhibitor: the compositor lacks what it needs\n");
        return 1;
    }
    static const xdg_wm_base_listener shellListener = {ping};
    xdg_wm_base_add_listener(c.shell, &shellListener, &c);
    wl_surface* surface = wl_compositor_create_surface(c.compositor);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(c.shell, surface);
    static const xdg_surface_listener surfaceListener = {surfaceConfigure};
    xdg_surface_add_listener(xdgSurface, &surfaceListener, &c);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    static const xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose, toplevelBounds,
                                                                 toplevelCapabilities};
    xdg_toplevel_add_listener(toplevel, &toplevelListener, &c);
    xdg_toplevel_set_title(toplevel, "idle inhibitor");
    // This commit carries no buffer: xdg-shell wants it to prompt the first configure, and
    // attaching a buffer before that configure is a protocol error.
    wl_surface_commit(surface);
    while (!c.configured && wl_display_dispatch(display) >= 0) {
    }
    wl_surface_attach(surface, buffer(c.shm), 0, 0);
    wl_surface_commit(surface);
    zwp_idle_inhibit_manager_v1_create_inhibitor(c.inhibitors, surface);
    wl_surface_commit(surface);
    wl_display_roundtrip(display);
    std::printf("inhibiting\n");
    // Into a pipe stdout is fully buffered, so without the flush a waiting reader would not see
    // the line while the client runs.
    std::fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
