// Starts a program on the X display and prints, in milliseconds from the
// launch, when its first top-level window was mapped and, if asked, when a
// given screen pixel first showed neither the black of the bare screen nor
// the white of an unpainted window. Then it leaves the program running and
// prints its process id.
//
//   launch_probe [--pixel X,Y] -- program [args...]
//   output: "pid=1234 map_ms=85.2 frame_ms=240.7"
//
// X requests are answered in the order they are made, so polling one pixel
// with GetImage every millisecond sees a frame as soon as the server has it.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool anyMappedTopLevel(xcb_connection_t* c, xcb_window_t root)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree)
        return false;
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr), &std::free);
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT)
            return true;
    }
    return false;
}

// The pixel's RGB, or -1 if it cannot be read.
long pixelAt(xcb_connection_t* c, xcb_window_t root, int x, int y)
{
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> img(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), 1, 1, ~0u),
                            nullptr),
        &std::free);
    if (!img || xcb_get_image_data_length(img.get()) < 3)
        return -1;
    const uint8_t* d = xcb_get_image_data(img.get());
    return long(d[0]) | long(d[1]) << 8 | long(d[2]) << 16;
}

}  // namespace

int main(int argc, char** argv)
{
    int px = -1, py = -1;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "--pixel") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%d,%d", &px, &py);
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: launch_probe [--pixel X,Y] -- program [args...]\n");
        return 2;
    }
    char** program = argv + i + 1;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "launch_probe: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const long bare = px >= 0 ? pixelAt(c, root, px, py) : -1;

    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program outlives the probe: it must not hold the probe's
        // output open, or whoever reads that output waits for it.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(program[0], program);
        _exit(127);
    }
    double mapMs = -1, frameMs = -1;
    const bool wantFrame = px >= 0;
    while (msSince(t0) < 60000 && (mapMs < 0 || (wantFrame && frameMs < 0))) {
        if (mapMs < 0 && anyMappedTopLevel(c, root))
            mapMs = msSince(t0);
        if (wantFrame && frameMs < 0 && mapMs >= 0) {
            const long p = pixelAt(c, root, px, py);
            if (p >= 0 && p != bare && p != 0xffffff && p != 0)
                frameMs = msSince(t0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    xcb_disconnect(c);
    std::printf("pid=%d map_ms=%.1f frame_ms=%.1f\n", int(pid), mapMs, frameMs);
    return mapMs >= 0 ? 0 : 1;
}
