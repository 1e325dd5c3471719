// A pointer and a keyboard for a compositor run headless, which has none:
// made through the virtual pointer and virtual keyboard protocols, driven
// by lines on standard input, each answered "done" once the compositor has
// taken it:
//   click X Y W H   the left button, at X,Y of a layout W x H
//   key CODE        an evdev key code, down and up
// The keyboard's keymap is the layout given as the one argument ("ru").
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// The three globals stay null until announced() binds them during main's first roundtrip; one
// still null after that means the compositor did not offer it.
wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* pointers = nullptr;
zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
// Event time passed with motions, buttons and keys: a counter, not a clock, raised after each use
// so that later events carry later times. A first click takes 1 for the motion, 2 for the press
// and 3 for the release.
uint32_t now = 1;

void announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    // Only the first seat announced is kept, so both devices belong to the same one.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
// Ignored, but the listener needs a handler here, since libwayland calls through this table.
void withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {announced, withdrawn};

// The layout's keymap in a file the compositor can map.
bool sendKeymap(zwp_virtual_keyboard_v1* keyboard, const char* layout)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = {"evdev", "pc105", layout, "", ""};
    // Null when the layout cannot be compiled, such as an unknown name; main then ends with "no
    // keymap".
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    // The terminating null is counted, so it is both written to the file and included in the size
    // sent.
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    // A short write counts as failure, so the compositor is not pointed at a truncated keymap.
    const bool ok = fd >= 0 && write(fd, text, size) == ssize_t(size);
    if (ok)
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
    // Closing here is fine although the request may still be queued: libwayland duplicates the
    // descriptor when it takes the request.
    if (fd >= 0)
        close(fd);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_input: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, nullptr);
    // The globals are announced before this roundtrip returns, so the check below sees the full
    // set.
    wl_display_roundtrip(display);
    if (!seat || !pointers || !keyboards) {
        std::fprintf(stderr, "virtual_input: the compositor offers no virtual pointer or keyboard\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
    // The keymap has to precede any key request; the protocol treats a key without one as an
    // error.
    if (!sendKeymap(keyboard, argc > 1 ? argv[1] : "us")) {
        std::fprintf(stderr, "virtual_input: no keymap\n");
        return 1;
    }
    wl_display_roundtrip(display);
    // endl flushes, so that a driver reading through a pipe gets the word at once.
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "click") {
            // "click 400 300 800 600" lands at the middle, 400/800 and 300/600 of the layout. If
            // the line stops before W and H, they stay 1.
            uint32_t x = 0, y = 0, w = 1, h = 1;
            words >> x >> y >> w >> h;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now++, x, y, w, h);
            // Each frame closes one group of events: the pointer arrives first, then the press,
            // then the release.
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, now++, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, now++, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (what == "key") {
            uint32_t code = 0;
            words >> code;
            zwp_virtual_keyboard_v1_key(keyboard, now++, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            zwp_virtual_keyboard_v1_key(keyboard, now++, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
        // Sends the queued requests and waits until the compositor has processed them, which is
        // what "done" promises; on a lost connection or protocol error the program exits without
        // it.
        if (wl_display_roundtrip(display) < 0)
            return 1;
        std::cout << "done" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
