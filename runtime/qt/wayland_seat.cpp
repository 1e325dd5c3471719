/*
 * Listens to the seat's pointer and keyboard and passes button presses and typed text to the
 * WaylandInput tied to the focused surface. The C listeners only unpack their arguments and call
 * the WaylandSeat given as their data. Enter, leave and motion events record focus and position,
 * because button and key events name no surface themselves. Text needs a compiled keymap first:
 * until there is an xkb state, keys and modifiers are dropped.
 */
#include "runtime/qt/wayland_seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <QString>

#include <cstring>

namespace rt::qt {

namespace {

WaylandInput* inputOf(wl_surface* surface)
{
    // With no focus there is no input to tell; libwayland's getter reads through its argument, so
    // it must not get nullptr.
    return surface ? static_cast<WaylandInput*>(wl_surface_get_user_data(surface)) : nullptr;
}

WaylandSeat* seatOf(void* data)
{
    return static_cast<WaylandSeat*>(data);
}

void onCapabilities(void* data, wl_seat*, uint32_t caps)
{
    seatOf(data)->capabilities(caps);
}
void onSeatName(void*, wl_seat*, const char*) {}
// libwayland keeps the address of a listener table, not a copy, so the tables are static. Events
// that go unused still need an empty handler: the library aborts on a null entry.
const wl_seat_listener kSeat = {onCapabilities, onSeatName};

QPointF pointOf(wl_fixed_t x, wl_fixed_t y)
{
    return QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void onEnter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    seatOf(data)->pointerAt(surface, pointOf(x, y));
}
void onLeave(void* data, wl_pointer*, uint32_t, wl_surface*)
{
    seatOf(data)->pointerAt(nullptr, {});
}
void onMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    seatOf(data)->pointerMoved(pointOf(x, y));
}
void onButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state)
{
    seatOf(data)->button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void onAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void onFrame(void*, wl_pointer*) {}
void onAxisSource(void*, wl_pointer*, uint32_t) {}
void onAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void onAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void onAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener kPointer = {onEnter, onLeave, onMotion, onButton, onAxis,
                                      onFrame, onAxisSource, onAxisStop, onAxisDiscrete, onAxisValue120};

void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    // The descriptor is the client's to close whatever the format, so only the reading depends on
    // this test.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
        seatOf(data)->keymap(fd, size);
    ::close(fd);
}
void onKeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*)
{
    seatOf(data)->keyboardOn(surface);
}
void onKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*)
{
    seatOf(data)->keyboardOn(nullptr);
}
void onKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state)
{
    seatOf(data)->key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group)
{
    seatOf(data)->modifiers(depressed, latched, locked, group);
}
void onRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener kKeyboard = {onKeymap, onKeyboardEnter, onKeyboardLeave, onKey, onModifiers, onRepeatInfo};

}  // namespace

void setInputOf(wl_surface* surface, WaylandInput* input)
{
    wl_surface_set_user_data(surface, input);
}

WaylandSeat::WaylandSeat(wl_seat* seat) : seat_(seat), xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    wl_seat_add_listener(seat_, &kSeat, this);
}

WaylandSeat::~WaylandSeat()
{
    if (state_)
        xkb_state_unref(state_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    if (xkb_)
        xkb_context_unref(xkb_);
}

void WaylandSeat::capabilities(uint32_t caps)
{
    // The event can come again with the same bits set; the null checks keep a second pointer or
    // keyboard from being made, which would report each event twice.
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointer, this);
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboard, this);
    }
}

void WaylandSeat::pointerAt(wl_surface* surface, QPointF at)
{
    pointerFocus_ = surface;
    pointerAt_ = at;
}

void WaylandSeat::button(uint32_t button, bool down)
{
    WaylandInput* input = inputOf(pointerFocus_);
    if (!input)
        return;
    if (down)
        input->pressed(button == BTN_LEFT, pointerAt_);
    else
        input->released(button == BTN_LEFT, pointerAt_);
}

void WaylandSeat::keymap(int fd, uint32_t size)
{
    // The descriptor may be shared and sealed by the compositor: from version 7 of wl_keyboard the
    // mapping has to be private.
    void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text == MAP_FAILED)
        return;
    // The text is normally null-terminated within size; strnlen leaves the terminator out and
    // never reads beyond the mapping.
    xkb_keymap* keymap = xkb_ ? xkb_keymap_new_from_buffer(xkb_, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
                                                          XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                              : nullptr;
    ::munmap(text, size);
    // A keymap that does not compile leaves the previous one, with its state, in use.
    if (!keymap)
        return;
    if (state_)
        xkb_state_unref(state_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    // A fresh state has no modifier held; the next modifiers event sets them.
    state_ = xkb_state_new(keymap_);
}

// Presses alone type, so releases end here. For example evdev's 30 (KEY_A) becomes keycode 38,
// which a US layout turns into "a", or "A" while Shift is in the state.
void WaylandSeat::key(uint32_t key, bool down)
{
    WaylandInput* input = inputOf(keyboardFocus_);
    if (!down || !state_ || !input)
        return;
    // Evdev's codes are X's less eight.
    const xkb_keycode_t code = key + 8;
    // Zeroed, so a key that types nothing, such as Shift, gives an empty string; typed() is still
    // called for it.
    char utf8[16] = {};
    xkb_state_key_get_utf8(state_, code, utf8, sizeof utf8);
    const QString text = QString::fromUtf8(utf8);
    // The answer is -1 where the keymap has no such modifier, hence the comparison with 0 rather
    // than a plain truth test.
    const bool alt = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
    // The view points into the local string, so the receiver may use it only during the call.
    input->typed(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())), alt);
}

void WaylandSeat::modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group)
{
    // These masks replace the old ones. Wayland sends one effective layout; given as the locked
    // layout, with depressed and latched at 0, it comes out as the effective one.
    if (state_)
        xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

}  // namespace rt::qt
