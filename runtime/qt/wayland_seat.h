// The compositor's seat for the clock's own windows: the pointer's buttons
// and the keyboard's characters by the keymap the compositor sends
// (xkbcommon), handed to the window whose surface has them.
#pragma once

#include <QPointF>

#include <cstdint>
#include <string_view>

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace rt::qt {

// What a window is told of the input over its surface.
class WaylandInput {
public:
    virtual ~WaylandInput() = default;
    // A button went down or up with the pointer here, in surface coordinates.
    virtual void pressed(bool leftButton, QPointF at) = 0;
    virtual void released(bool leftButton, QPointF at) = 0;
    // A key typed this text (UTF-16, empty where it types none).
    virtual void typed(std::u16string_view text, bool alt) = 0;
};

// Ties a surface to the window told of its input.
void setInputOf(wl_surface* surface, WaylandInput* input);

class WaylandSeat {
public:
    explicit WaylandSeat(wl_seat* seat);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    // The listeners' work.
    void capabilities(uint32_t caps);
    // The pointer came over a surface (nullptr: left it) at this point;
    // its moves are only kept, for where a button goes down or up.
    void pointerAt(wl_surface* surface, QPointF at);
    void pointerMoved(QPointF at) { pointerAt_ = at; }
    void button(uint32_t button, bool down);
    void keyboardOn(wl_surface* surface) { keyboardFocus_ = surface; }
    void keymap(int fd, uint32_t size);
    void key(uint32_t key, bool down);
    void modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

private:
    wl_seat* seat_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_surface* pointerFocus_ = nullptr;
    QPointF pointerAt_;
    wl_surface* keyboardFocus_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

}  // namespace rt::qt
